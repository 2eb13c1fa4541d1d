#include "ui/charttitle.h"

#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMargins>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/datafolder.h"
#include "base/fieldtable.h"

namespace kel {

namespace {

// The title picture, loaded once per file.
QImage TitlePicture(const QString& path)
{
    static QHash<QString, QImage> pictures;
    if (path.isEmpty())
        return {};
    auto it = pictures.find(path);
    if (it == pictures.end())
        it = pictures.insert(path, QImage(path));
    return *it;
}

// The box is measured with the screen's fonts. A painter gives a font the size its device's dots
// per inch make of it, so on a printer, whose page the chart is scaled onto, the text would grow
// by the printer's dots per inch over the screen's: the font is brought back to the screen's size.
QFont FontForDevice(const QFont& font, const QPaintDevice* device)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenDpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    const int deviceDpi = device ? device->logicalDpiY() : screenDpi;
    if (deviceDpi <= 0 || deviceDpi == screenDpi || font.pointSizeF() <= 0)
        return font;
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * screenDpi / deviceDpi);
    return f;
}

} // namespace

ChartTitleBox::ChartTitleBox(const ChartTitleStyle& style, QGraphicsItem* parent) : QGraphicsItem(parent), style_(style)
{
    // A title typed or pasted with control bytes (a vertical tab, a form feed, a line break) is
    // drawn on one line with them replaced.
    style_.text = QString::fromStdString(ShownLine(style.text.toStdString()));
    tile_ = TitlePicture(style.pictureFile);
    const QFontMetricsF fm(style_.font, nullptr);
    const qreal pad = fm.height() * 0.25;
    box_ = QRectF(0, 0, fm.horizontalAdvance(style_.text) + 2 * pad + 2 * style_.frameWidth, fm.height() + 2 * pad);
    setZValue(1000);
}

QRectF ChartTitleBox::boundingRect() const { return box_.adjusted(0, 0, style_.shadow + 1, style_.shadow + 1); }

qreal ChartTitleBox::place(qreal width)
{
    const qreal top = std::max<qreal>(4, box_.height() * 0.2);
    const qreal x = style_.left ? std::max<qreal>(8, width * 0.012) : (width - box_.width()) / 2;
    setPos(std::round(x), std::round(top));
    return top + box_.height() + style_.shadow;
}

void ChartTitleBox::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    if (style_.shadow > 0)
        p->fillRect(box_.translated(style_.shadow, style_.shadow), Qt::black);
    p->fillRect(box_, style_.fill);
    if (!tile_.isNull())
        p->fillRect(box_, QBrush(tile_));
    const qreal frame = style_.frameWidth;
    if (frame > 0) {
        QPen pen(style_.frameColour, frame);
        pen.setJoinStyle(Qt::MiterJoin);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        const qreal in = frame / 2;
        p->drawRect(box_.adjusted(in, in, -in, -in));
    }
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setFont(FontForDevice(style_.font, p->device()));
    p->setPen(style_.textColour);
    p->drawText(box_.adjusted(frame, 0, -frame, 0), Qt::AlignCenter | Qt::TextDontClip, style_.text);
    p->restore();
}

ChartTitleBox* AddTitleBox(QChart* chart, const ChartTitleStyle& style)
{
    auto* box = new ChartTitleBox(style, chart);
    const QMargins base = chart->margins();
    auto placeTitle = [chart, box, base] {
        const qreal taken = box->place(chart->size().width());
        QMargins m = base;
        m.setTop(std::max(base.top(), static_cast<int>(std::ceil(taken)) + 4));
        if (chart->margins() != m)
            chart->setMargins(m);
    };
    QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, placeTitle);
    placeTitle();
    return box;
}

QString TitlePictureIn(const std::filesystem::path& appFolder)
{
    if (appFolder.empty())
        return {};
    std::error_code ec;
    const std::filesystem::path file = ResolveInFolder(appFolder, "title5.bmp");
    return std::filesystem::is_regular_file(file, ec) ? QString::fromStdString(file.string()) : QString();
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace kel
