/*
 * Carries a command from its typed arguments to an open session, and turns what goes wrong on the
 * way into a message on stderr and an exit code. A command parses first, then reads its numbers,
 * then opens the session or has it made ready. The helpers print their own errors, so a caller
 * that gets false or nothing only has to return the matching exit code. The dry-run flag and the
 * output stream pass from here into the CliSession.
 */
#include "cli_context.h"

#include "core/app/installation_data.h"
#include "core/app/logo_file.h"
#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/data/private_files.h"
#include "core/online/loader_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace tarvelo::cli {

namespace {

// The loader stand-in built with this program: where the build left it, or
// beside the program once installed.
QString builtLoader()
{
#ifdef TARVELO_LOADER_PATH
    // The path fixed at build time counts only while a file is there; otherwise the program's own
    // folder is used.
    if (QFileInfo(QStringLiteral(TARVELO_LOADER_PATH)).isFile())
        return QStringLiteral(TARVELO_LOADER_PATH);
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TarveloLoader"));
}

} // namespace

QString withLineBreaks(QString message)
{
    return message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

std::optional<int> groupArgument(const CliContext& context, const QCommandLineParser& parser,
                                 const QString& name)
{
    const QStringList args = parser.positionalArguments();
    // No argument, two arguments and an unreadable one all end as "no group", so one usage message
    // covers them.
    const std::optional<int> group = args.size() == 1 ? toNumber(args.first()) : std::nullopt;
    if (!group)
        context.usage(QStringLiteral("%1 takes one group number").arg(name));
    return group;
}

bool groupAndRoute(const CliContext& context, const QCommandLineParser& parser, const QString& name,
                   int& group, std::optional<int>& route, bool routeRequired)
{
    const QStringList args = parser.positionalArguments();
    // "5" gives group 5 without a route and "5 12" gives both. "5 x" is refused below, not taken
    // as group 5 alone, since that would widen the command to the whole group.
    const std::optional<int> g = args.size() >= 1 && args.size() <= 2 ? toNumber(args[0]) : std::nullopt;
    const std::optional<int> r = args.size() == 2 ? toNumber(args[1]) : std::nullopt;
    if (!g || (args.size() == 2 && !r) || (routeRequired && !r)) {
        context.usage(QStringLiteral("%1 takes %2")
                          .arg(name, routeRequired ? QStringLiteral("G R") : QStringLiteral("G [R]")));
        return false;
    }
    // Written only once everything has been checked, so a false return leaves the caller's values
    // as they were.
    group = *g;
    route = r;
    return true;
}

int CliContext::fail(const QString& message) const
{
    err << withLineBreaks(message) << Qt::endl;
    return kExitFailed;
}

int CliContext::fail(const data::DatabaseError& error) const
{
    const QString plain = error.plainWords();
    return fail(plain.isEmpty() ? error.text() : plain);
}

int CliContext::usage(const QString& message) const
{
    err << message << Qt::endl << "Try 'tarvelo-cli --help'." << Qt::endl;
    return kExitUsage;
}

std::unique_ptr<CliSession> CliContext::openSession() const
{
    try {
        // The settings are loaded inside the try, so a SettingsError is reported here and does not
        // reach the command.
        return std::make_unique<CliSession>(
            std::make_unique<app::Session>(settings(), app::Session::Mode::OpenExisting), dryRun, out);
    } catch (const app::SettingsError& e) {
        fail(e.message());
        return nullptr;
    } catch (const data::DatabaseError& e) {
        fail(e);
        return nullptr;
    } catch (const app::SessionError& e) {
        // The detail is added on its own line unless the message already contains it; fail() turns
        // the "\r" into a line break.
        fail(e.detail().isEmpty() || e.message().contains(e.detail())
                 ? e.message()
                 : e.message() + QLatin1Char('\r') + e.detail());
        return nullptr;
    }
}

std::unique_ptr<CliSession> CliContext::initialise() const
{
    // The folder comes first because the default settings are written into it.
    if (!data::createPrivateFolder(dataFolder)) {
        fail(QStringLiteral("Não foi possível criar a pasta de dados %1.").arg(dataFolder));
        return nullptr;
    }
    try {
        app::Settings::writeDefaults(dataFolder);
        // The settings must be on disk before they are loaded here, and the steps below need the
        // session, which supplies the paths and the logo's place.
        auto session = app::IniciarSessao(settings());
        app::CriarPastasIniciais(session->paths());
        app::InstalarLogotipo(session->paths().toLocal(session->parameters().logoPath()));
        online::InstalarLoader(session->paths(), builtLoader());
        // The dry run begins only with this wrapping, so the setup steps above are not part of
        // what it rolls back.
        return std::make_unique<CliSession>(std::move(session), dryRun, out);
    } catch (const app::SettingsError& e) {
        fail(e.message());
    } catch (const app::SessionError& e) {
        fail(e.message());
    } catch (const data::DatabaseError& e) {
        fail(e);
    }
    return nullptr;
}

bool CliContext::parse(QCommandLineParser& parser, const QString& commandName) const
{
    // Makes "-date" mean the same as "--date" instead of a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser takes the first item for the program's name and skips it, so the command's name
    // stands there.
    if (!parser.parse(QStringList{commandName} + arguments)) {
        usage(QStringLiteral("%1: %2").arg(commandName, parser.errorText()));
        return false;
    }
    return true;
}

// The terminal test looks at the process's stderr, whatever stream is passed in.
TerminalProgress::TerminalProgress(QTextStream& err)
    : m_err(err)
    , m_enabled(isatty(STDERR_FILENO) == 1)
{
}

void TerminalProgress::begin(int steps, const QString& what)
{
    m_total = steps;
    m_done = 0;
    m_what = what;
    if (m_enabled)
        m_err << "\r" << m_what << " 0/" << m_total << Qt::flush;
}

void TerminalProgress::advance(int steps)
{
    m_done += steps;
    if (!m_enabled)
        return;
    // "\r" redraws the same line. The count shown stops at the total: 12 steps done of 10 show as
    // 10/10.
    m_err << "\r" << m_what << ' ' << qMin(m_done, m_total) << '/' << m_total;
    if (m_done >= m_total)
        m_err << '\n';
    m_err << Qt::flush;
}

bool readIntOption(const CliContext& context, const QCommandLineParser& parser, const QString& name,
                   int& value)
{
    if (!parser.isSet(name))
        return true;
    if (const std::optional<int> number = toNumber(parser.value(name))) {
        value = *number;
        return true;
    }
    context.usage(QStringLiteral("--%1: '%2' is not a number").arg(name, parser.value(name)));
    return false;
}

std::optional<int> toNumber(const QString& text)
{
    bool ok = false;
    // Spaces around the number are accepted, and so is a minus sign; "12a", an empty text and a
    // value too large for an int give nothing.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace tarvelo::cli
