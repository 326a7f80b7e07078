#pragma once

#include "core/data/operation.h"

class QProgressBar;

namespace tarvelo::gui {

// An operation's progress on a window's bar; pending window events run
// between steps so the window stays painted.
class ProgressBarSink : public data::ProgressSink {
public:
    explicit ProgressBarSink(QProgressBar* bar);
    void begin(int steps, const QString& what) override;
    void advance(int steps) override;

private:
    QProgressBar* m_bar;
};

} // namespace tarvelo::gui
