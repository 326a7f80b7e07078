/*
 * Reads the reference data that bills share from the database and keeps it in memory. The free
 * functions each run their queries and build plain values. DadosFaturamento calls them the first
 * time a group, or a group and reference month, is asked for, and answers later requests from its
 * maps and optionals. Several lookups pick the newest row simply by taking the first one, so they
 * depend on the descending order set in the SQL.
 */
#include "group_data.h"

#include "core/app/installation_parameters.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::billing {

namespace {
const QString kGrupo = QStringLiteral(":grupo");
const QString kReferencia = QStringLiteral(":referencia");
} // namespace

// A group without rows gives empty maps and unset optionals, not an error.
DadosGrupo CarregarDadosGrupo(data::Database& db, int grupo)
{
    DadosGrupo g;
    data::SqlQuery descontos(
        db, QStringLiteral("select de_codigo, de_percentual, de_limite_inicial, de_tipo_desconto "
                           "from descontos where de_grupo = :grupo order by de_referencia desc"));
    descontos.bind(kGrupo, grupo).exec();
    // try_emplace keeps the first row of a code and ignores later ones. With the newest reference
    // first, a code present in both May and April keeps its May values; insert_or_assign, or an
    // ascending order, would leave the oldest.
    while (descontos.next())
        g.descontos.try_emplace(descontos.toInt(0),
                                Desconto{descontos.toDouble(1), descontos.toInt(2), descontos.toInt(3)});

    data::SqlQuery ocorrencias(
        db, QStringLiteral("select oc_codigo, oc_descricao, oc_calculo, oc_mensagem "
                           "from ocorrencias where oc_grupo = :grupo order by oc_referencia desc"));
    ocorrencias.bind(kGrupo, grupo).exec();
    // Same rule as for the discounts: the first row met for a code, from its newest reference,
    // wins.
    while (ocorrencias.next())
        g.ocorrencias.try_emplace(
            ocorrencias.toInt(0),
            Ocorrencia{ocorrencias.toText(1), ocorrencias.toText(2), ocorrencias.toText(3)});

    // The dialect's expression for the current date goes into the SQL text itself through %1,
    // while the group stays a bound value.
    const QString hoje = db.dialect().today();
    data::SqlQuery mensagens(
        db, QStringLiteral("select mg_descricao1, mg_descricao2, mg_descricao3 from mensagens "
                           "where mg_grupo = :grupo and mg_data_inicial <= %1 "
                           "order by mg_data_inicial desc limit 1")
                .arg(hoje));
    mensagens.bind(kGrupo, grupo).exec();
    if (mensagens.next())
        g.mensagens = MensagensGrupo{{mensagens.toText(0), mensagens.toText(1), mensagens.toText(2)}};

    data::SqlQuery qualidade(db,
                             QStringLiteral("select qa_data, qa_turbidez, qa_cloro, qa_coliformes_totais, "
                                            "qa_coliformes_termotolerantes, qa_ph, qa_cor, qa_fluoreto "
                                            "from qualidades_agua where qa_grupo = :grupo and qa_data <= %1 "
                                            "order by qa_data desc limit 1")
                                 .arg(hoje));
    qualidade.bind(kGrupo, grupo).exec();
    if (qualidade.next())
        g.qualidade =
            QualidadeAgua{qualidade.toDate(0), qualidade.toText(1), qualidade.toText(2), qualidade.toText(3),
                          qualidade.toText(4), qualidade.toText(5), qualidade.toText(6), qualidade.toText(7)};
    return g;
}

// adicionar appends, so the order of this query becomes the order of the tiers within each
// category, which TarifasVigentes promises to its readers.
TarifasVigentes CarregarTarifas(data::Database& db, int grupo, const QDate& referencia)
{
    data::SqlQuery q(
        db, QStringLiteral("select tr_categoria, tr_data_inicial, tr_faixa_inicial, tr_faixa_final, "
                           "tr_agua, tr_esgoto, tr_sequencia from tarifas "
                           "where tr_grupo = :grupo and tr_referencia = :referencia "
                           "order by tr_categoria, tr_data_inicial desc, tr_sequencia, tr_faixa_inicial"));
    q.bind(kGrupo, grupo).bind(kReferencia, referencia).exec();
    TarifasVigentes tarifas;
    while (q.next())
        tarifas.adicionar(q.toInt(0), FaixaTarifa{q.toDate(1), q.toInt(2), q.toInt(3), q.toDouble(4),
                                                  q.toDouble(5), q.toInt(6)});
    return tarifas;
}

std::vector<ImpostoVigente> CarregarImpostos(data::Database& db, int grupo, const QDate& referencia)
{
    data::SqlQuery q(db,
                     QStringLiteral("select ip_data_inicial, ip_ir, ip_csll, ip_pis, ip_cofins from impostos "
                                    "where ip_grupo = :grupo and ip_referencia = :referencia "
                                    "order by ip_data_inicial desc"));
    q.bind(kGrupo, grupo).bind(kReferencia, referencia).exec();
    std::vector<ImpostoVigente> impostos;
    // The four rates fill AliquotasImposto by position, so the select's column order has to follow
    // that of its members.
    while (q.next())
        impostos.push_back({q.toDate(0), {q.toDouble(1), q.toDouble(2), q.toDouble(3), q.toDouble(4)}});
    return impostos;
}

// The first match is the latest one only because the list comes newest first. With rates begun on
// 1 January and 1 July, a reading on 15 March passes over July and takes January. An invalid
// reading date, or one before every start, gives nullopt.
std::optional<AliquotasImposto> impostoEm(const std::vector<ImpostoVigente>& impostos,
                                          const QDate& dataLeitura)
{
    for (const ImpostoVigente& i : impostos)
        if (dataLeitura.isValid() && i.dataInicial.isValid() && i.dataInicial <= dataLeitura)
            return i.aliquotas;
    return std::nullopt;
}

CodigosDescritos CodigosDescritos::carregar(data::Database& db)
{
    data::SqlQuery q(db, QStringLiteral("select tb_campo, tb_valor from tabelas "
                                        "where (tb_tabela = 'carga' and tb_campo in "
                                        "('cg_ident_consumidor', 'cg_categoria', 'cg_natureza_ligacao')) "
                                        "or (tb_tabela = 'descarga' and tb_campo = 'dg_status')"));
    q.exec();
    CodigosDescritos codigos;
    // Field names are stored trimmed and in lower case, but descreve() compares exactly, so
    // callers must pass them in that form. Repeated rows collapse in the set.
    while (q.next())
        codigos.m_codigos.insert({q.toText(0).trimmed().toLower(), q.toInt(1)});
    return codigos;
}

// Runs no query; it keeps only a reference, so the database must outlive this object.
DadosFaturamento::DadosFaturamento(data::Database& db)
    : m_db(db)
{
}

const DadosGrupo& DadosFaturamento::grupo(int grupo)
{
    auto it = m_grupos.find(grupo);
    // The load finishes before emplace is entered, so an exception from it leaves no entry and the
    // next call tries again. An empty result is kept like any other. References returned earlier
    // stay valid, as std::map does not move its elements on insertion.
    if (it == m_grupos.end())
        it = m_grupos.emplace(grupo, CarregarDadosGrupo(m_db, grupo)).first;
    return it->second;
}

const TarifasVigentes& DadosFaturamento::tarifas(int grupo, const QDate& referencia)
{
    // The day number makes the exact date part of the key: two days of the same month are separate
    // entries, matching the equality test on tr_referencia.
    const std::pair<int, qint64> chave{grupo, referencia.toJulianDay()};
    auto it = m_tarifas.find(chave);
    if (it == m_tarifas.end())
        it = m_tarifas.emplace(chave, CarregarTarifas(m_db, grupo, referencia)).first;
    return it->second;
}

const std::vector<ImpostoVigente>& DadosFaturamento::impostos(int grupo, const QDate& referencia)
{
    const std::pair<int, qint64> chave{grupo, referencia.toJulianDay()};
    auto it = m_impostos.find(chave);
    if (it == m_impostos.end())
        it = m_impostos.emplace(chave, CarregarImpostos(m_db, grupo, referencia)).first;
    return it->second;
}

const CodigosDescritos& DadosFaturamento::descritos()
{
    // Tests whether the codes were loaded, not whether any were found, so an empty table is read
    // only once.
    if (!m_descritos)
        m_descritos = CodigosDescritos::carregar(m_db);
    return *m_descritos;
}

const std::pair<QString, QString>& DadosFaturamento::parametros()
{
    // Both texts come from a single read of the parameters and stay fixed for the life of this
    // object, even if the stored ones change.
    if (!m_parametros) {
        const app::InstallationParameters p = app::LerParametros(m_db);
        m_parametros = {p.natureza, p.empresa};
    }
    return *m_parametros;
}

} // namespace tarvelo::billing
