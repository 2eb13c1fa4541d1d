#pragma once
// The title of a chart in its box, as every chart of the program draws it: a black drop shadow,
// the fill with the title picture tiled over it, a frame and the text, at the top left or the top
// centre of the chart, with the plot kept below it.
#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QRectF>
#include <QString>
#include <filesystem>

class QChart;

namespace kel {

struct ChartTitleStyle {
    QString text;
    QFont font;
    QColor textColour = Qt::white, fill = Qt::red, frameColour = Qt::red;
    QString pictureFile; // tiled over the fill; empty for none
    qreal frameWidth = 1; // in the chart's pixels; 0 for no frame
    qreal shadow = 0;     // offset of the shadow to the right and down, in the chart's pixels
    bool left = false;    // at the top left, else centred
};

class ChartTitleBox : public QGraphicsItem {
public:
    ChartTitleBox(const ChartTitleStyle& style, QGraphicsItem* parent);

    QRectF boundingRect() const override;
    // The box itself, without its shadow, in the item's coordinates.
    QRectF box() const { return box_; }
    // The text drawn in the box.
    const QString& text() const { return style_.text; }
    // Puts the box at the top of a chart `width` wide; returns the height it takes from the top.
    qreal place(qreal width);
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    ChartTitleStyle style_;
    QImage tile_;
    QRectF box_;
};

// Gives `chart` the title box of `style` and keeps the plot below it whenever the chart is laid
// out anew. The chart owns the box.
ChartTitleBox* AddTitleBox(QChart* chart, const ChartTitleStyle& style);

// The title picture "title5.bmp" of the program folder (in any case of its name), or an empty
// text when the folder holds none.
QString TitlePictureIn(const std::filesystem::path& appFolder);

// The contrast of two colours as the accessibility guidelines reckon it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace kel
