#include "message_box_prompter.h"

#include "gui/return/agent_selection_window.h"

#include <QApplication>
#include <QMessageBox>

namespace tarvelo::gui {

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
} // namespace

void MessageBoxPrompter::show(Box box, const QString& message)
{
    const QString title = QApplication::applicationName();
    switch (box) {
    case Box::Plain: {
        QMessageBox plain(QMessageBox::NoIcon, title, text(message), QMessageBox::Ok, parentWindow());
        plain.exec();
        break;
    }
    case Box::Information:
        QMessageBox::information(parentWindow(), title, text(message));
        break;
    case Box::Error:
        QMessageBox::critical(parentWindow(), title, text(message));
        break;
    }
}

bool MessageBoxPrompter::confirm(const QString& question)
{
    return QMessageBox::question(parentWindow(), QApplication::applicationName(), text(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

int MessageBoxPrompter::choose(const QString&, const QStringList& options)
{
    // The only choice operations ask for is the agent of a route read by nobody.
    TfrmSelAgente dialog(*this, options, parentWindow());
    dialog.exec();
    return dialog.chosen();
}

} // namespace tarvelo::gui
