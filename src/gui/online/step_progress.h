#pragma once

#include "core/data/operation.h"

#include <functional>

class QLabel;
class QProgressBar;

namespace tarvelo::gui {

// An operation's progress on a bar, with each step's text on a label. The
// on-line operations announce their total again with every new text, so a
// new range starts only on the first announcement or a larger total: a
// relabelling keeps the position. `afterStep` runs after every report (the
// load window refreshes its clock there).
class StepProgress : public data::ProgressSink {
public:
    StepProgress(QProgressBar* bar, QLabel* label, std::function<void()> afterStep = {});

    // An empty bar and no text, ready for a new run.
    void restart();
    // The bar full, as at the end of a run.
    void fill();

    void begin(int steps, const QString& what) override;
    void advance(int steps) override;

private:
    void refresh();

    QProgressBar* m_bar;
    QLabel* m_label;
    std::function<void()> m_afterStep;
    bool m_started = false;
};

} // namespace tarvelo::gui
