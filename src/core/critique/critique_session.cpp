/*
 * Carries critiques through to the database, one at a time with an operator's answers or a whole
 * group or route unattended. Both paths run Previa, MontarCritica, the store, the audit row and
 * ConcluirRoteiro in that order, with the writes inside a transaction. SessaoCritica keeps a
 * billing engine between previews and replaces it after storing, because the engine may hold rows
 * that have changed. CriticarLote shares one engine among its routes and commits in slices, with
 * counts kept apart until their slice is committed. Database errors come back as results instead
 * of leaving as exceptions.
 */
#include "critique_session.h"

#include "core/app/messages.h"
#include "core/billing/billing_engine.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/generic_plans.h"
#include "core/data/sliced_transaction.h"
#include "core/data/transaction.h"
#include "core/lifecycle/status_codes.h"
#include "critique_lists.h"
#include "critique_log.h"
#include "critique_store.h"
#include "route_read_ahead.h"

namespace tarvelo::critique {

namespace {

// These words are stored in the audit log, so changing one makes new rows differ from those
// already written. An occurrence leaves the switch because its name also depends on whether the
// field reading was kept.
QString nomeDaDecisao(const Decisao& d)
{
    switch (d.opcao) {
    case Opcao::ConfirmarLeitura:
        return QStringLiteral("confirmar");
    case Opcao::NovaLeitura:
        return QStringLiteral("nova leitura");
    case Opcao::Anormalidade:
        break;
    }
    return d.manterLeitura ? QStringLiteral("ocorrência e leitura") : QStringLiteral("ocorrência");
}

// The audit row of a critique stored, without the bill's state.
RegistroCritica registroDe(const app::Operador& operador, const LigacaoCritica& l, const Decisao& decisao,
                           const Critica& c)
{
    RegistroCritica registro;
    registro.operador = operador.chave;
    registro.grupo = l.grupo;
    registro.rota = l.rota;
    registro.referencia = l.referencia;
    registro.matricula = l.matricula;
    // The "before" values come from the connection as it was read and the "after" values from the
    // critique, so l must not be read again between the decision and this call.
    registro.leituraAntes = l.leituraReal;
    registro.ocorrenciaAntes = l.ocorrencia;
    registro.leituraDepois = c.valores.leituraReal;
    registro.ocorrenciaDepois = c.valores.ocorrencia;
    registro.decisao = nomeDaDecisao(decisao);
    registro.ajustar = decisao.ajustar;
    registro.naoFaturar = decisao.naoFaturar;
    return registro;
}

// Must run inside the caller's transaction, so that a critique and its audit row are kept or lost
// together. The row is appended after storing because RegistrarCritica reads the bill's state from
// the rows as they then are, and a refused critique leaves none.
Recusa gravarERegistrar(billing::BillingEngine& engine, data::Database& db, const app::Operador& operador,
                        const LigacaoCritica& l, const Decisao& decisao, const Critica& c,
                        const QDate& dataLeitura)
{
    const Recusa recusa = inTransaction::GravarCritica(engine, db, l, c, dataLeitura);
    if (recusa == Recusa::Nenhuma)
        inTransaction::RegistrarCritica(db, registroDe(operador, l, decisao, c));
    return recusa;
}

// The bill's state after a critique of a route whose results the engine
// keeps: as the engine left it, else as the route's read found it.
void comEstadoDaConta(RegistroCritica& registro, const billing::BillingEngine& engine,
                      const LigacaoCritica& l)
{
    registro.contaCalculada =
        engine.FlagCalculadaGravada(l.matricula)
            .value_or(QLatin1String(l.contaCalculada ? data::kSim : data::kNao)) == QLatin1String(data::kSim);
    registro.valorConta = l.valorConta;
    // Keeps the highest total, as the query behind valorConta does: 40.00 read and 55.00 generated
    // give 55.00, while 60.00 read stays 60.00. With no earlier bill the generated value stands
    // for both sides.
    if (const std::optional<double> gerado = engine.ValorContaGerado(l.matricula))
        registro.valorConta = std::max(l.valorConta.value_or(*gerado), *gerado);
}

ResultadoCritica recusada(Recusa recusa, const QString& mensagem, std::optional<Critica> critica = {})
{
    ResultadoCritica r;
    r.resultado = data::OperationResult::failure(mensagem);
    r.recusa = recusa;
    r.critica = std::move(critica);
    return r;
}

QString naoMaisEmCritica(int matricula)
{
    return QStringLiteral("A ligação %1 não está mais em crítica.").arg(matricula);
}

// Clearing the slice after adding it keeps its routes from being counted again at the next commit.
void somarFatia(ResultadoLote& lote, ResultadoLote& fatia)
{
    lote.gravadas += fatia.gravadas;
    lote.deixadas += fatia.deixadas;
    lote.roteirosConcluidos += fatia.roteirosConcluidos;
    fatia = {};
}

} // namespace

SessaoCritica::SessaoCritica(data::Database& db, app::Operador operador)
    : m_db(db)
    , m_operador(std::move(operador))
    , m_engine(std::make_unique<billing::BillingEngine>(db))
{
}

// Defaulted here, where BillingEngine is a complete type, as unique_ptr needs in order to delete
// it.
SessaoCritica::~SessaoCritica() = default;

// Writes nothing itself, so it can be repeated while the decision changes. Callers test valores:
// when it is unset, recusa and mensagem say why.
ResultadoPrevia SessaoCritica::previa(const LigacaoCritica& ligacao, const Decisao& decisao)
{
    ResultadoPrevia r;
    try {
        const auto valores = Previa(*m_engine, ligacao, decisao);
        if (const Recusa* recusa = std::get_if<Recusa>(&valores)) {
            r.recusa = *recusa;
            r.mensagem = MensagemRecusa(*recusa);
        } else {
            r.valores = std::get<billing::ConsumoMedido>(valores);
        }
    } catch (const data::DatabaseError& e) {
        r.recusa = Recusa::Erro;
        r.mensagem = app::unexpectedError(kOndeCritica, e);
    }
    return r;
}

ResultadoCritica SessaoCritica::criticar(const LigacaoCritica& ligacao, const Decisao& decisao,
                                         const PerguntasCritica& perguntas)
{
    const ResultadoPrevia valores = previa(ligacao, decisao);
    if (!valores.valores)
        return recusada(valores.recusa, valores.mensagem);
    const auto montada = MontarCritica(ligacao, decisao, *valores.valores);
    if (const Recusa* recusa = std::get_if<Recusa>(&montada))
        return recusada(*recusa, MensagemRecusa(*recusa));
    const Critica& critica = std::get<Critica>(montada);
    // An unreadable date is left unset; the critique goes on without it.
    const QDate dataLeitura =
        !ligacao.dataLeitura.isValid() && perguntas.dataLeitura ? perguntas.dataLeitura() : QDate();
    // Asked before the transaction opens, so no lock is held while the operator thinks. Without a
    // confirmar callback the critique goes ahead; a No returns with an empty message but still
    // carries the critique.
    if (perguntas.confirmar && !perguntas.confirmar(critica))
        return recusada(Recusa::NaoConfirmada, {}, critica);

    ResultadoCritica r;
    r.critica = critica;
    try {
        data::Transaction transaction(m_db);
        const Recusa recusa =
            gravarERegistrar(*m_engine, m_db, m_operador, ligacao, decisao, critica, dataLeitura);
        // Asked only after a stored critique and in the same transaction, so the route's check
        // sees the status just written and the last connection can close the route.
        const bool concluido =
            recusa == Recusa::Nenhuma && inTransaction::ConcluirRoteiro(m_db, ligacao.grupo, ligacao.rota);
        transaction.commit();
        if (recusa != Recusa::Nenhuma)
            return recusada(recusa, naoMaisEmCritica(ligacao.matricula), critica);
        r.roteiroConcluido = concluido;
        r.resultado = data::OperationResult::success(concluido ? kMsgRoteiroConcluido : QString());
    } catch (const data::DatabaseError& e) {
        r = recusada(Recusa::Erro, app::unexpectedError(kOndeCritica, e), critica);
    }
    // The critique changed rows the engine may have read (sets, bills).
    m_engine = std::make_unique<billing::BillingEngine>(m_db);
    return r;
}

ResultadoLote CriticarLote(data::Database& db, const app::Operador& operador, int grupo,
                           std::optional<int> rota, data::ProgressSink* progress)
{
    ResultadoLote lote;
    try {
        const std::vector<int> rotas = rota ? std::vector<int>{*rota} : RotasParaCritica(db, grupo);
        if (progress)
            progress->begin(int(rotas.size()), QStringLiteral("Crítica em lote do grupo %1").arg(grupo));
        // The group data does not change within a batch: one engine serves it all.
        billing::BillingEngine engine(db);
        const data::GenericPlans planos(db);
        // Hands out the routes in the order of rotas, so the loop must call proxima() exactly once
        // per route, or results would be matched to the wrong route.
        LeituraAntecipada leitura(db, grupo, rotas);
        data::SlicedTransaction transacao(db, data::SlicedTransaction::kRouteBatchSlice);
        ResultadoLote naFatia; // what the routes not yet committed did
        for (int r : rotas) {
            transacao.beginUnit();
            int gravadas = 0;
            RotaParaCritica lida = leitura.proxima();
            const CriticaDaRota& daRota = lida.critica;
            // Read at once, no item's rows change under another's critique:
            // the route's critiques, bills and audit rows are then written
            // together.
            const bool juntas = !daRota.aninhados;
            std::vector<RegistroCritica> registros;
            if (juntas && lida.doMotor)
                engine.GuardarRota(std::move(*lida.doMotor));
            else if (juntas)
                engine.GuardarRota(grupo, r);
            else
                engine.LerHistoricos(grupo, r);
            std::vector<CriticaDecidida> decididas;
            for (const auto& [item, lidas] : daRota.itens) {
                std::vector<LigacaoCritica> lidasAgora;
                if (!juntas)
                    lidasAgora = LigacoesRelacionadas(db, grupo, r, item);
                // Refers to one of the two lists without copying, which lets the addresses taken
                // below point into daRota when the critiques are written together.
                const std::vector<LigacaoCritica>& relacionadas = juntas ? lidas : lidasAgora;
                for (const LigacaoCritica& l : relacionadas) {
                    // Passed over without counting: members not in critique, or marked virtual,
                    // are not work left for the operator.
                    if (!l.criticavel())
                        continue;
                    // The batch takes the window's own proposal unchanged. A reading not flagged
                    // as read with ocorrencia 0 proposes a new reading with no text, Previa
                    // refuses it, and the connection is counted in deixadas.
                    const Decisao decisao = PropostaInicial(l).decisao;
                    const auto valores = Previa(engine, l, decisao);
                    const auto montada =
                        std::holds_alternative<billing::ConsumoMedido>(valores)
                            ? MontarCritica(l, decisao, std::get<billing::ConsumoMedido>(valores))
                            : std::variant<Critica, Recusa>(std::get<Recusa>(valores));
                    if (!std::holds_alternative<Critica>(montada)) {
                        ++naFatia.deixadas; // needs the operator: a reading to type
                        continue;
                    }
                    const Critica& critica = std::get<Critica>(montada);
                    if (juntas) {
                        // Holds a pointer to l, valid because daRota lives until the end of this
                        // route. lidasAgora ends with each item, so the item-by-item path stores
                        // at once instead.
                        decididas.push_back({&l, decisao, critica});
                        continue;
                    }
                    if (gravarERegistrar(engine, db, operador, l, decisao, critica, {}) == Recusa::Nenhuma)
                        ++gravadas;
                }
            }
            if (juntas) {
                // Those missing were critiqued meanwhile on another workstation.
                inTransaction::GravarCriticas(engine, db, decididas, [&](const CriticaDecidida& d) {
                    // Called for the critiques that were stored, so the audit rows and the count
                    // leave out the others. The bill's state comes from the engine, which still
                    // holds the route's results at this point.
                    RegistroCritica registro = registroDe(operador, *d.ligacao, d.decisao, d.critica);
                    comEstadoDaConta(registro, engine, *d.ligacao);
                    registros.push_back(std::move(registro));
                    ++gravadas;
                });
                // Writes what the engine kept for this route; it has to come before
                // ConcluirRoteiro and the end of the unit, so that the route's rows are complete
                // in the same transaction.
                engine.GravarRota();
                inTransaction::RegistrarCriticas(db, registros);
            }
            // A route where nothing was stored is not asked about.
            if (gravadas > 0 && inTransaction::ConcluirRoteiro(db, grupo, r))
                ++naFatia.roteirosConcluidos;
            naFatia.gravadas += gravadas;
            // Counts move to lote only when endUnit() reports a commit. If a later route fails,
            // lote still holds just what the earlier slices made permanent.
            if (transacao.endUnit())
                somarFatia(lote, naFatia);
            if (progress)
                progress->advance(1);
        }
        // Commits the routes of the last, possibly partial, slice; the summary is built after they
        // are added, so it covers the whole batch.
        transacao.commit();
        somarFatia(lote, naFatia);
        lote.resultado = data::OperationResult::success(ResumoLote(lote));
    } catch (const data::DatabaseError& e) {
        lote.resultado = data::OperationResult::failure(app::unexpectedError(kOndeCritica, e));
    }
    return lote;
}

QString ResumoLote(const ResultadoLote& lote)
{
    return QStringLiteral("Processamento em lote: %1 crítica(s) gravada(s), %2 deixada(s) para o operador, "
                          "%3 roteiro(s) concluído(s).")
        .arg(lote.gravadas)
        .arg(lote.deixadas)
        .arg(lote.roteirosConcluidos);
}

} // namespace tarvelo::critique
