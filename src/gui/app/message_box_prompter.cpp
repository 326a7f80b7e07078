#include "message_box_prompter.h"

#include "gui/return/agent_selection_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace tarvelo::gui {

using data::Prompter;

namespace {
// "\r" in a system message is a line break.
QString text(QString message)
{
    return message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon iconOf(Prompter::Box box)
{
    switch (box) {
    case Prompter::Box::Information:
        return QMessageBox::Information;
    case Prompter::Box::Error:
        return QMessageBox::Critical;
    case Prompter::Box::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& message,
                                        QMessageBox::StandardButtons buttons, QWidget* parent)
{
    auto box =
        std::make_unique<QMessageBox>(icon, QApplication::applicationName(), text(message), buttons, parent);
    // The title is the program's name: a box narrower than it would cut it.
    const int titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void MessageBoxPrompter::show(Box box, const QString& message)
{
    messageBox(iconOf(box), message, QMessageBox::Ok, parentWindow())->exec();
}

bool MessageBoxPrompter::confirm(const QString& question)
{
    auto box =
        messageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, parentWindow());
    box->setDefaultButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

int MessageBoxPrompter::choose(const QString&, const QStringList& options)
{
    // The only choice operations ask for is the agent of a route read by nobody.
    TfrmSelAgente dialog(*this, options, parentWindow());
    dialog.exec();
    return dialog.chosen();
}

} // namespace tarvelo::gui
