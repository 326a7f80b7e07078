#include "core/app/installation_data.h"
#include "core/app/messages.h"
#include "core/app/session.h"
#include "core/data/database_error.h"
#include "gui/app/localization.h"
#include "gui/app/main_window.h"
#include "gui/app/message_box_prompter.h"
#include "gui/app/splash_picture.h"
#include "gui/app/style.h"
#include "gui/app/workstation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QScreen>
#include <QSplashScreen>

using namespace tarvelo;

namespace {

// Opens the databases as the program starts: schema brought up to date and the
// installation data completed. Returns the session, or the operator's reason.
std::unique_ptr<app::Session> openSession(const app::Settings& settings, QString& reason)
{
    try {
        return app::IniciarSessao(settings);
    } catch (const app::SessionError& e) {
        reason = e.message();
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    gui::instalarPortugues(application);
    QApplication::setApplicationName(gui::kTituloAplicacao);
    QApplication::setWindowIcon(QIcon(gui::splashPicture(QSize(64, 49))));

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("data"), QStringLiteral("data folder"), QStringLiteral("DIR")});
    parser.addHelpOption();
    parser.process(application);

    // TfrmAbertura: the picture, borderless, centred, while the program starts.
    QSplashScreen splash(gui::splashPicture(QSize(640, 487)));
    splash.show();
    application.processEvents();

    gui::MessageBoxPrompter prompter;
    app::Settings settings;
    try {
        settings =
            app::Settings::load(app::Settings::resolveDataFolder(parser.value(QStringLiteral("data"))));
    } catch (const app::SettingsError& e) {
        // A damaged settings file must not turn into a database of its own.
        splash.close();
        prompter.error(e.message());
        return 1;
    }
    QString reason;
    std::unique_ptr<app::Session> session = openSession(settings, reason);

    gui::Workstation workstation(settings, std::move(session), prompter);
    gui::TfrmMain window(workstation, reason);
    splash.finish(&window);
    window.show();
    return QApplication::exec();
}
