/*
 * Turns a running operation's reports into bar positions and label text; begin and advance both
 * end in refresh, which runs the callback and then lets Qt handle pending events before the
 * operation goes on.
 */
#include "step_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace tarvelo::gui {

StepProgress::StepProgress(QProgressBar* bar, QLabel* label, std::function<void()> afterStep)
    : m_bar(bar)
    , m_label(label)
    , m_afterStep(std::move(afterStep))
{
}

void StepProgress::restart()
{
    m_started = false;
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_label->clear();
}

void StepProgress::fill()
{
    m_bar->setValue(m_bar->maximum());
}

void StepProgress::begin(int steps, const QString& what)
{
    // With 4 of 10 steps done, another announcement of 10 keeps the 4, while one of 12 starts
    // again at 0.
    if (!m_started || steps > m_bar->maximum()) {
        m_started = true;
        // A total of 0 becomes 1, since Qt draws a 0 to 0 range as a busy indicator.
        m_bar->setRange(0, qMax(1, steps));
        m_bar->setValue(0);
    }
    m_label->setText(what);
    refresh();
}

void StepProgress::advance(int steps)
{
    m_bar->setValue(qMin(m_bar->maximum(), m_bar->value() + steps));
    refresh();
}

void StepProgress::refresh()
{
    if (m_afterStep)
        m_afterStep();
    // The window stays painted while the operation runs in its thread.
    QCoreApplication::processEvents();
}

} // namespace tarvelo::gui
