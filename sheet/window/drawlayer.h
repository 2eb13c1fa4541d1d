#pragma once
// The drawing layer of one sheet of a worksheet window: it shows the sheet's graphical and forms
// objects over the cells and lets the mouse draw, select, move and resize them. It lies over the
// cell view's viewport, lets every mouse event through to the cells unless an object or the
// page's insert mode takes it, and keeps the objects in the worksheet's own model
// (Worksheet::Objects).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "sheet/chartmodel.h"
#include "sheet/drawing.h"

class QChart;
class QHeaderView;
class QTableView;

namespace kel {

class SheetPage;
namespace sheet {
class Worksheet;
}

class DrawLayer : public QWidget {
    Q_OBJECT
public:
    // Made for `page` (its view must have its event filters in place): the page's object queries
    // answer from the layer from then on.
    explicit DrawLayer(SheetPage& page);

    sheet::Drawing& objects();

    // Between sheet units and the viewport's pixels. Where panes are frozen, a point of the
    // frozen lines lies where the frozen pane shows it.
    QPointF ToView(sheet::SheetPoint p) const;
    sheet::SheetPoint ToSheet(QPointF v) const;
    // Takes the mouse over `viewport` too (a frozen pane's view over the sheet's edge), as over
    // the sheet's own.
    void Watch(QWidget* viewport);

    // The page's object-insert mode (an unfinished polygon is dropped when it changes) and the
    // editing of the selected polygon's points.
    int Mode() const;
    void SetMode(int mode);
    int PolyEditMode() const;
    void SetPolyEditMode(int mode);

    // Commands on the selected objects. Each returns false when there was nothing to act on.
    bool SelectAllObjects();
    bool DeleteObjects();
    bool BringToFront();
    bool SendToBack();
    // The options of the one selected chart, button, check box or drop-down list: false when no
    // such object is selected (or the dialog was cancelled with nothing changed).
    bool ObjectOptions();
    // Line and fill of the selected objects.
    bool FormatObjects();
    // Whether the one selected object has options (chart, button, check box, drop-down list).
    bool OptionsObjectSelected() const;
    // What the chart object `o` shows of the cells of its data range, in its type and title;
    // nothing when they hold no data to chart.
    std::optional<sheet::ChartData> ChartOf(const sheet::DrawObject& o) const;
    // A new chart (the caller owns it) of `data` drawn as a chart object of `size` view pixels.
    QChart* ObjectChart(const sheet::ChartData& data, QSize size) const;

    // What a double click on an object does: a check box changes, a list offers its items (the
    // item at `pick` when given, for tests), a chart or button opens its options.
    void Activate(int id, int pick = -2);

    // Paints every object, back to front and without the selection, as it is printed: `at` maps a
    // sheet point into the painter's units, which are the size of the view's pixels.
    using PointMap = std::function<QPointF(sheet::SheetPoint)>;
    void PaintObjects(QPainter& p, const PointMap& at);

    // After every change of the objects: the sheet is modified and shown again.
    void Changed();

    // Raised when an insert mode ended with a drawn object (the tools are released then) and when
    // the object selection changed.
    std::function<void()> objectDrawn;
    std::function<void()> selectionChanged;

    static constexpr double kTolerance = 4; // pixels

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool mousePress(QMouseEvent* e);
    bool mouseMove(QMouseEvent* e);
    bool mouseRelease(QMouseEvent* e);
    bool doubleClick(QMouseEvent* e);
    void finishPolygon();
    void paintObject(QPainter& p, const sheet::DrawObject& o, const PointMap& at, bool print);
    void paintChart(QPainter& p, const sheet::DrawObject& o, const QRectF& r, bool print);
    QRectF box(const sheet::DrawObject& o) const;
    sheet::ScreenMap screen() const;
    void place();
    void selectionDone();

    const QHeaderView* colHeaderAt(double x) const;
    const QHeaderView* rowHeaderAt(double y) const;
    // With frozen panes the viewport shows up to four panes: the scrolling one, the frozen rows,
    // the frozen columns and their corner. Each shows the objects through its own headings,
    // within its own part of the viewport.
    struct Pane {
        QRectF area;
        const QHeaderView* cols;
        const QHeaderView* rows;
    };
    std::vector<Pane> panes() const;
    Pane paneAt(QPointF v) const;
    // The pane ToView maps through meanwhile (none: each point by the lines it lies in).
    const Pane* pane_ = nullptr;

    SheetPage& page_;
    std::vector<QPointer<QWidget>> watched_;
    QTableView* view_;
    sheet::Worksheet& ws_;
    enum class Drag { None, Draw, Move, Point } drag_ = Drag::None;
    QPointF start_, now_;                  // viewport pixels
    std::vector<sheet::SheetPoint> poly_;  // the polygon being drawn
    int dragId_ = 0;
    size_t dragPoint_ = 0;
    bool moved_ = false;
    struct ChartPicture {
        sheet::ChartData data;
        QSize size;
        QImage image;
    };
    std::map<int, ChartPicture> charts_;
};

} // namespace kel
