#include "ui/growing_traces.h"

#include "ui/chart_layer.h"
#include "ui/history_views.h"

#include <algorithm>

void GrowingTraces::start(const RunHistory& history, std::vector<Line> lines) {
    history_ = &history;
    lines_ = std::move(lines);
    shown_ = 0;
    for (const Line& l : lines_) {
        // The whole trace's bounds stay in the chart's home while it grows.
        const QList<QPointF> all = tracePoints(history, *l.values);
        l.series->clear();
        if (all.isEmpty()) continue;
        double x0 = all.front().x(), x1 = x0, y0 = all.front().y(), y1 = y0;
        for (const QPointF& p : all)
            x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
        l.series->setPendingBounds(x0, x1, y0, y1);
    }
}

void GrowingTraces::growTo(int k) {
    if (!history_) return;
    if (k + 1 < shown_) {
        finish();
        return;
    }
    const int last = std::min(k, history_->steps - 1);
    for (; shown_ <= last; ++shown_) {
        const double t = recordTimeMs(*history_, shown_);  // [ms]
        for (const Line& l : lines_)
            if (shown_ < static_cast<int>(l.values->size())) l.series->addXY(t, (*l.values)[static_cast<std::size_t>(shown_)]);
    }
}

void GrowingTraces::finish() {
    if (!history_) return;
    for (const Line& l : lines_) l.series->replace(tracePoints(*history_, *l.values));
    history_ = nullptr;
    lines_.clear();
    shown_ = 0;
}
