#include "message_box_prompter.h"

#include <QApplication>
#include <QInputDialog>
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
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

int MessageBoxPrompter::choose(const QString& question, const QStringList& options)
{
    bool ok = false;
    const QString item =
        QInputDialog::getItem(parentWindow(), QApplication::applicationName(), text(question), options, 0, false, &ok);
    return ok ? static_cast<int>(options.indexOf(item)) : -1;
}

} // namespace tarvelo::gui
