#include "progress_bar_sink.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace tarvelo::gui {

ProgressBarSink::ProgressBarSink(QProgressBar* bar)
    : m_bar(bar)
{
}

void ProgressBarSink::begin(int steps, const QString&)
{
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    QCoreApplication::processEvents();
}

void ProgressBarSink::advance(int steps)
{
    // The bar stays full once it reaches the end.
    m_bar->setValue(qMin(m_bar->maximum(), m_bar->value() + steps));
    QCoreApplication::processEvents();
}

} // namespace tarvelo::gui
