#include "ui/growing_traces.h"

#include "ui/chart_layer.h"
#include "ui/history_views.h"

#include <algorithm>

void GrowingTraces::start(const RunHistory& history, std::vector<Line> lines) {
    history_ = &history;
    lines_ = std::move(lines);
    shown_ = 0;
    for (const Line& l : lines_) l.series->clear();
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
