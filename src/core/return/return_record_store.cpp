/*
 * Turns the parsed records of one route into rows for three batched inserts: results, second
 * copies and cadastral changes. Construction reads the route's connections into memory, so a
 * record is checked and completed without another query. The reference month has to be set, by
 * header() or mesDeReferencia(), before the first record, because the rows carry it. registroA()
 * derives consumption, credit and status from the record and its connection; registroB() numbers
 * connections found in the field. A refused record returns before anything of it is queued, and
 * finish() comes last.
 */
#include "return_record_store.h"

#include "connection_status_rule.h"
#include "core/billing/categories.h"
#include "core/billing/meter_rollover.h"
#include "core/billing/rounding.h"
#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/routines.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "return_import.h"
#include "return_messages.h"

namespace tarvelo::retorno {

using data::OperationResult;

namespace {

// A null that still carries the integer type, unlike a default QVariant, which has no type at all.
QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

// The flag columns take letters, matching the 'S' that the route query compares against, so a bool
// must not be bound directly.
QString flag(bool value)
{
    return value ? QStringLiteral("S") : QStringLiteral("N");
}

// Billed consumption columns, one per category in the order of Ligacao::economias.
const char* const kFaturadoAgua[] = {"dg_consumo_faturado_res", "dg_consumo_faturado_com",
                                     "dg_consumo_faturado_ind", "dg_consumo_faturado_pub",
                                     "dg_consumo_faturado_soc", "dg_consumo_faturado_ea"};
// Must keep the same category order as the water list: registroA() walks both with the index it
// uses for economias.
const char* const kFaturadoEsgoto[] = {"dg_consumo_faturado_esg_res", "dg_consumo_faturado_esg_com",
                                       "dg_consumo_faturado_esg_ind", "dg_consumo_faturado_esg_pub",
                                       "dg_consumo_faturado_esg_soc", "dg_consumo_faturado_esg_ea"};

} // namespace

// The database is kept by reference and has to outlive the store. Each batch is tied to one table,
// so rows of different kinds can be queued in turn.
ReturnRecordStore::ReturnRecordStore(data::Database& db, int grupo, int rota)
    : m_db(db)
    , m_grupo(grupo)
    , m_rota(rota)
    , m_descarga(std::make_unique<data::BulkInsert>(db, QStringLiteral("descarga")))
    , m_segundasVias(std::make_unique<data::BulkInsert>(db, QStringLiteral("descarga_seg_vias")))
    , m_alteracoes(std::make_unique<data::BulkInsert>(db, QStringLiteral("descarga_alteracoes")))
{
    loadRoute();
}

// Defined here because the header only forward-declares BulkInsert, and unique_ptr needs the
// complete type to delete it.
ReturnRecordStore::~ReturnRecordStore() = default;

void ReturnRecordStore::loadRoute()
{
    // The base reading is the new meter's initial one after an exchange, otherwise the previous
    // reading. The credit subquery gives null, not 0, for a connection without credit services,
    // and the loop below relies on that difference.
    data::SqlQuery connections(
        m_db,
        QStringLiteral(
            "select cg_matricula, cg_setor, case when cg_flag_troca = 'S' then cg_leitura_inicial else "
            "cg_leitura_ant "
            "end as leitura_base, "
            "cg_capacidade_hidrometro, cg_natureza_ligacao, cg_economia_res, cg_economia_com, "
            "cg_economia_ind, "
            "cg_economia_pub, cg_economia_soc, cg_economia_ea, cg_flag_calcula_conta, cg_flag_emite_conta, "
            "(select sum(coalesce(sr_valor, 0)) from servicos where sr_matricula = cg_matricula and sr_grupo "
            "= cg_grupo "
            "and sr_ind_credito = 'S') as creditos "
            "from carga where cg_grupo = :g and cg_rota = :r"));
    connections.bind(QStringLiteral(":g"), m_grupo).bind(QStringLiteral(":r"), m_rota).exec();
    while (connections.next()) {
        Ligacao l;
        l.leituraBase = connections.toInt("leitura_base");
        l.setor = connections.isNull("cg_setor") ? nullInt() : QVariant(connections.toInt("cg_setor"));
        l.capacidade = connections.toInt("cg_capacidade_hidrometro");
        l.natureza = connections.toInt("cg_natureza_ligacao");
        // The column list decides the order of economias, and it must not hold more than the six
        // entries the array has room for.
        for (std::size_t i = 0; i < billing::kColunasEconomia.size(); ++i)
            l.economias[i] = connections.toInt(billing::kColunasEconomia[i]);
        l.calculaConta = connections.toText("cg_flag_calcula_conta");
        l.emiteConta = connections.toText("cg_flag_emite_conta");
        // Left empty when there are no credit rows, so that registroA() stores a credit of 0
        // instead of subtracting the balance from nothing.
        if (!connections.isNull("creditos"))
            l.creditos = connections.toDouble("creditos");
        m_ligacoes.insert(connections.toInt("cg_matricula"), l);
    }

    // Connections found in the field are numbered -1, -2, ... after those the route already has.
    data::SqlQuery lowest(m_db,
                          QStringLiteral("select coalesce(min(al_matricula), 0) from descarga_alteracoes "
                                         "where al_grupo = :g and al_rota = :r"));
    // The search covers the route's changes of every reference month, so numbers given out in
    // earlier months are not used again.
    const int min =
        lowest.bind(QStringLiteral(":g"), m_grupo).bind(QStringLiteral(":r"), m_rota).scalar().toInt();
    // A lowest number of -3 gives -4 next. With no rows the query yields 0 and the result is -1; a
    // lowest number of 57, from known connections only, also gives -1.
    m_proximaNova = min > 0 ? -1 : min - 1;
}

OperationResult ReturnRecordStore::header(const ReturnHeader& header)
{
    // The month is held as its first day: "202403" becomes "20240301", 1 March 2024.
    m_referencia = QDate::fromString(header.referencia + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    // The dialect supplies the SQL around :ref, while :ref itself remains a named parameter and is
    // bound below like the others.
    data::SqlQuery maleta(m_db, QStringLiteral("update roteiros set rt_maleta = :maleta where rt_grupo = :g "
                                               "and rt_rota = :r and rt_referencia = %1")
                                    .arg(m_db.dialect().timestampParameter(QStringLiteral(":ref"))));
    maleta.bind(QStringLiteral(":maleta"), header.maleta)
        .bind(QStringLiteral(":g"), header.grupo)
        .bind(QStringLiteral(":r"), header.rota)
        .bind(QStringLiteral(":ref"), m_referencia)
        .exec();
    return OperationResult::success();
}

// Runs its checks first, then the calculations, and queues rows at the end. A new check belongs
// before the first add(), or a refused record would leave rows behind.
OperationResult ReturnRecordStore::registroA(const RegistroA& a)
{
    // The lookup comes before the line count, so a record for a connection outside the route is
    // not counted in linhasLidas(), while one refused further down is.
    const auto it = m_ligacoes.constFind(a.matricula);
    if (it == m_ligacoes.constEnd())
        return OperationResult::failure(erroMatriculaForaDoRoteiro(a.matriculaTexto));
    const Ligacao& l = *it;
    ++m_linhas;
    // One connection, one result: a second one would be stored, transmitted and counted twice.
    if (const auto earlier = m_linhaDaMatricula.constFind(a.matricula);
        earlier != m_linhaDaMatricula.constEnd())
        return OperationResult::failure(msgMatriculaRepetida(a.matriculaTexto, *earlier, a.linha));
    // Noted before the meter checks: if this record fails them, a later one for the same
    // connection is still reported as repeated, with this line's number.
    m_linhaDaMatricula.insert(a.matricula, a.linha);
    // A capacity of 0 means there is no limit to compare with, so both readings pass unchecked.
    if (l.capacidade > 0) {
        // The limit is exclusive: a reading equal to it is already refused.
        const qint64 limite = billing::LimiteHidrometro(l.capacidade);
        if (a.leituraReal >= limite)
            return OperationResult::failure(msgLeituraAcimaDoHidrometro(
                a.linha, QStringLiteral("leitura real"), 16, a.leituraReal, a.matriculaTexto, l.capacidade));
        if (a.leituraAjustada >= limite)
            return OperationResult::failure(
                msgLeituraAcimaDoHidrometro(a.linha, QStringLiteral("leitura ajustada"), 9, a.leituraAjustada,
                                            a.matriculaTexto, l.capacidade));
    }

    // Measured consumption starts from the real reading; the billed figures further down start
    // from the adjusted consumption in the record.
    qint64 medido = billing::calcular_consumo(a.leituraReal, l.leituraBase, l.capacidade);
    // Sewer takes the same volume as water, then the nature clears one side: water only stores
    // sewer 0, sewer only stores water 0, and other natures keep both.
    qint64 medidoEsg = medido;
    if (l.natureza == data::Natureza::Agua)
        medidoEsg = 0;
    else if (l.natureza == data::Natureza::Esgoto)
        medido = 0;

    // The credit used is what the connection had less what remains: credits of 50.00 with a
    // returned balance of 20.00 store 30.00.
    const double credito = l.creditos ? *l.creditos - a.valorSaldoCredito : 0.0;

    // Billed consumption per category: the consumption of one dwelling unit
    // times the category's units, for water and for sewer as the nature says.
    qint64 faturado[6] = {};
    qint64 faturadoEsg[6] = {};
    // A nature with neither service skips the block: its billed columns stay 0 and it may have no
    // units at all.
    const bool agua = l.natureza == data::Natureza::Agua || l.natureza == data::Natureza::AguaEsgoto;
    const bool esgoto = l.natureza == data::Natureza::Esgoto || l.natureza == data::Natureza::AguaEsgoto;
    if (agua || esgoto) {
        int economias = 0;
        for (int e : l.economias)
            economias += e;
        // Without units the division below would be by zero, so the record is refused.
        if (economias == 0)
            return OperationResult::failure(msgLigacaoSemEconomias(a.matricula));
        // Rounding comes before multiplying, so the categories need not add up to the total. An
        // adjusted consumption of 25 over 2 residential and 1 commercial units gives 8.33, rounded
        // to 8, and stores 16 and 8, together 24.
        const qint64 porEconomia = static_cast<qint64>(
            billing::ArredondarDecimais(0, static_cast<double>(a.consumoAjustado) / economias));
        for (int i = 0; i < 6; ++i) {
            if (agua)
                faturado[i] = l.economias[i] * porEconomia;
            if (esgoto)
                faturadoEsg[i] = l.economias[i] * porEconomia;
        }
    }

    // Needs both sides: the copies and flags that came back in the record, and the calculate and
    // issue flags loaded from carga for the connection.
    const int status =
        connectionStatusFromReturn(a.vias, a.flagCalculada, a.flagEmitida, l.calculaConta, l.emiteConta);
    std::vector<data::NamedValue> row = {{"dg_grupo", m_grupo},
                                         {"dg_setor", l.setor},
                                         {"dg_rota", m_rota},
                                         {"dg_referencia", data::dateToSql(m_referencia)},
                                         {"dg_matricula", a.matricula},
                                         {"dg_leitura_real", a.leituraReal},
                                         {"dg_leitura_ajustada", a.leituraAjustada},
                                         {"dg_consumo_medido", medido},
                                         {"dg_consumo_medido_esg", medidoEsg},
                                         {"dg_consumo_ajustado", a.consumoAjustado},
                                         {"dg_consumo_ajustado_esg", a.consumoAjustadoEsg},
                                         {"dg_consumo_rateado", a.consumoRateado},
                                         {"dg_consumo_rateado_esg", a.consumoRateadoEsg}};
    // The category columns are appended by index, pairing each name with its value; the arrays of
    // names and values must stay equally long.
    for (std::size_t i = 0; i < std::size(faturado); ++i)
        row.push_back({kFaturadoAgua[i], faturado[i]});
    for (std::size_t i = 0; i < std::size(faturadoEsg); ++i)
        row.push_back({kFaturadoEsgoto[i], faturadoEsg[i]});
    row.insert(row.end(), {{"dg_situacao_consumo", a.situacaoConsumo},
                           {"dg_dias_consumo", a.diasConsumo},
                           {"dg_ocorrencia", a.ocorrencia},
                           {"dg_ocorrencia2", a.ocorrencia2 ? QVariant(*a.ocorrencia2) : nullInt()},
                           {"dg_flag_calculada", a.flagCalculada},
                           {"dg_flag_emitida", a.flagEmitida},
                           {"dg_flag_lido", flag(a.lido)},
                           {"dg_flag_cortado", a.flagCortado},
                           {"dg_flag_aviso", flag(a.aviso)},
                           {"dg_flag_fraude", flag(a.fraude)},
                           {"dg_valor_agua", a.valorAgua},
                           {"dg_valor_esgoto", a.valorEsgoto},
                           {"dg_valor_servico", a.valorServico},
                           {"dg_valor_credito", credito},
                           {"dg_valor_saldo_credito", a.valorSaldoCredito},
                           {"dg_valor_devolucao", a.valorDevolucao},
                           {"dg_valor_saldo_debito", a.valorSaldoDebito},
                           {"dg_valor_ir", a.valorIr},
                           {"dg_valor_csll", a.valorCsll},
                           {"dg_valor_pis", a.valorPis},
                           {"dg_valor_cofins", a.valorCofins},
                           {"dg_leitura_agente", a.leituraAgente},
                           {"dg_forma_entrega", a.formaEntrega},
                           {"dg_data_leitura", data::dateTimeToSql(a.dataLeitura)},
                           {"dg_vias", a.vias},
                           {"dg_motivo_nao_faturamento", a.motivoNaoFaturamento},
                           {"dg_status", status},
                           {"dg_agente", a.agente}});
    // Reached only after the checks above have passed, so a refused record queues neither a result
    // nor second copies.
    m_descarga->add(row);
    // Set after queueing, so a refused record does not change the agent reported by
    // ultimoAgente().
    m_ultimoAgente = a.agente;

    // One row per month listed. The months share one issue time, and an empty list adds nothing.
    for (const QDate& mes : a.segundasVias)
        m_segundasVias->add(
            std::vector<data::NamedValue>{{"ds_grupo", m_grupo},
                                          {"ds_setor", l.setor},
                                          {"ds_rota", m_rota},
                                          {"ds_referencia", data::dateToSql(m_referencia)},
                                          {"ds_matricula", a.matricula},
                                          {"ds_referencia_seg_via", data::dateToSql(mes)},
                                          {"ds_data_emissao", data::dateTimeToSql(a.emissaoSegundasVias)}});
    return OperationResult::success();
}

OperationResult ReturnRecordStore::registroB(const RegistroB& b)
{
    // Counted before the empty check, so a record without changes still shows in linhasLidas().
    ++m_linhas;
    if (b.alteracoes.isEmpty())
        return OperationResult::success();
    // One number is drawn per record, not per change: the first record with matricula 0 may store
    // three changes under -1, and the next such record gets -2. Records without changes have
    // already returned and use up no number.
    const int matricula = b.matricula == 0 ? m_proximaNova-- : b.matricula;
    for (const AlteracaoCadastral& change : b.alteracoes)
        m_alteracoes->add(std::vector<data::NamedValue>{{"al_grupo", m_grupo},
                                                        {"al_rota", m_rota},
                                                        {"al_referencia", data::dateToSql(m_referencia)},
                                                        {"al_matricula", matricula},
                                                        {"al_tipo", change.tipo},
                                                        {"al_descricao", change.descricao},
                                                        {"al_agente", b.agente},
                                                        {"al_datahora", data::dateTimeToSql(b.dataHora)}});
    return OperationResult::success();
}

// The destructor does not call this, so the caller has to, after the last record; rows added but
// not yet written would otherwise be left in the batches.
void ReturnRecordStore::finish()
{
    m_descarga->finish();
    m_segundasVias->finish();
    m_alteracoes->finish();
}

} // namespace tarvelo::retorno
