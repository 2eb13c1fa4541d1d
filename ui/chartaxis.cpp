#include "ui/chartaxis.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <algorithm>

namespace kel {

QAbstractAxis* ReadableRowAxis(const QStringList& labels, const QFont& font, bool standing, bool bars, int widthPx)
{
    const QFontMetrics fm(font);
    int longest = 1;
    for (const QString& l : labels)
        longest = std::max(longest, fm.horizontalAdvance(l));
    const int perLabel = standing ? fm.height() + 6 : longest + 16;
    // The plot takes about two thirds of the chart's width (value axes, margins).
    const int room = std::max(widthPx, 480) * 2 / 3;
    const int n = static_cast<int>(labels.size());
    if (n * perLabel <= room) {
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        return x;
    }
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int step = std::max(1, (n * perLabel + room - 1) / room);
    QSet<QString> used;
    for (int r = 0; r < n; r += step) {
        QString label = labels[r];
        if (label.trimmed().isEmpty())
            continue;
        while (used.contains(label))
            label += ' '; // labels of a category axis must differ
        used.insert(label);
        x->append(label, r);
    }
    if (bars)
        x->setRange(-0.5, std::max(n, 1) - 0.5);
    else
        x->setRange(0, std::max(n - 1, 1));
    return x;
}

} // namespace kel
