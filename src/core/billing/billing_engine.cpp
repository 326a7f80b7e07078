#include "billing_engine.h"

#include "billing_error.h"
#include "connection_query.h"
#include "core/app/installation_parameters.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"
#include "report_conta_writer.h"
#include "sql_values.h"

#include <QStringList>

#include <algorithm>

namespace tarvelo::billing {

namespace {

const QStringList kColunasValor = {"dg_valor_agua",          "dg_valor_esgoto",    "dg_valor_servico",
                                   "dg_valor_credito",       "dg_valor_devolucao", "dg_valor_saldo_debito",
                                   "dg_valor_saldo_credito", "dg_valor_ir",        "dg_valor_csll",
                                   "dg_valor_pis",           "dg_valor_cofins"};

QStringList colunasFaturado()
{
    QStringList colunas;
    for (const char* prefixo : {"dg_consumo_faturado_", "dg_consumo_faturado_esg_"})
        for (const char* c : {"res", "com", "ind", "pub", "soc", "ea"})
            colunas << QLatin1String(prefixo) + QLatin1String(c);
    return colunas;
}

const QString kChaveDescarga = QStringLiteral(" where dg_grupo = ? and dg_rota = ? and dg_matricula = ?");

// "update descarga set a = ?, b = ?, ... where <key>".
QString atualizacao(const QStringList& colunas, const QString& fixas = {})
{
    QStringList sets;
    for (const QString& c : colunas)
        sets << c + QStringLiteral(" = ?");
    if (!fixas.isEmpty())
        sets << fixas;
    return QStringLiteral("update descarga set ") + sets.join(QStringLiteral(", ")) + kChaveDescarga;
}

QString zerada()
{
    QStringList sets;
    for (const QString& c : kColunasValor + colunasFaturado())
        sets << c + QStringLiteral(" = 0");
    return QStringLiteral(
               "update descarga set dg_status = %2, %1, dg_flag_calculada = 'N', dg_flag_emitida = 'N', "
               "dg_flag_faturado = 'N'")
               .arg(sets.join(QStringLiteral(", ")))
               .arg(data::ConnectionStatus::Concluida) +
           kChaveDescarga;
}

// Binds values by position and runs the statement.
void executar(data::SqlQuery& q, std::initializer_list<QVariant> valores, const Ligacao& chave)
{
    int i = 0;
    for (const QVariant& v : valores)
        q.raw().bindValue(i++, v);
    q.raw().bindValue(i++, chave.grupo);
    q.raw().bindValue(i++, chave.rota);
    q.raw().bindValue(i++, chave.matricula);
    q.exec();
}

QVariant flag(const QString& f)
{
    return f.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(f);
}

bool codigoComRegra(int ident)
{
    return ident == 1 || ident == 2 || ident == 3 || ident == 4 || ident == 8 || ident == 9;
}

} // namespace

struct BillingEngine::Statements {
    explicit Statements(data::Database& db)
        : ligacao(db, sqlLigacao())
        , pais(db, QStringLiteral("select cg_matricula, cg_matricula_pai from carga "
                                  "where cg_grupo = :grupo and cg_rota = :rota"))
        , servicos(db,
                   QStringLiteral("select sr_valor, sr_ind_credito, sr_descricao from servicos "
                                  "where sr_grupo = :grupo and sr_rota = :rota and sr_matricula = :matricula "
                                  "order by sr_sequencia"))
        , historico(db, QStringLiteral(
                            "select hc_sequencia, hc_ref_historico, hc_consumo, hc_ocorrencia_leitura "
                            "from historico_consumo where hc_grupo = :grupo and hc_matricula = :matricula "
                            "order by hc_sequencia"))
        , rateado(db, atualizacao({"dg_consumo_rateado", "dg_consumo_rateado_esg"}))
        , repasse(db, atualizacao({"dg_consumo_rateado", "dg_consumo_ajustado", "dg_consumo_rateado_esg",
                                   "dg_consumo_ajustado_esg", "dg_leitura_real", "dg_leitura_ajustada",
                                   "dg_ocorrencia"}))
        , repasseComFlags(db,
                          atualizacao({"dg_consumo_rateado", "dg_consumo_ajustado", "dg_consumo_rateado_esg",
                                       "dg_consumo_ajustado_esg", "dg_leitura_real", "dg_leitura_ajustada",
                                       "dg_ocorrencia", "dg_flag_lido", "dg_flag_faturado"}))
        , somaDosFilhos(
              db, atualizacao({"dg_consumo_rateado", "dg_consumo_rateado_esg", "dg_consumo_ajustado",
                               "dg_consumo_ajustado_esg", "dg_consumo_medido", "dg_consumo_medido_esg"}))
        , contaCalculada(db, atualizacao(kColunasValor + colunasFaturado() +
                                         QStringList{"dg_status", "dg_flag_calculada", "dg_flag_emitida"}))
        , contaZerada(db, zerada())
        , concluir(db, atualizacao({"dg_status"}))
        , report(db)
    {
    }

    data::SqlQuery ligacao;
    data::SqlQuery pais;
    data::SqlQuery servicos;
    data::SqlQuery historico;
    data::SqlQuery rateado;
    data::SqlQuery repasse;
    data::SqlQuery repasseComFlags;
    data::SqlQuery somaDosFilhos;
    data::SqlQuery contaCalculada;
    data::SqlQuery contaZerada;
    data::SqlQuery concluir;
    ReportContaWriter report;
};

BillingEngine::BillingEngine(data::Database& db, const QLocale& locale)
    : m_db(db)
    , m_locale(locale)
    , m_sql(std::make_unique<Statements>(db))
{
}

BillingEngine::~BillingEngine() = default;

const TarifasVigentes& BillingEngine::tarifas(int grupo, const QDate& referencia)
{
    const std::pair<int, qint64> chave{grupo, referencia.toJulianDay()};
    auto it = m_tarifas.find(chave);
    if (it == m_tarifas.end())
        it = m_tarifas.emplace(chave, CarregarTarifas(m_db, grupo, referencia)).first;
    return it->second;
}

const DadosGrupo& BillingEngine::dadosGrupo(int grupo)
{
    auto it = m_grupos.find(grupo);
    if (it == m_grupos.end())
        it = m_grupos.emplace(grupo, CarregarDadosGrupo(m_db, grupo)).first;
    return it->second;
}

std::optional<AliquotasImposto> BillingEngine::aliquotas(const Ligacao& l)
{
    const std::pair<int, qint64> chave{l.grupo, l.referenciaDescarga.toJulianDay()};
    auto it = m_impostos.find(chave);
    if (it == m_impostos.end())
        it = m_impostos.emplace(chave, CarregarImpostos(m_db, l.grupo, l.referenciaDescarga)).first;
    return impostoEm(it->second, l.dataLeitura.date());
}

const BillingEngine::ConjuntosDaRota& BillingEngine::conjuntosDaRota(int grupo, int rota)
{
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

std::optional<Ligacao> BillingEngine::carregarLigacao(int matricula, int grupo, int rota)
{
    data::SqlQuery& q = m_sql->ligacao;
    q.bind(QStringLiteral(":grupo"), grupo)
        .bind(QStringLiteral(":rota"), rota)
        .bind(QStringLiteral(":matricula"), matricula);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return lerLigacao(q);
}

ConsumoMedido BillingEngine::CalcularConsumoMedido(int matricula, int grupo, int rota, bool ajustar,
                                                   const QDate& referencia, int ocorrencia, qint64 leitura)
{
    const DadosMedicao dados = carregarLigacao(matricula, grupo, rota).value_or(Ligacao{}).dadosMedicao();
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
    const auto acrescentarMembrosDe = [&](int pai) {
        const auto [de, ate] = daRota.membrosDe.equal_range(pai);
        for (auto it = de; it != ate; ++it)
            if (std::find(numeros.begin(), numeros.end(), it->second) == numeros.end())
                numeros.push_back(it->second);
    };
    if (conjunto.matriculaPai > 0)
        acrescentarMembrosDe(conjunto.matriculaPai);
    acrescentarMembrosDe(matricula);
    for (int numero : numeros)
        if (std::optional<Ligacao> l = carregarLigacao(numero, grupo, rota))
            conjunto.linhas.push_back(std::move(*l));
    return conjunto;
}

bool BillingEngine::ValidarConjunto(int matricula, int grupo, int rota)
{
    return ConjuntoPronto(carregarConjunto(matricula, grupo, rota));
}

void BillingEngine::ratearEGravar(Conjunto& conjunto, bool copiarFlags)
{
    for (const GravacaoRateio& g : RatearConjunto(conjunto, copiarFlags)) {
        const Ligacao& l = *conjunto.linha(g.matricula);
        switch (g.tipo) {
        case GravacaoRateio::Tipo::Rateado:
            executar(m_sql->rateado, {l.consumoRateado, l.consumoRateadoEsg}, l);
            break;
        case GravacaoRateio::Tipo::RepasseDoPai:
            if (g.copiarFlags)
                executar(m_sql->repasseComFlags,
                         {l.consumoRateado, l.consumoAjustado, l.consumoRateadoEsg, l.consumoAjustadoEsg,
                          valorSql(l.leituraReal), valorSql(l.leituraAjustada), valorSql(l.ocorrencia),
                          flag(l.flagLido), flag(l.flagFaturado)},
                         l);
            else
                executar(m_sql->repasse,
                         {l.consumoRateado, l.consumoAjustado, l.consumoRateadoEsg, l.consumoAjustadoEsg,
                          valorSql(l.leituraReal), valorSql(l.leituraAjustada), valorSql(l.ocorrencia)},
                         l);
            break;
        case GravacaoRateio::Tipo::SomaDosFilhos:
            executar(m_sql->somaDosFilhos,
                     {l.consumoRateado, l.consumoRateadoEsg, l.consumoAjustado, l.consumoAjustadoEsg,
                      l.consumoMedido, l.consumoMedidoEsg},
                     l);
            break;
        }
    }
}

void BillingEngine::CalcularRateio(int matricula, int grupo, int rota, bool copiarFlags)
{
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    ratearEGravar(conjunto, copiarFlags);
}

bool BillingEngine::RecalcularLigacao(int matricula, int grupo, int rota)
{
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    // A connection already concluded by the calculation of its set earlier in
    // the same run is not calculated again: under codes 2 and 9 that would
    // zero the children it has just billed.
    const Ligacao* pedida = conjunto.linha(matricula);
    if (!pedida || pedida->status != data::ConnectionStatus::ACalcular)
        return false;
    if (!ConjuntoPronto(conjunto))
        return false;
    // The calculation goes on with the set as the apportionment left it.
    ratearEGravar(conjunto, true);
    calcularConjunto(conjunto);
    return true;
}

void BillingEngine::CalcularConta(int matricula, int grupo, int rota)
{
    Conjunto conjunto = carregarConjunto(matricula, grupo, rota);
    calcularConjunto(conjunto);
}

ServicosLigacao BillingEngine::servicos(const Ligacao& l)
{
    data::SqlQuery& q = m_sql->servicos;
    q.bind(QStringLiteral(":grupo"), l.grupo)
        .bind(QStringLiteral(":rota"), l.rota)
        .bind(QStringLiteral(":matricula"), l.matricula);
    q.exec();
    ServicosLigacao s;
    while (q.next()) {
        const double valor = q.toDouble(0);
        const QString indicador = q.toText(1);
        if (indicador == QLatin1String("S"))
            s.creditos += valor;
        else
            s.servicos += valor;
        if (q.isNull(1) || indicador == QLatin1String("N"))
            s.cobrados.push_back({q.toText(2), valor});
    }
    return s;
}

void BillingEngine::calcularConjunto(Conjunto& conjunto)
{
    if (!m_descritos)
        m_descritos = CodigosDescritos::carregar(m_db);
    std::vector<Ligacao*> visitados;
    for (Ligacao& l : conjunto.linhas)
        if (conjunto.pertence(l) &&
            m_descritos->descreve(QStringLiteral("cg_ident_consumidor"), l.identConsumidor) &&
            m_descritos->descreve(QStringLiteral("cg_categoria"), l.categoria) &&
            m_descritos->descreve(QStringLiteral("cg_natureza_ligacao"), l.natureza) &&
            m_descritos->descreve(QStringLiteral("dg_status"), l.status))
            visitados.push_back(&l);
    std::sort(visitados.begin(), visitados.end(), [](const Ligacao* a, const Ligacao* b) {
        return std::pair(!a->principal(), a->matricula) < std::pair(!b->principal(), b->matricula);
    });

    const int ident = visitados.empty() ? 0 : visitados.front()->identConsumidor;
    if (!codigoComRegra(ident))
        throw ErroFuncao(QStringLiteral("CalcularConta"), QString::number(ident));

    for (Ligacao* membro : visitados) {
        Ligacao& l = *membro;
        if (!DeveCalcular(ident, l)) {
            executar(m_sql->contaZerada, {}, l);
            continue;
        }
        const DadosGrupo& grupo = dadosGrupo(l.grupo);
        const auto desconto = grupo.descontos.find(l.desconto);
        const ServicosLigacao s = servicos(l);
        const ContaCalculada conta = CalcularValoresConta(
            l, tarifas(l.grupo, l.referenciaDescarga), s,
            desconto == grupo.descontos.end() ? std::nullopt : std::optional(desconto->second), aliquotas(l));
        l.valores = conta.valores;
        l.faturado = conta.faturado;
        const bool faturado = l.flagFaturado == QLatin1String("S");
        const bool emitir =
            faturado && l.flagEmiteConta.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        if (emitir)
            gerarDadosConta(l, s.cobrados);

        // Calculated (2), then concluded (5) once its bill is prepared or found not to be emitted.
        const ValoresConta& v = l.valores;
        std::vector<QVariant> valores = {v.agua,      v.esgoto,      v.servico,      v.credito,
                                         v.devolucao, v.saldoDebito, v.saldoCredito, v.ir,
                                         v.csll,      v.pis,         v.cofins};
        for (const ConsumoPorCategoria* c : {&l.faturado.agua, &l.faturado.esgoto})
            for (qint64 consumo : *c)
                valores.push_back(consumo);
        valores.insert(valores.end(), {5, QString::fromLatin1(faturado ? "S" : "N"),
                                       QString::fromLatin1(emitir ? "O" : "N")});
        data::SqlQuery& q = m_sql->contaCalculada;
        int i = 0;
        for (const QVariant& valor : valores)
            q.raw().bindValue(i++, valor);
        q.raw().bindValue(i++, l.grupo);
        q.raw().bindValue(i++, l.rota);
        q.raw().bindValue(i++, l.matricula);
        q.exec();
    }
}

void BillingEngine::gerarDadosConta(const Ligacao& l, const std::vector<ServicoCobrado>& cobrados)
{
    if (!m_parametros) {
        const app::InstallationParameters p = app::LerParametros(m_db);
        m_parametros = {p.natureza, p.empresa};
    }
    const DadosGrupo& grupo = dadosGrupo(l.grupo);
    FonteDadosConta fonte;
    fonte.servicos = cobrados;
    fonte.mensagens = grupo.mensagens;
    fonte.qualidade = grupo.qualidade;
    fonte.natureza = m_parametros->first;
    fonte.empresa = m_parametros->second;
    if (l.ocorrencia)
        if (const auto it = grupo.ocorrencias.find(static_cast<int>(*l.ocorrencia));
            it != grupo.ocorrencias.end())
            fonte.ocorrencia = it->second;

    data::SqlQuery& h = m_sql->historico;
    h.bind(QStringLiteral(":grupo"), l.grupo).bind(QStringLiteral(":matricula"), l.matricula).exec();
    while (h.next())
        fonte.historico.push_back({h.toInt(0), h.toDate(1),
                                   h.isNull(2) ? std::nullopt : std::optional<qint64>(h.toInt64(2)),
                                   h.toText(3)});

    m_sql->report.inserir(l, MontarDadosConta(l, tarifas(l.grupo, l.referencia), fonte, m_locale));
}

bool BillingEngine::GerarDadosConta(int matricula, int grupo, int rota)
{
    const std::optional<Ligacao> l = carregarLigacao(matricula, grupo, rota);
    if (!l)
        return false;
    gerarDadosConta(*l, servicos(*l).cobrados);
    executar(m_sql->concluir, {5}, *l);
    return true;
}

} // namespace tarvelo::billing
