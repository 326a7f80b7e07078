/*
 * Decides one connection held in critique from the command line, and lists the critique records of
 * a group or route. The first command turns its options into a decision, finds the connection
 * among its related ones and hands both to a critique session, whose questions are answered by
 * callbacks instead of an operator. Arguments are checked before the databases are opened, so a
 * usage error never touches them. Database failures during the work end in the context's error
 * message.
 */
#include "commands.h"

#include "core/critique/critique_log.h"
#include "core/critique/critique_session.h"
#include "core/data/database_error.h"
#include "core/data/list_items.h"

namespace tarvelo::cli {

int runCritique(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group, route and connection"),
                                 QStringLiteral("G R M"));
    parser.addOptions(
        {{QStringLiteral("confirm"), QStringLiteral("confirm the field reading")},
         {QStringLiteral("reading"), QStringLiteral("a new reading"), QStringLiteral("N")},
         {QStringLiteral("occurrence"), QStringLiteral("assign an occurrence"), QStringLiteral("C")},
         {QStringLiteral("keep-reading"), QStringLiteral("with --occurrence: keep the field reading")},
         {QStringLiteral("no-bill"), QStringLiteral("not to be billed")},
         {QStringLiteral("no-adjust"), QStringLiteral("do not normalise the consumption")},
         {QStringLiteral("date"), QStringLiteral("reading date when the connection has none"),
          QStringLiteral("dd/MM/yyyy")}});
    if (!context.parse(parser, QStringLiteral("critique")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    // These stay empty unless there are exactly three arguments, so a wrong count and an
    // unreadable number meet the same refusal below.
    std::optional<int> g, r, m;
    if (args.size() == 3) {
        g = toNumber(args[0]);
        r = toNumber(args[1]);
        m = toNumber(args[2]);
    }
    if (!g || !r || !m)
        return context.usage(QStringLiteral("critique takes G R M"));
    // Counts the decisions given, as they exclude each other: "--confirm --reading 120" makes 2
    // and is refused, and so is none at all.
    const int choices = int(parser.isSet(QStringLiteral("confirm"))) +
                        int(parser.isSet(QStringLiteral("reading"))) +
                        int(parser.isSet(QStringLiteral("occurrence")));
    if (choices != 1)
        return context.usage(QStringLiteral("critique needs one of --confirm, --reading N, --occurrence C"));
    // Stays invalid without --date; the critique session receives it in that state if it asks for
    // a date.
    QDate date;
    if (parser.isSet(QStringLiteral("date"))) {
        date = QDate::fromString(parser.value(QStringLiteral("date")), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            return context.usage(QStringLiteral("--date: expected dd/MM/yyyy"));
    }

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        data::Database& db = session->db();
        // The list holds related connections too, so the one asked for is picked out by its
        // number. `it` points into this list, which must outlive the decision below.
        const auto related = critique::LigacoesRelacionadas(db, *g, *r, *m);
        const auto it = std::find_if(related.begin(), related.end(),
                                     [&](const critique::LigacaoCritica& l) { return l.matricula == *m; });
        // A connection that is missing from the list and one that is there but not open to
        // critique give the same answer.
        if (it == related.end() || !it->criticavel())
            return context.fail(QStringLiteral("A ligação %1 não está em crítica no grupo %2, rota %3.")
                                    .arg(*m)
                                    .arg(*g)
                                    .arg(*r));

        critique::Decisao decisao;
        // The adjustment follows the initial proposal for this connection; --no-adjust can turn it
        // off, but no option turns it on.
        decisao.ajustar =
            critique::PropostaInicial(*it).decisao.ajustar && !parser.isSet(QStringLiteral("no-adjust"));
        decisao.naoFaturar = parser.isSet(QStringLiteral("no-bill"));
        // With --confirm neither branch runs, and the option keeps the default of a new Decisao.
        if (parser.isSet(QStringLiteral("reading"))) {
            decisao.opcao = critique::Opcao::NovaLeitura;
            // Passed on as typed, without a check that it is a number.
            decisao.novaLeitura = parser.value(QStringLiteral("reading"));
        } else if (parser.isSet(QStringLiteral("occurrence"))) {
            decisao.opcao = critique::Opcao::Anormalidade;
            // Read only in this branch, so --keep-reading has no effect with the other two
            // decisions.
            decisao.manterLeitura = parser.isSet(QStringLiteral("keep-reading"));
            const QString code = parser.value(QStringLiteral("occurrence")).trimmed();
            // The decision takes the whole list item, not the code, so the code typed is looked up
            // in the group's list. Codes compare as numbers: "012" finds item 12.
            for (const QString& item : critique::Anormalidades(db, *g))
                if (data::CodigoDoItem(item) == code.toInt())
                    decisao.anormalidade = item;
            // No item of this group has the code, so it stops before anything is decided.
            if (decisao.anormalidade.isEmpty())
                return context.fail(critique::kMsgSelecionarAnormalidade);
        }

        critique::SessaoCritica sessao(db, app::IdentificarOperador(session->settings(), context.user, {}));
        critique::PerguntasCritica perguntas;
        // Captures the local date by reference, which holds because `date` outlives the call to
        // criticar.
        perguntas.dataLeitura = [&date] { return date; };
        // Stands in for the confirmation box: its text goes to stdout, so the output shows what
        // was accepted, and the answer is yes.
        perguntas.confirmar = [&context](const critique::Critica& c) {
            context.out << withLineBreaks(c.primeiraLinha) << '\n';
            if (!c.segundaLinha.isEmpty())
                context.out << c.segundaLinha << '\n';
            return true; // the command line never asks
        };
        const critique::ResultadoCritica result = sessao.criticar(*it, decisao, perguntas);
        if (!result.resultado.ok)
            return context.fail(result.resultado.message);
        // A decision that succeeded may still carry a message; it goes to stdout and the exit code
        // stays zero.
        if (!result.resultado.message.isEmpty())
            context.out << result.resultado.message << '\n';
        context.out.flush();
        return kExitOk;
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

// Without a route the reader gets an empty one: "5" asks for group 5 as a whole, "5 12" for its
// route 12 alone.
int runCritiqueLog(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group and route"),
                                 QStringLiteral("G [R]"));
    if (!context.parse(parser, QStringLiteral("critique-log")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    if (!groupAndRoute(context, parser, QStringLiteral("critique-log"), group, route, false))
        return kExitUsage;
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        for (const critique::RegistroCritica& r : critique::LerRegistrosCritica(session->db(), group, route))
            context.out << critique::LinhaRegistro(r) << '\n';
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    context.out.flush();
    return kExitOk;
}

} // namespace tarvelo::cli
