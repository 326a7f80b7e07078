#include "commands.h"

#include "core/planning/collection_passwords.h"
#include "core/planning/route_resizing.h"

#include <algorithm>

namespace tarvelo::cli {

namespace {

void printRoutes(QTextStream& out, const QString& title, const std::vector<planning::RotaDoGrupo>& rotas)
{
    int maior = 0;
    for (const planning::RotaDoGrupo& r : rotas)
        maior = std::max(maior, r.ligacoes);
    out << title << ": " << rotas.size() << " rota(s), a maior com " << maior << " ligações" << Qt::endl;
    for (const planning::RotaDoGrupo& r : rotas)
        out << "  " << r.rota << ' ' << r.primeiraSequencia << ' ' << r.ultimaSequencia << ' ' << r.ligacoes
            << Qt::endl;
}

} // namespace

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
    int maximo = planning::kMaximoLigacoesPorRota;
    if (!readIntOption(context, parser, QStringLiteral("max"), maximo))
        return kExitUsage;
    if (maximo < 1)
        return context.usage(QStringLiteral("balance: --max must be at least 1"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const planning::ResultadoEquilibrio r =
        planning::EquilibrarGrupo(session->db(), context.user, *group, maximo);
    if (!r.resultado.ok)
        return context.fail(r.resultado.message);
    printRoutes(context.out, QStringLiteral("antes"), r.antes);
    printRoutes(context.out, QStringLiteral("depois"), r.depois);
    return kExitOk;
}

int runPasswords(CliContext& context)
{
    QCommandLineParser parser;
    if (!context.parse(parser, QStringLiteral("passwords")))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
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
    if (parser.positionalArguments().size() != 2)
        return context.usage(QStringLiteral("password-set takes DD/MM/YYYY PASSWORD"));
    const QDate vigencia = QDate::fromString(parser.positionalArguments()[0], QStringLiteral("dd/MM/yyyy"));
    if (!vigencia.isValid())
        return context.usage(QStringLiteral("password-set: expected a date DD/MM/YYYY"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const data::OperationResult r =
        planning::GravarSenhaColeta(session->db(), context.user, vigencia, parser.positionalArguments()[1]);
    return r.ok ? kExitOk : context.fail(r.message);
}

} // namespace tarvelo::cli
