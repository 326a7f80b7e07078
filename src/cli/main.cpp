#include "commands.h"

#include "core/app/brazilian_locale.h"

#include <QGuiApplication>

#include <cstdio>

using namespace tarvelo::cli;

namespace {

void printHelp(QTextStream& out)
{
    out << "usage: tarvelo-cli [--data DIR] [--user KEY] COMMAND [ARGS]\n\n"
           "The data folder is DIR, else $TARVELO_DATA, else ~/.local/share/tarvelo.\n"
           "Exit status: 0 done, 1 refused or failed (message on stderr), 2 usage error.\n"
           "--dry-run with a command that writes: count what it would change, then change nothing.\n\n"
           "Commands:\n";
    for (const Command& c : commands())
        out << "  " << c.name << "  " << c.synopsis << '\n';
    out.flush();
}

// Qt's own warnings (a missing runtime folder, a statement freed after a
// failed transaction) are not for the operator's scripts: stderr carries the
// operation's messages only. TARVELO_QT_DEBUG shows them again.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("TARVELO_QT_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // Reports are laid out with fonts, which need a GUI application; no
    // display is needed for that.
    qInstallMessageHandler(quietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(tarvelo::app::localidadeBrasileira());
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    QString dataOption;
    QString user = QStringLiteral("ADMIN");
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help")) {
            printHelp(out);
            return kExitOk;
        }
        if ((option == QLatin1String("--data") || option == QLatin1String("--user")) && !args.isEmpty()) {
            (option == QLatin1String("--data") ? dataOption : user) = args.takeFirst();
            continue;
        }
        err << "unknown or incomplete option: " << option << Qt::endl;
        printHelp(err);
        return kExitUsage;
    }
    if (args.isEmpty()) {
        printHelp(err);
        return kExitUsage;
    }

    const QString name = args.takeFirst();
    // Any command that writes accepts it; one that only reads has nothing to roll back.
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name)) {
            CliContext context{tarvelo::app::Settings::resolveDataFolder(dataOption),
                               user.toUpper(),
                               args,
                               out,
                               err,
                               dryRun};
            return c.run(context);
        }
    }
    err << "unknown command: " << name << Qt::endl;
    printHelp(err);
    return kExitUsage;
}
