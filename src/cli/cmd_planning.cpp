/*
 * Serves the planning commands: rebuilding a group's routes, listing and changing them, assigning
 * agents, checking a group, and keeping the reading passwords and equipment problems. They share
 * one path: check the command line, open a session, call the planning function, then print its
 * rows or its refusal. Helpers that read arguments return an empty optional on bad input, and the
 * callers turn that into kExitUsage without a message of their own. The three rebuild commands
 * report through the same function, so their output has one form.
 */
#include "commands.h"

#include "core/planning/collection_passwords.h"
#include "core/planning/equipment_problems.h"
#include "core/planning/group_routes.h"
#include "core/planning/route_resizing.h"

namespace tarvelo::cli {

namespace {

// The title line carries a summary of the sizes, followed by one indented line per route with its
// number, first and last sequence and count of connections.
void printRoutes(QTextStream& out, const QString& title, const std::vector<planning::RotaDoGrupo>& rotas)
{
    out << title << ": " << planning::TamanhoDasRotas(rotas) << Qt::endl;
    for (const planning::RotaDoGrupo& r : rotas)
        out << "  " << r.rota << ' ' << r.primeiraSequencia << ' ' << r.ultimaSequencia << ' ' << r.ligacoes
            << Qt::endl;
}

// A rebuild's outcome: the refusal, or the routes before and after.
int reportRebuild(CliContext& context, const planning::ResultadoRedimensionamento& r)
{
    // A refused rebuild prints only its message. Neither route list is shown, so printed lists
    // mean that the rebuild was accepted.
    if (!r.resultado.ok)
        return context.fail(r.resultado.message);
    printRoutes(context.out, QStringLiteral("antes"), r.antes);
    printRoutes(context.out, QStringLiteral("depois"), r.depois);
    return kExitOk;
}

// The numbers a command takes after its name ("G N", "G R N").
std::optional<std::vector<int>> numbers(CliContext& context, const QString& name, const QString& syntax,
                                        int count)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("numbers"), syntax);
    if (!context.parse(parser, name))
        return std::nullopt;
    // Text that is not a number is skipped here and not reported on the spot; the count check
    // below catches it.
    std::vector<int> values;
    for (const QString& text : parser.positionalArguments())
        if (const std::optional<int> n = toNumber(text))
            values.push_back(*n);
    // Both counts are needed. For "G N", the input "5 x" leaves one number and fails the first
    // test, while "5 x 8" leaves two numbers but has three arguments and fails the second.
    if (int(values.size()) != count || parser.positionalArguments().size() != count) {
        context.usage(QStringLiteral("%1 takes %2").arg(name, syntax));
        return std::nullopt;
    }
    return values;
}

} // namespace

int runResize(CliContext& context)
{
    const auto n = numbers(context, QStringLiteral("resize"), QStringLiteral("G N"), 2);
    if (!n)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // The numbers keep the order of the syntax text: index 0 is G and index 1 is N. The check on
    // the count makes both indexes valid.
    return reportRebuild(context,
                         planning::RedimensionarGrupo(session->db(), context.user, (*n)[0], (*n)[1]));
}

int runSplit(CliContext& context)
{
    const auto n = numbers(context, QStringLiteral("split"), QStringLiteral("G R N"), 3);
    if (!n)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // Here the order is G, R, N, so index 1 is the route and index 2 the last number.
    return reportRebuild(context,
                         planning::DividirRota(session->db(), context.user, (*n)[0], (*n)[1], (*n)[2]));
}

int runBalance(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("the group"), QStringLiteral("G"));
    parser.addOption(
        {QStringLiteral("max"), QStringLiteral("connections a route may hold (350)"), QStringLiteral("N")});
    if (!context.parse(parser, QStringLiteral("balance")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("balance"));
    if (!group)
        return kExitUsage;
    // The planning default applies unless --max replaces it.
    int maximo = planning::kMaximoLigacoesPorRota;
    if (!readIntOption(context, parser, QStringLiteral("max"), maximo))
        return kExitUsage;
    // A limit of 0 or less is refused before the session opens, as no route could hold a
    // connection under it.
    if (maximo < 1)
        return context.usage(QStringLiteral("balance: --max must be at least 1"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    return reportRebuild(context, planning::EquilibrarGrupo(session->db(), context.user, *group, maximo));
}

int runPasswords(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("passwords")))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // An empty key or a missing update time is printed as "-", so that these fields do not vanish
    // from the space-separated line.
    for (const planning::SenhaColeta& s : planning::ListarSenhasColeta(session->db()))
        context.out << s.vigencia.toString(QStringLiteral("dd/MM/yyyy")) << ' ' << s.senha << ' '
                    << (s.chave.isEmpty() ? QStringLiteral("-") : s.chave) << ' '
                    << (s.atualizacao.isValid() ? s.atualizacao.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                                : QStringLiteral("-"))
                    << Qt::endl;
    return kExitOk;
}

int runPasswordSet(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("date"), QStringLiteral("in force from"),
                                 QStringLiteral("DD/MM/YYYY"));
    parser.addPositionalArgument(QStringLiteral("password"), QStringLiteral("up to 10 characters"),
                                 QStringLiteral("PASSWORD"));
    if (!context.parse(parser, QStringLiteral("password-set")))
        return kExitUsage;
    // Exactly two arguments are taken, which makes both indexes below valid. A password containing
    // a space has to be quoted in the shell, or it arrives as two arguments.
    if (parser.positionalArguments().size() != 2)
        return context.usage(QStringLiteral("password-set takes DD/MM/YYYY PASSWORD"));
    // The day must exist as well as fit the pattern: 31/02/2024 is refused with the same message
    // as plain text.
    const QDate vigencia = QDate::fromString(parser.positionalArguments()[0], QStringLiteral("dd/MM/yyyy"));
    if (!vigencia.isValid())
        return context.usage(QStringLiteral("password-set: expected a date DD/MM/YYYY"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // The command's exit code is that of the save: silent with kExitOk, or the message through
    // context.fail.
    const data::OperationResult r =
        planning::GravarSenhaColeta(session->db(), context.user, vigencia, parser.positionalArguments()[1]);
    return r.ok ? kExitOk : context.fail(r.message);
}

namespace {

// "G" commands that read one group and need nothing else.
std::optional<int> groupOnly(CliContext& context, const QString& name)
{
    // The positional argument is declared for the help text; groupArgument then reads and checks
    // it.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("the group"), QStringLiteral("G"));
    if (!context.parse(parser, name))
        return std::nullopt;
    return groupArgument(context, parser, name);
}

} // namespace

int runRoutes(CliContext& context)
{
    const std::optional<int> group = groupOnly(context, QStringLiteral("routes"));
    if (!group)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // The rows have no heading, so whoever reads them depends on the order of the nine
    // tab-separated fields.
    for (const planning::RotaPlanejamento& r : planning::RotasParaPlanejamento(session->db(), *group))
        context.out << r.rota << '\t' << r.maleta << '\t' << r.agente << '\t' << r.nomeAgente << '\t'
                    << r.chuva << '\t' << r.sequenciaInicial << '\t' << r.sequenciaFinal << '\t' << r.ligacoes
                    << '\t' << r.divergencia << Qt::endl;
    return kExitOk;
}

int runAssignAgents(CliContext& context)
{
    const std::optional<int> group = groupOnly(context, QStringLiteral("assign-agents"));
    if (!group)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const planning::ResultadoAgentes r = planning::IncluirAgentes(session->db(), *group);
    if (!r.resultado.ok)
        return context.fail(r.resultado.message);
    // A count of 0 is still a success: the call was accepted, but no route received an agent.
    context.out << "Rotas que receberam agente: " << r.incluidos << Qt::endl;
    return kExitOk;
}

int runValidate(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("the group"), QStringLiteral("G"));
    parser.addOption({QStringLiteral("full"), QStringLiteral("every connection of every divergent set")});
    if (!context.parse(parser, QStringLiteral("validate")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("validate"));
    if (!group)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const planning::ValidacaoGrupo v = planning::ValidarGrupo(session->db(), *group);
    // The exit code carries the verdict. A group without divergences gives kExitOk, and a
    // divergent one gives kExitFailed although the check itself ran to its end, so a script can
    // test the result without reading the text.
    if (!v.divergente()) {
        context.out << planning::msgSemDivergencias(*group) << Qt::endl;
        return kExitOk;
    }
    // Both texts come from the same validation; --full only chooses the longer one. Their line
    // breaks are converted for the terminal.
    context.out << withLineBreaks(parser.isSet(QStringLiteral("full")) ? v.completo : v.resumo) << Qt::endl;
    return kExitFailed;
}

int runDueDates(CliContext& context)
{
    const std::optional<int> group = groupOnly(context, QStringLiteral("due-dates"));
    if (!group)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // One line per entry: route, month of reference, due date and number of connections, separated
    // by spaces.
    for (const planning::VencimentoRota& v : planning::VencimentosDoGrupo(session->db(), *group))
        context.out << v.rota << ' ' << v.referencia.toString(QStringLiteral("MM/yyyy")) << ' '
                    << v.vencimento.toString(QStringLiteral("dd/MM/yyyy")) << ' ' << v.ligacoes << Qt::endl;
    return kExitOk;
}

int runRouteSet(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G R"));
    parser.addOptions({{QStringLiteral("agent"), QStringLiteral("agent code"), QStringLiteral("A")},
                       {QStringLiteral("collector"), QStringLiteral("collector number"), QStringLiteral("M")},
                       {QStringLiteral("rain"), QStringLiteral("rain flag"), QStringLiteral("S|N")},
                       {QStringLiteral("first"), QStringLiteral("first sequence"), QStringLiteral("S")},
                       {QStringLiteral("last"), QStringLiteral("last sequence"), QStringLiteral("S")}});
    if (!context.parse(parser, QStringLiteral("route-set")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    // The route is required here, so it can be dereferenced for the call at the end.
    if (!groupAndRoute(context, parser, QStringLiteral("route-set"), group, route, true))
        return kExitUsage;
    // The fields start out empty, and only options that were given fill them. This lets the
    // planning function tell "leave alone" from a value such as 0.
    planning::AlteracaoRota alteracao;
    // Reads one optional number. It returns true both when the option is absent and when it was
    // read, and false only after a bad value. The detour through a plain int is needed because
    // readIntOption fills an int, not an optional.
    const auto number = [&](const char* name, std::optional<int>& into) {
        if (!parser.isSet(QString::fromLatin1(name)))
            return true;
        int value = 0;
        if (!readIntOption(context, parser, QString::fromLatin1(name), value))
            return false;
        into = value;
        return true;
    };
    // The chain stops at the first bad option, so a line with several mistakes reports one of them
    // at a time.
    if (!number("agent", alteracao.agente) || !number("collector", alteracao.maleta) ||
        !number("first", alteracao.primeiraSequencia) || !number("last", alteracao.ultimaSequencia))
        return kExitUsage;
    if (parser.isSet(QStringLiteral("rain"))) {
        const QString rain = parser.value(QStringLiteral("rain")).toUpper();
        if (rain != QLatin1String("S") && rain != QLatin1String("N"))
            return context.usage(QStringLiteral("route-set: --rain takes S or N"));
        // "N" stores false, which is a change of its own; without --rain the field stays empty.
        alteracao.chuva = rain == QLatin1String("S");
    }
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // No option at all is not refused here: the call then goes out with an empty change, and its
    // result decides the exit code.
    const data::OperationResult r =
        planning::AlterarRota(session->db(), context.user, group, *route, alteracao);
    return r.ok ? kExitOk : context.fail(r.message);
}

namespace {

// Used both to read --date and to print the listing, so a date copied from the listing can be
// typed back to delete that entry. Hours run from 00 to 23.
const QString kMinuteFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// "--date DD/MM/YYYY HH:MM"; a usage error prints and gives nothing.
std::optional<QDateTime> minuteOption(CliContext& context, const QCommandLineParser& parser,
                                      const QString& name)
{
    // A missing --date gives an empty string, which does not parse, so it ends in the same usage
    // error as a wrong one.
    const QDateTime when = QDateTime::fromString(parser.value(QStringLiteral("date")), kMinuteFormat);
    if (!when.isValid()) {
        context.usage(QStringLiteral("%1: --date takes \"DD/MM/YYYY HH:MM\"").arg(name));
        return std::nullopt;
    }
    // The text was parsed as local time. Rebuilding it from its date and time marks it as UTC
    // without shifting the clock: 05/03/2024 14:30 stays 14:30. A conversion with toUTC() would
    // change the hour wherever local time differs from UTC.
    return QDateTime(when.date(), when.time(), Qt::UTC);
}

} // namespace

int runEquipmentProblems(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("equipment-problems")))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // Tab-separated, with the free text last, so a description that holds spaces does not disturb
    // the other fields.
    for (const planning::ProblemaEquipamento& p : planning::ListarProblemasEquipamento(session->db()))
        context.out << p.data.toString(kMinuteFormat) << '\t' << p.agente << '\t' << p.nomeAgente << '\t'
                    << p.maleta << '\t' << p.grupo << '\t' << p.rota << '\t' << p.descricao << Qt::endl;
    return kExitOk;
}

int runEquipmentProblemAdd(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("agent"), QStringLiteral("agent code"), QStringLiteral("A")},
                       {QStringLiteral("collector"), QStringLiteral("collector number"), QStringLiteral("M")},
                       {QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G")},
                       {QStringLiteral("route"), QStringLiteral("route"), QStringLiteral("R")},
                       {QStringLiteral("date"), QStringLiteral("when"), QStringLiteral("DD/MM/YYYY HH:MM")},
                       {QStringLiteral("text"), QStringLiteral("description"), QStringLiteral("T")}});
    const QString name = QStringLiteral("equipment-problem-add");
    if (!context.parse(parser, name))
        return kExitUsage;
    // These five are required, and the first one missing in this order is named. --text is left
    // out of the list because a description may be empty.
    for (const char* required : {"agent", "collector", "group", "route", "date"})
        if (!parser.isSet(QString::fromLatin1(required)))
            return context.usage(QStringLiteral("%1 needs --%2").arg(name, QString::fromLatin1(required)));
    planning::ProblemaEquipamento p;
    // The numbers go straight into the record. After a bad one the command returns, so a
    // half-filled record is not stored.
    if (!readIntOption(context, parser, QStringLiteral("agent"), p.agente) ||
        !readIntOption(context, parser, QStringLiteral("collector"), p.maleta) ||
        !readIntOption(context, parser, QStringLiteral("group"), p.grupo) ||
        !readIntOption(context, parser, QStringLiteral("route"), p.rota))
        return kExitUsage;
    const std::optional<QDateTime> when = minuteOption(context, parser, name);
    if (!when)
        return kExitUsage;
    p.data = *when;
    // Without --text this is an empty string.
    p.descricao = parser.value(QStringLiteral("text"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult r = planning::IncluirProblemaEquipamento(session->db(), p);
    return r.ok ? kExitOk : context.fail(r.message);
}

int runEquipmentProblemDelete(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("date"), QStringLiteral("when"), QStringLiteral("DD/MM/YYYY HH:MM")},
         {QStringLiteral("collector"), QStringLiteral("collector number"), QStringLiteral("M")}});
    const QString name = QStringLiteral("equipment-problem-delete");
    if (!context.parse(parser, name))
        return kExitUsage;
    // An entry is identified by its date and collector together, so neither may be missing.
    // Without this test an absent collector would be passed on as 0.
    if (!parser.isSet(QStringLiteral("date")) || !parser.isSet(QStringLiteral("collector")))
        return context.usage(QStringLiteral("%1 needs --date and --collector").arg(name));
    int maleta = 0;
    if (!readIntOption(context, parser, QStringLiteral("collector"), maleta))
        return kExitUsage;
    const std::optional<QDateTime> when = minuteOption(context, parser, name);
    if (!when)
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // The time passes through the same helper as when an entry is added, so the same typed minute
    // gives the same UTC-marked value in both commands.
    const data::OperationResult r = planning::ExcluirProblemaEquipamento(session->db(), *when, maleta);
    return r.ok ? kExitOk : context.fail(r.message);
}

} // namespace tarvelo::cli
