/*
 * Calculates the bills of a route's connections: it loads a connection with its set, apportions
 * the consumption, computes the amounts, prepares the printable bill and turns the outcome into
 * column values for `descarga`. It works in two modes, chosen by comparing a connection's group
 * and route with `m_rotaLida`. For the route being kept, rows are served from memory and updates
 * gather in `m_atualizacoes`; for another route, each update is written at once. LerRota or
 * GuardarRota begins the first mode and GravarRota ends it. A row leaves memory as soon as an
 * update for it is kept, so a later read first writes what is pending and then goes to the
 * database.
 */
#include "billing_engine.h"

#include "billing_error.h"
#include "connection_query.h"
#include "core/data/bulk_update.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"
#include "report_conta_writer.h"
#include "sql_values.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <exception>
#include <tuple>

namespace tarvelo::billing {

namespace {

// Billed consumption columns in the order of a ConsumoPorCategoria, water then sewer.
const char* const kFaturado[2][6] = {
    {"dg_consumo_faturado_res", "dg_consumo_faturado_com", "dg_consumo_faturado_ind",
     "dg_consumo_faturado_pub", "dg_consumo_faturado_soc", "dg_consumo_faturado_ea"},
    {"dg_consumo_faturado_esg_res", "dg_consumo_faturado_esg_com", "dg_consumo_faturado_esg_ind",
     "dg_consumo_faturado_esg_pub", "dg_consumo_faturado_esg_soc", "dg_consumo_faturado_esg_ea"}};

// The values of a calculated bill and its billed consumption by category.
std::vector<data::NamedValue> valoresDaConta(const ValoresConta& v, const ConsumoPorCategoria& agua,
                                             const ConsumoPorCategoria& esgoto)
{
    std::vector<data::NamedValue> valores = {{"dg_valor_agua", v.agua},
                                             {"dg_valor_esgoto", v.esgoto},
                                             {"dg_valor_servico", v.servico},
                                             {"dg_valor_credito", v.credito},
                                             {"dg_valor_devolucao", v.devolucao},
                                             {"dg_valor_saldo_debito", v.saldoDebito},
                                             {"dg_valor_saldo_credito", v.saldoCredito},
                                             {"dg_valor_ir", v.ir},
                                             {"dg_valor_csll", v.csll},
                                             {"dg_valor_pis", v.pis},
                                             {"dg_valor_cofins", v.cofins}};
    // The index ties a quantity to its column, so `kFaturado` and ConsumoPorCategoria must keep
    // the same order. For example, `servico` 1 and `c` 2 put the sewer consumption at position 2
    // into `dg_consumo_faturado_esg_ind`.
    const ConsumoPorCategoria* consumos[2] = {&agua, &esgoto};
    for (int servico = 0; servico < 2; ++servico)
        for (std::size_t c = 0; c < std::size(kFaturado[servico]); ++c)
            valores.push_back({kFaturado[servico][c], (*consumos[servico])[c]});
    return valores;
}

// `depois` appended to `antes`, a column named in both taking its value from `depois`.
std::vector<data::NamedValue> juntar(std::vector<data::NamedValue> antes,
                                     std::vector<data::NamedValue> depois)
{
    // The old entries go before the new ones are appended, so a column named on both sides ends up
    // in the list once. The names are compared by their text, since equal literals need not share
    // an address.
    std::erase_if(antes, [&depois](const data::NamedValue& a) {
        return std::any_of(depois.begin(), depois.end(),
                           [&a](const data::NamedValue& d) { return std::strcmp(a.column, d.column) == 0; });
    });
    antes.insert(antes.end(), std::make_move_iterator(depois.begin()), std::make_move_iterator(depois.end()));
    return antes;
}

// Keeps a null flag as SQL NULL and an empty one as empty text. In Qt 6 a QVariant built from a
// null QString does not count as null itself, hence the variant made from the type alone.
QVariant flag(const QString& f)
{
    return f.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(f);
}

// A history row of a query whose columns from `primeira` on are the
// sequence, the reference, the consumption and the occurrence.
HistoricoConsumo lerHistorico(const data::SqlQuery& h, int primeira)
{
    // A NULL consumption stays absent instead of becoming 0, so a month without a figure can be
    // told from a month with no consumption. `primeira` is 0 for the query of one connection and 2
    // for the route queries, which carry two columns in front.
    return {h.toInt(primeira), h.toDate(primeira + 1),
            h.isNull(primeira + 2) ? std::nullopt : std::optional<qint64>(h.toInt64(primeira + 2)),
            h.toText(primeira + 3)};
}

// The identification codes that calcularConjunto accepts. The 0 it uses for a set with nobody to
// visit is not among them, and so ends in the same error as an unknown code.
bool codigoComRegra(int ident)
{
    return ident == 1 || ident == 2 || ident == 3 || ident == 4 || ident == 8 || ident == 9;
}

} // namespace

const QString kDescarga = QStringLiteral("descarga");

// Statements built once with the engine and bound again for each use. As they are shared by the
// methods, a result must be read to its end, or copied out, before another call executes the same
// statement.
struct BillingEngine::Statements {
    explicit Statements(data::Database& db)
        : ligacao(db, sqlLigacao())
        , conjunto(db, sqlConjunto())
        , rota(db, sqlRota())
        , pais(db, QStringLiteral("select cg_matricula, cg_matricula_pai from carga "
                                  "where cg_grupo = :grupo and cg_rota = :rota"))
        , servicos(db,
                   QStringLiteral("select sr_matricula, sr_valor, sr_ind_credito, sr_descricao from servicos "
                                  "where sr_grupo = :grupo and sr_rota = :rota "
                                  "order by sr_matricula, sr_sequencia"))
        , historico(db, QStringLiteral(
                            "select hc_sequencia, hc_ref_historico, hc_consumo, hc_ocorrencia_leitura "
                            "from historico_consumo where hc_grupo = :grupo and hc_matricula = :matricula "
                            "order by hc_sequencia"))
        , historicoRota(db, sqlHistoricoRota())
        , historicoLista(db, sqlHistoricoLista(db.dialect()))
        , descarga(db, kDescarga,
                   {QStringLiteral("dg_grupo"), QStringLiteral("dg_rota"), QStringLiteral("dg_matricula")})
        , report(db)
    {
    }

    data::SqlQuery ligacao;
    data::SqlQuery conjunto;
    // Its rows are those to be calculated; the route in critique has its own statement in
    // LerRotaEmCritica.
    data::SqlQuery rota;
    // Reads just the parent links of a route, from `carga` alone, so the members of a set are
    // known before any full row is loaded.
    data::SqlQuery pais;
    data::SqlQuery servicos;
    // History of a single connection, for when the route's histories in memory have no entry for
    // it.
    data::SqlQuery historico;
    data::SqlQuery historicoRota;
    data::SqlQuery historicoLista;
    // The values handed to add() must follow the key columns given in the constructor: group,
    // route, connection.
    data::BulkUpdate descarga;
    ReportContaWriter report;
};

// Engines given the same `dados` share the group data, tariffs and taxes it has loaded; without
// one, the engine makes its own.
BillingEngine::BillingEngine(data::Database& db, const QLocale& locale,
                             std::shared_ptr<DadosFaturamento> dados)
    : m_db(db)
    , m_locale(locale)
    , m_sql(std::make_unique<Statements>(db))
    , m_dados(dados ? std::move(dados) : std::make_shared<DadosFaturamento>(db))
{
}

// Writes nothing: whoever began a route must end it with GravarRota. The assertion lets an
// exception pass, because a route abandoned halfway legitimately leaves updates behind.
BillingEngine::~BillingEngine()
{
    Q_ASSERT_X(m_atualizacoes.empty() || std::uncaught_exceptions() > 0, "BillingEngine",
               "results kept and never written");
}

const TarifasVigentes& BillingEngine::tarifas(int grupo, const QDate& referencia)
{
    return m_dados->tarifas(grupo, referencia);
}

const DadosGrupo& BillingEngine::dadosGrupo(int grupo)
{
    return m_dados->grupo(grupo);
}

// The tax table is found by the group and the reference of the `descarga` row, and the rates in it
// by the day of the reading, so the choice can differ between connections of one route.
std::optional<AliquotasImposto> BillingEngine::aliquotas(const Ligacao& l)
{
    return impostoEm(m_dados->impostos(l.grupo, l.referenciaDescarga), l.dataLeitura.date());
}

const BillingEngine::ConjuntosDaRota& BillingEngine::conjuntosDaRota(int grupo, int rota)
{
    // The links are read once per route and stay when esquecerRota clears the rest, so a change of
    // `cg_matricula_pai` made after the first call is not noticed by this engine. Connections
    // without a parent are all filed under key 0 of `membrosDe`; carregarConjunto takes care not
    // to look that key up as a parent.
    const std::pair<int, int> chave{grupo, rota};
    auto it = m_rotas.find(chave);
    if (it != m_rotas.end())
        return it->second;
    ConjuntosDaRota conjuntos;
    m_sql->pais.bind(QStringLiteral(":grupo"), grupo).bind(QStringLiteral(":rota"), rota).exec();
    while (m_sql->pais.next()) {
        const int matricula = m_sql->pais.toInt(0), pai = m_sql->pais.toInt(1);
        conjuntos.paiDe.emplace(matricula, pai);
        conjuntos.membrosDe.emplace(pai, matricula);
    }
    return m_rotas.emplace(chave, std::move(conjuntos)).first->second;
}

bool BillingEngine::CalcularTarifa(int grupo, int categoria, int economias, qint64 consumoAgua,
                                   qint64 consumoEsgoto, const PeriodoConsumo& periodo,
                                   const QDate& referencia, double& agua, double& esgoto)
{
    return billing::CalcularTarifa(tarifas(grupo, referencia).faixas(categoria), economias, consumoAgua,
                                   consumoEsgoto, periodo, agua, esgoto);
}

double BillingEngine::CalcularValorMinimo(int grupo, int natureza, const Economias& economias, int categoria,
                                          const QDate& referencia, const QDate& dataLeituraAnterior,
                                          const QDate& dataLeitura)
{
    return billing::CalcularValorMinimo(tarifas(grupo, referencia), natureza, economias, categoria,
                                        dataLeituraAnterior, dataLeitura);
}

void BillingEngine::guardarRota(int grupo, int rota)
{
    // Must come first: the pending updates carry the connection number alone and take their group
    // and route from `m_rotaLida`, which the next two lines change.
    gravarAtualizacoes(); // of the route read before, if any
    esquecerRota();
    m_rotaLida = {grupo, rota};
    // Paired with gravarJuntas() in GravarRota.
    m_sql->report.juntar();
}

namespace {

// The history an executed history query (sqlHistoricoRota's columns) reads, by connection.
std::map<int, std::vector<HistoricoConsumo>> lerHistoricos(data::SqlQuery& h)
{
    std::map<int, std::vector<HistoricoConsumo>> historicos;
    while (h.next()) {
        // The entry is created before the null test on purpose. A connection without history gets
        // an empty list, which tells gerarDadosConta that it was looked up and spares a query for
        // it.
        std::vector<HistoricoConsumo>& historico = historicos[h.toInt(0)];
        if (!h.isNull(1))
            historico.push_back(lerHistorico(h, 2));
    }
    return historicos;
}

// The connections a route query (a sqlRota-like query, its other values
// bound) reads, and the history (`historicoLista`) of those whose bills are
// emitted: only the bill documents show it, and choosing them again would
// cost as much as reading them.
RotaLida lerRota(data::Database& db, data::SqlQuery& ligacoes, data::SqlQuery& historicoLista, int grupo,
                 int rota)
{
    RotaLida lida{grupo, rota, {}, {}};
    // `:calcular` is bound here for both route queries; a query with further parameters, such as
    // `:emCritica`, must arrive with them already bound.
    ligacoes.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":rota"), rota)
        .bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular)
        .exec();
    std::vector<int> comConta;
    while (ligacoes.next()) {
        Ligacao l = lerLigacao(ligacoes);
        // Copied out because the row is moved into the map on the next line while its number is
        // still needed afterwards.
        const int matricula = l.matricula;
        const Ligacao& guardada = lida.ligacoes.try_emplace(matricula, std::move(l)).first->second;
        if (guardada.emiteConta())
            comConta.push_back(matricula);
    }
    historicoLista.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":lista"), db.dialect().integerListValue(comConta));
    lida.historicos = lerHistoricos(historicoLista.exec());
    return lida;
}

} // namespace

// Uses statements of its own and no engine state, so a route can be read ahead of the engine's
// work and handed over later through GuardarRota(RotaLida).
RotaLida LerRotaEmCritica(data::Database& db, int grupo, int rota)
{
    data::SqlQuery ligacoes(db, sqlRotaEmCritica());
    data::SqlQuery historicoLista(db, sqlHistoricoLista(db.dialect()));
    ligacoes.bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica);
    return lerRota(db, ligacoes, historicoLista, grupo, rota);
}

void BillingEngine::LerRota(int grupo, int rota)
{
    // The kept updates of the previous route are written before this one is read. When the same
    // route is read again, its rows therefore show the results already reached.
    guardarRota(grupo, rota);
    guardar(lerRota(m_db, m_sql->rota, m_sql->historicoLista, grupo, rota));
}

void BillingEngine::GuardarRota(int grupo, int rota)
{
    guardarRota(grupo, rota);
    guardar(LerRotaEmCritica(m_db, grupo, rota));
}

void BillingEngine::GuardarRota(RotaLida lida)
{
    // This route was read before the call, so updates that guardarRota writes now are not
    // reflected in `lida`, unlike in the overload that reads for itself.
    guardarRota(lida.grupo, lida.rota);
    guardar(std::move(lida));
}

void BillingEngine::guardar(RotaLida lida)
{
    // Leaves `m_rotaLida` alone, so guardarRota has to run before it; otherwise lida() would not
    // serve these rows. The histories carry their own route because LerHistoricos can also load
    // them separately.
    m_lidas = std::move(lida.ligacoes);
    m_historicosDaRota = {lida.grupo, lida.rota};
    m_historicos = std::move(lida.historicos);
}

void BillingEngine::GravarLigacao(int matricula)
{
    // If this connection has something pending, everything kept for the route is written along
    // with it; if it has nothing, no write takes place.
    gravarAtualizacoesDe({matricula});
}

void BillingEngine::LigacaoGravada(int matricula, const data::SqlQuery& linha)
{
    // Refreshes the `descarga` part of a row still held in memory. One that gravar has dropped
    // needs no refresh, since its next load reads the database.
    if (const auto it = m_lidas.find(matricula); it != m_lidas.end())
        lerDescarga(linha, it->second);
}

std::optional<QString> BillingEngine::FlagCalculadaGravada(int matricula) const
{
    // Answers from the updates made since the route was begun. Nothing means that none of them set
    // the flag, not that the column is empty. GravarRota clears these answers, so ask before
    // calling it.
    const auto it = m_flagsCalculadaGravados.find(matricula);
    return it == m_flagsCalculadaGravados.end() ? std::nullopt : std::optional(it->second);
}

std::optional<double> BillingEngine::ValorContaGerado(int matricula) const
{
    // Holds a total just for bills prepared in the current route, and is cleared with it by
    // GravarRota.
    const auto it = m_valoresContaGerados.find(matricula);
    return it == m_valoresContaGerados.end() ? std::nullopt : std::optional(it->second);
}

void BillingEngine::LerHistoricos(int grupo, int rota)
{
    // Loads in one query the histories that gerarDadosConta would otherwise fetch one connection
    // at a time. It does not begin a route: updates are still written at once unless LerRota or
    // GuardarRota has run.
    data::SqlQuery& h = m_sql->historicoRota;
    h.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":rota"), rota)
        .bind(QStringLiteral(":calcular"), data::ConnectionStatus::ACalcular)
        .bind(QStringLiteral(":emCritica"), data::ConnectionStatus::EmCritica);
    guardarHistoricos(h.exec(), grupo, rota);
}

void BillingEngine::guardarHistoricos(data::SqlQuery& h, int grupo, int rota)
{
    m_historicosDaRota = {grupo, rota};
    m_historicos = lerHistoricos(h);
}

void BillingEngine::GravarRota()
{
    // The order matters: the updates need `m_rotaLida` for their keys, and esquecerRota resets it.
    gravarAtualizacoes();
    m_sql->report.gravarJuntas();
    esquecerRota();
}

void BillingEngine::esquecerRota()
{
    // A pair that matches no route, which makes lida() find nothing and gravar write directly.
    // `m_atualizacoes` is not cleared here, so callers write it beforehand. The histories stay, as
    // they are checked against their own route.
    m_rotaLida = {-1, -1};
    m_lidas.clear();
    m_statusGravados.clear();
    m_flagsCalculadaGravados.clear();
    m_valoresContaGerados.clear();
}

const Ligacao* BillingEngine::lida(int matricula, int grupo, int rota) const
{
    // Null means either another route or a row not in memory, perhaps dropped by gravar. The
    // pointer lasts until that row is dropped or the route is forgotten, so callers copy the row.
    if (m_rotaLida != std::pair{grupo, rota})
        return nullptr;
    const auto it = m_lidas.find(matricula);
    return it == m_lidas.end() ? nullptr : &it->second;
}

std::optional<Ligacao> BillingEngine::carregarLigacao(int matricula, int grupo, int rota)
{
    if (const Ligacao* l = lida(matricula, grupo, rota))
        return *l;
    // Results kept for this connection are not in the database yet; without this the query would
    // return its old values.
    gravarAtualizacoesDe({matricula});
    data::SqlQuery& q = m_sql->ligacao;
    q.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":rota"), rota)
        .bind(QStringLiteral(":matricula"), matricula);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return lerLigacao(q);
}

ConsumoMedido BillingEngine::CalcularConsumoMedido(const DadosMedicao& dados, int grupo, bool ajustar,
                                                   const QDate& referencia, int ocorrencia, qint64 leitura)
{
    // Stays empty for no occurrence, for a normal or confirmed reading, and for a code the group
    // does not list. The calculation thus receives a rule only when a special occurrence really
    // has one.
    std::optional<QString> calculo;
    if (ocorrencia > 0 && ocorrencia != data::kOcorrenciaLeituraNormal &&
        ocorrencia != data::kOcorrenciaLeituraConfirmada) {
        const DadosGrupo& g = dadosGrupo(grupo);
        if (const auto it = g.ocorrencias.find(ocorrencia); it != g.ocorrencias.end())
            calculo = it->second.calculo;
    }
    return billing::CalcularConsumoMedido(dados, ajustar, referencia, ocorrencia, leitura, calculo);
}

Conjunto BillingEngine::carregarConjunto(int matricula, int grupo, int rota)
{
    Conjunto conjunto;
    conjunto.matricula = matricula;
    const ConjuntosDaRota& daRota = conjuntosDaRota(grupo, rota);
    if (const auto it = daRota.paiDe.find(matricula); it != daRota.paiDe.end())
        conjunto.matriculaPai = it->second;

    // The connection, the members of its parent and those naming it as parent.
    std::vector<int> numeros{matricula};
    // The two calls below can name the same connections, so numbers already present are skipped.
    // For connection 10 whose parent is 10, with 11 and 12 under it, the first call gives 10, 11,
    // 12 and the second adds nothing.
    const auto acrescentarMembrosDe = [&](int pai) {
        const auto [de, ate] = daRota.membrosDe.equal_range(pai);
        for (auto it = de; it != ate; ++it)
            if (std::find(numeros.begin(), numeros.end(), it->second) == numeros.end())
                numeros.push_back(it->second);
    };
    // With parent 0 the lookup would return all the connections of the route that stand alone, and
    // join them into one false set.
    if (conjunto.matriculaPai > 0)
        acrescentarMembrosDe(conjunto.matriculaPai);
    acrescentarMembrosDe(matricula);
    // Memory is used only when it holds every member. If even one was dropped after an update, the
    // whole set is read anew, so its rows come from a single source.
    if (std::all_of(numeros.begin(), numeros.end(), [&](int n) { return lida(n, grupo, rota); })) {
        for (int numero : numeros)
            conjunto.linhas.push_back(*lida(numero, grupo, rota));
        return conjunto;
    }
    if (numeros.size() == 1) {
        if (std::optional<Ligacao> l = carregarLigacao(matricula, grupo, rota))
            conjunto.linhas.push_back(std::move(*l));
        return conjunto;
    }

    // A set's rows in one statement, kept in the order of `numeros`.
    gravarAtualizacoesDe(numeros);
    data::SqlQuery& q = m_sql->conjunto;
    q.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":rota"), rota)
        .bind(QStringLiteral(":matricula"), matricula)
        .bind(QStringLiteral(":pai"), conjunto.matriculaPai)
        .exec();
    std::map<int, Ligacao> lidas;
    while (q.next()) {
        Ligacao l = lerLigacao(q);
        lidas.try_emplace(l.matricula, std::move(l));
    }
    // A number known from `carga` but without a row in the result is passed over, so the set may
    // hold fewer rows than `numeros`, or none.
    for (int numero : numeros)
        if (auto it = lidas.find(numero); it != lidas.end())
            conjunto.linhas.push_back(std::move(it->second));
    return conjunto;
}

bool BillingEngine::ValidarConjunto(int matricula, int grupo, int rota)
{
    return ConjuntoPronto(carregarConjunto(matricula, grupo, rota));
}

BillingEngine::Gravacoes BillingEngine::ratear(Conjunto& conjunto, bool copiarFlags)
{
    Gravacoes gravacoes;
    // RatearConjunto has already changed the rows of `conjunto`; the entries it returns say which
    // columns to take from them. Nothing is written here: the caller decides whether the values go
    // out alone or together with a bill.
    for (const GravacaoRateio& g : RatearConjunto(conjunto, copiarFlags)) {
        const Ligacao& l = *conjunto.linha(g.matricula);
        std::vector<data::NamedValue> valores;
        switch (g.tipo) {
        case GravacaoRateio::Tipo::Rateado:
            valores = {{"dg_consumo_rateado", l.consumoRateado},
                       {"dg_consumo_rateado_esg", l.consumoRateadoEsg}};
            break;
        // The occurrence and readings go along with the quota so that the child's row agrees with
        // its parent's. RecalcularLigacao also asks for the flags, because calcularConjunto reads
        // the billed flag next to decide whether a bill is prepared.
        case GravacaoRateio::Tipo::RepasseDoPai:
            valores = {{"dg_consumo_rateado", l.consumoRateado},
                       {"dg_consumo_ajustado", l.consumoAjustado},
                       {"dg_consumo_rateado_esg", l.consumoRateadoEsg},
                       {"dg_consumo_ajustado_esg", l.consumoAjustadoEsg},
                       {"dg_leitura_real", valorSql(l.leituraReal)},
                       {"dg_leitura_ajustada", valorSql(l.leituraAjustada)},
                       {"dg_ocorrencia", valorSql(l.ocorrencia)}};
            if (g.copiarFlags)
                valores.insert(valores.end(), {{"dg_flag_lido", flag(l.flagLido)},
                                               {"dg_flag_faturado", flag(l.flagFaturado)}});
            break;
        case GravacaoRateio::Tipo::SomaDosFilhos:
            valores = {
                {"dg_consumo_rateado", l.consumoRateado},   {"dg_consumo_rateado_esg", l.consumoRateadoEsg},
                {"dg_consumo_ajustado", l.consumoAjustado}, {"dg_consumo_ajustado_esg", l.consumoAjustadoEsg},
                {"dg_consumo_medido", l.consumoMedido},     {"dg_consumo_medido_esg", l.consumoMedidoEsg}};
            break;
        }
        // Several entries for one connection merge into one update, the later one winning for a
        // shared column.
        std::vector<data::NamedValue>& daLigacao = gravacoes[g.matricula];
        daLigacao = juntar(std::move(daLigacao), std::move(valores));
    }
    return gravacoes;
}

void BillingEngine::gravar(const Ligacao& l, const std::vector<data::NamedValue>& valores)
{
    // Outside the route being kept there is nothing to gather for, so the row is written
    // immediately.
    if (m_rotaLida != std::pair{l.grupo, l.rota}) {
        m_sql->descarga.add(valores, {l.grupo, l.rota, l.matricula});
        m_sql->descarga.write();
        return;
    }
    std::vector<data::NamedValue>& guardados = m_atualizacoes[l.matricula];
    guardados = juntar(std::move(guardados), valores);
    // The copy in memory no longer matches what will be stored, so it is dropped and the next load
    // reads afresh. `l` must therefore not refer into `m_lidas`: it is still used below.
    m_lidas.erase(l.matricula);
    // These two columns are remembered apart from the update, so that RecalcularLigacao and
    // FlagCalculadaGravada can answer without a read, even after the update itself has been
    // written.
    for (const data::NamedValue& v : valores) {
        if (std::strcmp(v.column, "dg_status") == 0)
            m_statusGravados[l.matricula] = v.value.toInt();
        else if (std::strcmp(v.column, "dg_flag_calculada") == 0)
            m_flagsCalculadaGravados[l.matricula] = v.value.toString();
    }
}

void BillingEngine::gravarAtualizacoes()
{
    for (auto& [matricula, valores] : m_atualizacoes)
        m_sql->descarga.add(std::move(valores), {m_rotaLida.first, m_rotaLida.second, matricula});
    m_atualizacoes.clear();
    m_sql->descarga.write();
}

void BillingEngine::gravarAtualizacoesDe(const std::vector<int>& matriculas)
{
    // Rows are read by their keys: a read of others is the same whether or
    // not what is kept was written first.
    if (std::any_of(matriculas.begin(), matriculas.end(), [&](int m) { return m_atualizacoes.count(m) > 0; }))
        gravarAtualizacoes();
}

void BillingEngine::gravarPendentes(Conjunto& conjunto, Gravacoes& pendentes)
{
    // Each number in `pendentes` must belong to `conjunto`. The list is emptied, so a second call
    // writes nothing.
    for (auto& [matricula, valores] : pendentes)
        gravar(*conjunto.linha(matricula), valores);
    pendentes.clear();
}

void BillingEngine::CalcularRateio(int matricula, int grupo, int rota, bool copiarFlags)
{
    // Apportions and writes without testing whether the set is ready; ValidarConjunto gives that
    // answer beforehand.
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    Gravacoes gravacoes = ratear(conjunto, copiarFlags);
    gravarPendentes(conjunto, gravacoes);
}

// Returns false, with nothing calculated, when the connection has no row, is not waiting for
// calculation, or belongs to a set that is not ready. The early test on the kept status also saves
// time: loading a member already updated would force all pending updates out before the route
// ends.
bool BillingEngine::RecalcularLigacao(int matricula, int grupo, int rota)
{
    // A member of a set calculated earlier in the route is not read again.
    if (m_rotaLida == std::pair{grupo, rota})
        if (const auto it = m_statusGravados.find(matricula);
            it != m_statusGravados.end() && it->second != data::ConnectionStatus::ACalcular)
            return false;
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    // A connection already concluded by the calculation of its set earlier in
    // the same run is not calculated again: under codes 2 and 9 that would
    // zero the children it has just billed.
    const Ligacao* pedida = conjunto.linha(matricula);
    if (!pedida || pedida->status != data::ConnectionStatus::ACalcular)
        return false;
    if (!ConjuntoPronto(conjunto))
        return false;
    // The calculation goes on with the set as the apportionment left it; a
    // member's apportioned values are written with its bill, in one update.
    Gravacoes rateio = ratear(conjunto, true);
    // Also writes the apportioned values left in `rateio`, so no separate write follows.
    calcularConjunto(conjunto, rateio);
    return true;
}

void BillingEngine::CalcularConta(int matricula, int grupo, int rota)
{
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    // Bills the set from the apportioned consumptions already stored: no new apportionment and no
    // test of the status.
    Gravacoes nenhuma;
    calcularConjunto(conjunto, nenhuma);
}

ServicosLigacao BillingEngine::servicos(const Ligacao& l)
{
    // Nothing the engine's callers do writes services: a route's are read once.
    const std::pair<int, int> rota{l.grupo, l.rota};
    // One route is held at a time; asking for a connection of another route replaces it.
    if (m_servicosDaRota.first != rota) {
        m_servicosDaRota = {rota, {}};
        data::SqlQuery& q = m_sql->servicos;
        q.bind(QStringLiteral(":grupo"), l.grupo).bind(QStringLiteral(":rota"), l.rota).exec();
        while (q.next()) {
            ServicosLigacao& s = m_servicosDaRota.second[q.toInt(0)];
            const double valor = q.toDouble(1);
            const QString indicador = q.toText(2);
            // Only 'S' is a credit. A null or 'N' counts as a service and also becomes a bill
            // line, while another mark enters the total without a line. Rows of 10.00 'N', 4.00
            // 'S' and 3.00 null give credits of 4.00, services of 13.00 and two lines.
            if (indicador == QLatin1String("S"))
                s.creditos += valor;
            else
                s.servicos += valor;
            if (q.isNull(2) || indicador == QLatin1String("N"))
                s.cobrados.push_back({q.toText(3), valor});
        }
    }
    const auto it = m_servicosDaRota.second.find(l.matricula);
    return it == m_servicosDaRota.second.end() ? ServicosLigacao{} : it->second;
}

void BillingEngine::calcularConjunto(Conjunto& conjunto, Gravacoes& pendentes)
{
    const CodigosDescritos& descritos = m_dados->descritos();
    // Not every loaded row is visited. Asked for connection 10 with parent 0, the set also loads
    // those naming 10 as parent, yet pertence() accepts just 10 itself. A row with a code that has
    // no description is left out as well.
    std::vector<Ligacao*> visitados;
    for (Ligacao& l : conjunto.linhas)
        if (conjunto.pertence(l) &&
            descritos.descreve(QStringLiteral("cg_ident_consumidor"), l.identConsumidor) &&
            descritos.descreve(QStringLiteral("cg_categoria"), l.categoria) &&
            descritos.descreve(QStringLiteral("cg_natureza_ligacao"), l.natureza) &&
            descritos.descreve(QStringLiteral("dg_status"), l.status))
            visitados.push_back(&l);
    std::sort(visitados.begin(), visitados.end(), [](const Ligacao* a, const Ligacao* b) {
        // False sorts before true, so the principal connection leads and the rest follow by
        // number: principal 30 with 12 and 20 gives 30, 12, 20. The first one supplies the code
        // that governs the whole set.
        return std::pair(!a->principal(), a->matricula) < std::pair(!b->principal(), b->matricula);
    });

    // The code is checked before the first write, so on this error not even the apportioned values
    // in `pendentes` are stored.
    const int ident = visitados.empty() ? 0 : visitados.front()->identConsumidor;
    if (!codigoComRegra(ident))
        throw ErroFuncao(QStringLiteral("CalcularConta"), QString::number(ident));

    // The member's own update, carrying what the apportionment left for it.
    const auto gravarMembro = [&](const Ligacao& l, std::vector<data::NamedValue> valores) {
        // The bill's values win over the apportioned ones: a billed flag of 'S' copied from the
        // parent gives way to the 'N' of a member that gets no bill. Erasing the entry keeps
        // gravarPendentes from writing it again at the end.
        const auto pendente = pendentes.find(l.matricula);
        if (pendente != pendentes.end()) {
            valores = juntar(std::move(pendente->second), std::move(valores));
            pendentes.erase(pendente);
        }
        gravar(l, valores);
    };
    for (Ligacao* membro : visitados) {
        Ligacao& l = *membro;
        if (!DeveCalcular(ident, l)) {
            // A member without a bill is cleared and concluded too. When the route reaches its
            // number later, RecalcularLigacao sees that it is no longer waiting and leaves it
            // alone.
            std::vector<data::NamedValue> zerada = valoresDaConta({}, {}, {});
            zerada.insert(zerada.end(), {{"dg_status", data::ConnectionStatus::Concluida},
                                         {"dg_flag_calculada", QStringLiteral("N")},
                                         {"dg_flag_emitida", QStringLiteral("N")},
                                         {"dg_flag_faturado", QStringLiteral("N")}});
            gravarMembro(l, std::move(zerada));
            continue;
        }
        const DadosGrupo& grupo = dadosGrupo(l.grupo);
        const auto desconto = grupo.descontos.find(l.desconto);
        const ServicosLigacao s = servicos(l);
        const ContaCalculada conta = CalcularValoresConta(
            l, tarifas(l.grupo, l.referenciaDescarga), s,
            desconto == grupo.descontos.end() ? std::nullopt : std::optional(desconto->second), aliquotas(l));
        // Stored in the row before gerarDadosConta runs, because the printable bill is assembled
        // from the row's amounts.
        l.valores = conta.valores;
        l.faturado = conta.faturado;
        const bool faturado = l.flagFaturado == QLatin1String("S");
        // A billed connection that emits gets `dg_flag_calculada` 'S' and `dg_flag_emitida` 'O';
        // billed but not emitting, 'S' and 'N'; not billed, 'N' and 'N'. The amounts are stored in
        // all three cases.
        const bool emitir = faturado && l.emiteConta();
        if (emitir)
            gerarDadosConta(l, s.cobrados);

        // Calculated, then concluded once its bill is prepared or found not to be emitted.
        std::vector<data::NamedValue> valores = valoresDaConta(l.valores, l.faturado.agua, l.faturado.esgoto);
        valores.insert(valores.end(), {{"dg_status", data::ConnectionStatus::Concluida},
                                       {"dg_flag_calculada", QString::fromLatin1(faturado ? "S" : "N")},
                                       {"dg_flag_emitida", QString::fromLatin1(emitir ? "O" : "N")}});
        gravarMembro(l, std::move(valores));
    }
    // What remains belongs to rows the loop did not visit; their apportioned values are written
    // here without a bill.
    gravarPendentes(conjunto, pendentes);
}

void BillingEngine::gerarDadosConta(const Ligacao& l, const std::vector<ServicoCobrado>& cobrados)
{
    const DadosGrupo& grupo = dadosGrupo(l.grupo);
    FonteDadosConta fonte;
    fonte.servicos = cobrados;
    fonte.mensagens = grupo.mensagens;
    fonte.qualidade = grupo.qualidade;
    std::tie(fonte.natureza, fonte.empresa) = m_dados->parametros();
    if (l.ocorrencia)
        if (const auto it = grupo.ocorrencias.find(static_cast<int>(*l.ocorrencia));
            it != grupo.ocorrencias.end())
            fonte.ocorrencia = it->second;

    // The histories in memory count only if they are of this connection's route. An entry with an
    // empty list is a valid answer; a missing entry leads to the query below.
    const auto lido = m_historicosDaRota == std::pair{l.grupo, l.rota} ? m_historicos.find(l.matricula)
                                                                       : m_historicos.end();
    if (lido != m_historicos.end()) {
        fonte.historico = lido->second;
    } else {
        data::SqlQuery& h = m_sql->historico;
        h.bind(QStringLiteral(":grupo"), l.grupo).bind(QStringLiteral(":matricula"), l.matricula).exec();
        while (h.next())
            fonte.historico.push_back(lerHistorico(h, 0));
    }

    const DadosConta dados = MontarDadosConta(l, tarifas(l.grupo, l.referencia), fonte, m_locale);
    if (m_rotaLida == std::pair{l.grupo, l.rota}) {
        // A bill prepared twice in the route keeps its larger total: 40.00 followed by 35.50 stays
        // at 40.00.
        const auto [it, novo] = m_valoresContaGerados.try_emplace(l.matricula, dados.valorTotal);
        if (!novo)
            it->second = std::max(it->second, dados.valorTotal);
    }
    m_sql->report.inserir(l, dados);
}

bool BillingEngine::GerarDadosConta(int matricula, int grupo, int rota)
{
    // Prepares the bill again from the stored amounts, without calculating and without looking at
    // the billed or emitted flags, and then marks the connection concluded. False means the
    // connection has no row.
    const std::optional<Ligacao> l = carregarLigacao(matricula, grupo, rota);
    if (!l)
        return false;
    gerarDadosConta(*l, servicos(*l).cobrados);
    gravar(*l, {{"dg_status", data::ConnectionStatus::Concluida}});
    return true;
}

} // namespace tarvelo::billing
