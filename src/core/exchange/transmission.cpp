/*
 * Copies the results of one finalized route into the commercial return tables and can take them
 * out again while they are unprocessed. Transmitir locks the route row, checks the house numbers
 * noted in the field, clears what an earlier transmission left and completes the gaps in descarga.
 * Only then do the inserts read descarga, carga and descarga_alteracoes, followed by the status
 * move, the history copies and the closing of the group. DesfazerTransmissao uses the same removal
 * under its own lock. The helpers open no transaction themselves, so they rely on the one their
 * caller holds.
 */
#include "transmission.h"

#include "core/app/messages.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/planner_statistics.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/route_statement.h"
#include "core/lifecycle/status_codes.h"

#include <QRegularExpression>

#include <optional>

namespace tarvelo::exchange {

using data::OperationResult;
using data::SqlQuery;

namespace {

// Columns are read by position, so the query must select group, route and reference in that order.
// No match gives an empty list.
std::vector<data::RouteKey> routes(data::Database& db, const QString& sql)
{
    SqlQuery q(db, sql);
    q.exec();
    std::vector<data::RouteKey> list;
    while (q.next())
        list.push_back({q.toInt(0), q.toInt(1), q.toDate(2)});
    return list;
}

// A house number noted in the field that is not a number, if any.
std::optional<std::pair<int, QString>> nonNumericHouseNumber(data::Database& db, int grupo, int rota)
{
    // With several bad numbers the one with the lowest al_matricula is reported, so the operator
    // sees the same one until it is corrected.
    SqlQuery q(
        db, QStringLiteral("select al_matricula, al_descricao from descarga_alteracoes where al_grupo = :g "
                           "and al_rota = :r and al_tipo = :numero order by al_matricula"));
    q.bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r"), rota)
        .bind(QStringLiteral(":numero"), data::TipoAlteracao::NumeroImovel)
        .exec();
    // One to nine digits, with blanks around them allowed: " 120 " passes, while "12A", an empty
    // text and a ten-digit number are refused. What passes is at most 999999999, which fits the
    // integer cast in cadastralChanges.
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]{1,9}\\s*$"));
    while (q.next())
        if (!digits.match(q.toText(1)).hasMatch())
            return std::pair{q.toInt(0), q.toText(1).trimmed()};
    return std::nullopt;
}

// Writes into descarga itself, so the return tables, the productivity rows and the history copy
// all see the same completed values. The dates go first because the day count below is computed
// from them; a route without a single reading date takes today's. RemoverTransmissao does not
// empty these columns again.
void fillIns(data::Database& db, int grupo, int rota)
{
    const data::Dialect& d = db.dialect();
    // Rows without a reading date take the day of the route's latest reading.
    data::runOnRoute(
        db,
        QStringLiteral("update descarga set dg_data_leitura = coalesce((select %1 from descarga D2 where "
                       "D2.dg_grupo = :g "
                       "and D2.dg_rota = :r and D2.dg_data_leitura is not null), %2) "
                       "where dg_grupo = :g and dg_rota = :r and dg_data_leitura is null")
            .arg(d.dateOnly(QStringLiteral("max(D2.dg_data_leitura)")), d.today()),
        grupo, rota);
    // Counts from the previous reading date in carga to the reading date filled in above. Rows
    // that already have a day count keep it, and max keeps the subquery to a single value.
    data::runOnRoute(
        db,
        QStringLiteral("update descarga set dg_dias_consumo = %1 "
                       "where dg_grupo = :g and dg_rota = :r and dg_dias_consumo is null")
            .arg(d.dayDiff(
                QStringLiteral("(select max(C.cg_data_leit_ant) from carga C where C.cg_grupo = dg_grupo "
                               "and C.cg_rota = dg_rota and C.cg_matricula = dg_matricula)"),
                QStringLiteral("dg_data_leitura"))),
        grupo, rota);
    // Sewer-only connections take their occurrence, the others lose a null
    // one; only the rows that change are written (PostgreSQL writes a new
    // version of every row an update touches, changed or not).
    const QString soEsgoto =
        QStringLiteral("(select max(C.cg_natureza_ligacao) from carga C where C.cg_grupo = dg_grupo "
                       "and C.cg_rota = dg_rota and C.cg_matricula = dg_matricula) = %1")
            .arg(data::Natureza::Esgoto);
    // A sewer-only connection with occurrence 5 gets kOcorrenciaSoEsgoto, another connection with
    // null gets 0, and another with 12 is not touched. For a connection without a carga row the
    // nature comparison is null, so the case takes its else branch.
    data::runOnRoute(
        db,
        QStringLiteral("update descarga set dg_ocorrencia = case when %1 then %2 "
                       "else coalesce(dg_ocorrencia, 0) end where dg_grupo = :g and dg_rota = :r "
                       "and (dg_ocorrencia is null or (%1 and dg_ocorrencia <> %2))")
            .arg(soEsgoto)
            .arg(data::kOcorrenciaSoEsgoto),
        grupo, rota);
}

// Logs second copies as type 'S', one row for each issued copy that has a matching descarga row;
// that join supplies the agent. The debt notices follow as types 'N' and 'A'.
void serviceLog(data::Database& db, int grupo, int rota)
{
    data::runOnRoute(
        db,
        QStringLiteral(
            "insert into pentora.VOLTA_LOG_ATENDIMENTO (grupo, CDC, Tipo, Referencia, Data_Emissao, "
            "Operador) "
            "select S.ds_grupo, S.ds_matricula, 'S', S.ds_referencia_seg_via, S.ds_data_emissao, D.dg_agente "
            "from descarga_seg_vias S join descarga D on D.dg_grupo = S.ds_grupo and D.dg_rota = S.ds_rota "
            "and D.dg_matricula = S.ds_matricula where S.ds_grupo = :g and S.ds_rota = :r"),
        grupo, rota);
    // Each pass adds the connections whose notice flag is 'S' and that have a debt of that type.
    // Because exists is used, three 'N' debts still give one row, while a connection with both 'N'
    // and 'A' debts gets two.
    for (const char* tipo : {"N", "A"})
        data::runOnRoute(
            db,
            QStringLiteral(
                "insert into pentora.VOLTA_LOG_ATENDIMENTO (grupo, CDC, Tipo, Referencia, Data_Emissao, "
                "Operador) select D.dg_grupo, D.dg_matricula, '%1', D.dg_referencia, D.dg_data_leitura, "
                "D.dg_agente from descarga D where D.dg_grupo = :g and D.dg_rota = :r "
                "and D.dg_flag_aviso = 'S' and exists (select 1 from debitos B where B.db_grupo = :g "
                "and B.db_rota = :r and B.db_matricula = D.dg_matricula and B.db_tipo = '%1')")
                .arg(QLatin1String(tipo)),
            grupo, rota);
}

// Writes the route's summary, with the first and last reading as its start and end.
// DesfazerTransmissao looks for this very row, through kTransmitidoNaoProcessado, to decide
// whether the route can still be undone. The aggregate X yields a row even when descarga has none,
// so the route is still reported, with null dates. An equipment problem counts only if it falls
// between the first and last reading.
void routeRow(data::Database& db, int grupo, int rota)
{
    data::runOnRoute(
        db,
        QStringLiteral(
            "insert into pentora.VOLTA_ROTEIRO (Referencia, Grupo, Rota, Data_Inicial, Data_Final, "
            "Data_Envio, "
            "Aparelho, Data_Problema, Chuva) "
            "select R.rt_referencia, R.rt_grupo, R.rt_rota, X.inicio, X.fim, %1, coalesce(R.rt_maleta, 0), "
            "(select min(P.pe_data) from problema_equipamento P where P.pe_grupo = R.rt_grupo "
            "and P.pe_rota = R.rt_rota and P.pe_data between X.inicio and X.fim), R.rt_ind_chuva "
            "from roteiros R, (select min(dg_data_leitura) as inicio, max(dg_data_leitura) as fim "
            "from descarga where dg_grupo = :g and dg_rota = :r) X "
            "where R.rt_grupo = :g and R.rt_rota = :r")
            .arg(db.dialect().now()),
        grupo, rota);
}

// Sends the readings with their billed values. The left join keeps a reading whose connection is
// not in carga; its category and due date are then null. Adjusted sewer consumption repeats the
// adjusted consumption for connections with sewer and is 0 for the others, and the reading date
// also serves as the issue date.
void readings(data::Database& db, int grupo, int rota)
{
    // Valor_Credito is the credit used: the connection's 'CRÉDITO' services less the balance left
    // over. Credits of 50.00 with 20.00 left send 30.00. Without such a service the sum is null,
    // which makes the whole difference null, and the outer coalesce sends 0 instead of a negative
    // balance.
    data::runOnRoute(
        db,
        QStringLiteral(
            "insert into pentora.VOLTA_LEITURA (Grupo, Rota, CDC, Referencia, Setor, Leitura_Ajustada, "
            "Leitura_Real, "
            "Data_Leitura, Consumo_Ajustado, consumo_rateado, Esgoto_Ajustado, Dias_Consumo, Ocorrencia, "
            "Ocorrencia2, "
            "Ident_fraude, Indic_cortado, Operador, Flag_Calculo, Flag_Emissao, Data_Emissao, Vencimento, "
            "Valor_Agua, "
            "Valor_Esgoto, valor_saldo_debito, Valor_Credito, Valor_Reducao, Valor_IR, Valor_CSLL, "
            "Valor_PIS, "
            "Valor_COFINS, Categoria, Eco_Res, Eco_Com, Eco_Ind, Eco_Pub, Eco_Soc, Flag_Lido, Flag_Faturado) "
            "select D.dg_grupo, D.dg_rota, D.dg_matricula, D.dg_referencia, "
            "(select max(C2.cg_setor) from carga C2 where C2.cg_matricula = D.dg_matricula and C2.cg_grupo = "
            "D.dg_grupo), "
            "D.dg_leitura_ajustada, D.dg_leitura_real, D.dg_data_leitura, D.dg_consumo_ajustado, "
            "D.dg_consumo_rateado, "
            "case when C.cg_natureza_ligacao in (%1, %2) then D.dg_consumo_ajustado else 0 end, "
            "D.dg_dias_consumo, "
            "D.dg_ocorrencia, D.dg_ocorrencia2, D.dg_flag_fraude, D.dg_flag_cortado, D.dg_agente, "
            "D.dg_flag_calculada, "
            "D.dg_flag_emitida, D.dg_data_leitura, C.cg_data_vencto, D.dg_valor_agua, D.dg_valor_esgoto, "
            "D.dg_valor_saldo_debito, "
            "coalesce((select sum(S.sr_valor) from servicos S where S.sr_matricula = D.dg_matricula "
            "and S.sr_grupo = D.dg_grupo and S.sr_ind_credito = 'S' and S.sr_descricao = 'CRÉDITO') "
            "- coalesce(D.dg_valor_saldo_credito, 0), 0), "
            "D.dg_valor_devolucao, D.dg_valor_ir, D.dg_valor_csll, D.dg_valor_pis, D.dg_valor_cofins, "
            "C.cg_categoria, "
            "coalesce(C.cg_economia_res, 0) + coalesce(C.cg_economia_ea, 0), C.cg_economia_com, "
            "C.cg_economia_ind, "
            "C.cg_economia_pub, C.cg_economia_soc, D.dg_flag_lido, D.dg_flag_faturado "
            "from descarga D left join carga C on C.cg_grupo = D.dg_grupo and C.cg_rota = D.dg_rota "
            "and C.cg_matricula = D.dg_matricula where D.dg_grupo = :g and D.dg_rota = :r")
            .arg(data::Natureza::AguaEsgoto)
            .arg(data::Natureza::Esgoto),
        grupo, rota);
}

// One change description of a kind, cut to the return table's width.
QString change(int tipo, int width, const QString& alias = QStringLiteral("A"))
{
    // For kind 4 and width 10 this gives "substr(max(case when A.al_tipo = 4 then A.al_descricao
    // end), 1, 10)". The max folds the group's rows into one value, null when the kind is absent.
    // Of two descriptions of one kind, the greater in text order is taken, not the later one. The
    // caller's query has to group its rows.
    return QStringLiteral("substr(max(case when %1.al_tipo = %2 then %1.al_descricao end), 1, %3)")
        .arg(alias)
        .arg(tipo)
        .arg(width);
}

// The sign of al_matricula separates the two targets: positive numbers are existing connections
// and go to VOLTA_ALTERACAO, negative ones were added in the field and go to VOLTA_NOVO_REGISTRO.
// In both, the rows of one connection, one for each kind of change, are folded into a single row
// with a column per kind.
void cadastralChanges(data::Database& db, int grupo, int rota)
{
    // The house number is cast instead of cut, which relies on nonNumericHouseNumber having passed
    // the route beforehand. Without a change of this kind the result is null.
    const QString number =
        QStringLiteral("cast(trim(max(case when A.al_tipo = %1 then A.al_descricao end)) as integer)")
            .arg(data::TipoAlteracao::NumeroImovel);
    data::runOnRoute(
        db,
        QStringLiteral("insert into pentora.VOLTA_ALTERACAO (Grupo, CDC, referencia, Numero_Imovel, "
                       "Complemento, Medidor, "
                       "Nome_Consumidor, observacao) "
                       "select A.al_grupo, A.al_matricula, A.al_referencia, %1, %2, %3, %4, %5 from "
                       "descarga_alteracoes A "
                       "where A.al_grupo = :g and A.al_rota = :r and A.al_matricula > 0 "
                       "group by A.al_grupo, A.al_matricula, A.al_referencia")
            .arg(number, change(4, 10), change(1, 11), change(7, 35), change(8, 30)),
        grupo, rota);
    // The inner query still groups by the negative number, so two new connections are not mixed
    // into one. The outer one drops that number and applies distinct, so two entries with exactly
    // the same data are sent once.
    data::runOnRoute(
        db,
        QStringLiteral(
            "insert into pentora.VOLTA_NOVO_REGISTRO (Grupo, Rota, referencia, Logradouro, Numero, "
            "Complemento, "
            "Medidor, Nome, OBS) "
            "select distinct N.al_grupo, N.al_rota, N.al_referencia, N.logradouro, N.numero, N.complemento, "
            "N.medidor, N.nome, N.obs from (select A.al_grupo, A.al_rota, A.al_referencia, %1 as logradouro, "
            "%2 as numero, %3 as complemento, %4 as medidor, %5 as nome, %6 as obs from descarga_alteracoes "
            "A "
            "where A.al_grupo = :g and A.al_rota = :r and A.al_matricula < 0 "
            "group by A.al_grupo, A.al_rota, A.al_referencia, A.al_matricula) N")
            .arg(change(3, 48), number, change(4, 10), change(1, 11), change(7, 35), change(8, 30)),
        grupo, rota);
}

// A condition that comes out null falls into the else branch and counts as 0, so callers wrap
// nullable columns in coalesce when null should count.
QString countWhen(const QString& condition)
{
    return QStringLiteral("sum(case when %1 then 1 else 0 end)").arg(condition);
}

// Builds the medicao rows of the route, one for each agent, day and reference. Column names and
// their SQL expressions are collected in two parallel lists, then joined into one insert; an
// update afterwards fills the three counts that come from other tables.
void productivity(data::Database& db, int grupo, int rota, const QDate& referencia)
{
    const data::Dialect& d = db.dialect();
    // The same expression is selected and grouped by, so an agent who reads a route on two days
    // gets two rows, each with its own first and last reading time.
    const QString day = d.dateOnly(QStringLiteral("D.dg_data_leitura"));
    QStringList columns{"md_grupo",        "md_rota",        "md_referencia", "md_agente",
                        "md_data_leitura", "md_hora_inicio", "md_hora_fim",   "md_ligacoes"};
    // Entry n here supplies column n of the list above. An addition to one list needs its partner
    // at the same position in the other, or the values after it land in the wrong columns.
    QStringList values{"D.dg_grupo",
                       "D.dg_rota",
                       "D.dg_referencia",
                       "coalesce(D.dg_agente, 0)",
                       day,
                       "min(D.dg_data_leitura)",
                       "max(D.dg_data_leitura)",
                       "count(*)"};
    // Appends to both lists at once, which keeps them in step.
    const auto counter = [&](const char* column, const QString& condition) {
        columns << QString::fromLatin1(column);
        values << countWhen(condition);
    };
    using namespace data::Vias;
    // These three expressions replace null before the comparisons: a missing copy count is taken
    // as issued once, a missing calculation code, also from an occurrence not found in
    // ocorrencias, as '6', and a missing delivery form as not carried out.
    const QString vias = QStringLiteral("coalesce(D.dg_vias, %1)").arg(EmitidaUmaVez);
    const QString calculo = QStringLiteral("coalesce(O.oc_calculo, '6')");
    const QString entrega =
        QStringLiteral("coalesce(D.dg_forma_entrega, %1)").arg(data::FormaEntrega::NaoExecutada);
    // This and the next counter are complements: as vias cannot be null, a reading falls into
    // exactly one of them.
    counter("md_leitura_campo", vias + QStringLiteral(" <> %1").arg(EnviadaParaAnalise));
    counter("md_analise", vias + QStringLiteral(" = %1").arg(EnviadaParaAnalise));
    counter("md_faturado_normal", calculo + " = '6'");
    counter("md_faturado_media", calculo + " in ('2', '7')");
    counter("md_faturado_minima", calculo + " = '8'");
    counter("md_emitidas", vias + QStringLiteral(" = %1").arg(EmitidaUmaVez));
    counter("md_emitidas_2_vezes", vias + QStringLiteral(" = %1").arg(EmitidaDuasVezes));
    // Takes whatever the two issue counters above leave out, so the readings sent for analysis are
    // included here too.
    counter("md_nao_emitidas",
            vias + QStringLiteral(" not in (%1, %2)").arg(EmitidaUmaVez).arg(EmitidaDuasVezes));
    counter("md_emitidas_aviso", "coalesce(D.dg_flag_aviso, 'N') in ('S', '1')");
    // The delivery code is the position in the list: md_entrega_mao counts code 1,
    // md_entrega_visinho code 2, and so on to md_nao_exec with code 7. Reordering the names would
    // move the counts to other columns.
    int forma = 0;
    for (const char* column :
         {"md_entrega_mao", "md_entrega_visinho", "md_entrega_porta", "md_entraga_correio",
          "md_entrega_recusado", "md_entrega_outro", "md_nao_exec"})
        counter(column, entrega + QStringLiteral(" = %1").arg(++forma));
    counter("md_fraude", "coalesce(D.dg_flag_fraude, 'N') = 'S'");
    // A null flag, also that of a connection without a carga row, counts as 'S' here, while for
    // the flags on either side null counts as 'N'.
    counter("md_para_corte", "coalesce(C.cg_flag_cortar, 'S') = 'S'");
    counter("md_cortado", "coalesce(D.dg_flag_cortado, 'N') = 'S'");
    const auto sum = [&](const QString& column, const QString& source) {
        columns << column;
        values << QStringLiteral("sum(coalesce(D.%1, 0))").arg(source);
    };
    sum("md_consumo_medido", "dg_consumo_medido");
    sum("md_consumo_medido_esg", "dg_consumo_medido_esg");
    for (const char* c : {"res", "com", "ind", "pub", "soc", "ea"}) {
        sum(QStringLiteral("md_consumo_faturado_%1").arg(QLatin1String(c)),
            QStringLiteral("dg_consumo_faturado_%1").arg(QLatin1String(c)));
        // The sewer part changes its place in the name: md_consumo_faturado_res_esg is read from
        // dg_consumo_faturado_esg_res.
        sum(QStringLiteral("md_consumo_faturado_%1_esg").arg(QLatin1String(c)),
            QStringLiteral("dg_consumo_faturado_esg_%1").arg(QLatin1String(c)));
    }
    // Money totals in whole cents: a sum of binary fractions carries noise
    // that would also depend on the order the rows are read in.
    for (const char* v : {"agua", "esgoto", "servico", "credito", "devolucao", "ir", "csll", "pis", "cofins",
                          "saldo_debito", "saldo_credito"}) {
        columns << QStringLiteral("md_valor_%1").arg(QLatin1String(v));
        values << d.roundToCents(QStringLiteral("sum(coalesce(D.dg_valor_%1, 0))").arg(QLatin1String(v)));
    }
    // Zeros for now: these counts come from descarga_alteracoes and descarga_seg_vias, and joining
    // those here would multiply the descarga rows and inflate the sums. The update at the end sets
    // them.
    columns << "md_emitidas_2_vias"
            << "md_alteracoes_cadastro"
            << "md_inclusao_cadastro";
    values << "0"
           << "0"
           << "0";
    counter("md_leituras_real",
            QStringLiteral("coalesce(D.dg_ocorrencia, 0) = %1").arg(data::kOcorrenciaLeituraNormal));

    // Old rows of the same route and reference go first, so a repeated run replaces the totals
    // instead of adding a second set.
    data::runOnRoute(
        db,
        QStringLiteral("delete from medicao where md_grupo = :g and md_rota = :r and md_referencia = %1")
            .arg(d.timestampParameter(QStringLiteral(":ref"))),
        grupo, rota, {{QStringLiteral(":ref"), referencia}});
    // Both joins are outer ones, so a reading without a carga or ocorrencias row still counts in
    // md_ligacoes. The three texts go into a single arg call, which fills the places in one pass;
    // a percent sign inside the generated SQL is therefore not taken for another place.
    data::runOnRoute(
        db,
        QStringLiteral("insert into medicao (%1) select %2 from descarga D "
                       "left join carga C on C.cg_grupo = D.dg_grupo and C.cg_rota = D.dg_rota "
                       "and C.cg_matricula = D.dg_matricula and C.cg_referencia = D.dg_referencia "
                       "left join ocorrencias O on O.oc_codigo = D.dg_ocorrencia and O.oc_grupo = D.dg_grupo "
                       "and O.oc_referencia = D.dg_referencia "
                       "where D.dg_grupo = :g and D.dg_rota = :r "
                       "group by D.dg_grupo, D.dg_rota, D.dg_referencia, coalesce(D.dg_agente, 0), %3")
            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), day),
        grupo, rota);

    // Per agent and day: connections found, changes noted and second copies
    // issued (the reports read these as the day's totals).
    const QString sameDay =
        QStringLiteral("%1 = medicao.md_data_leitura").arg(d.dateOnly(QStringLiteral("A.al_datahora")));
    // New connections are counted by distinct number, changes by row: a new connection with four
    // noted items counts 1, an existing one with a new name and a new meter counts 2. Second
    // copies are credited to the agent and day of the connection's reading, not to the day the
    // copy was issued.
    data::runOnRoute(
        db,
        QStringLiteral(
            "update medicao set "
            "md_inclusao_cadastro = (select count(distinct A.al_matricula) from descarga_alteracoes A "
            "where A.al_grupo = medicao.md_grupo and A.al_rota = medicao.md_rota "
            "and A.al_referencia = medicao.md_referencia and A.al_agente = medicao.md_agente "
            "and A.al_matricula < 0 and %1), "
            "md_alteracoes_cadastro = (select count(*) from descarga_alteracoes A "
            "where A.al_grupo = medicao.md_grupo and A.al_rota = medicao.md_rota "
            "and A.al_referencia = medicao.md_referencia and A.al_agente = medicao.md_agente "
            "and A.al_matricula > 0 and %1), "
            "md_emitidas_2_vias = (select count(*) from descarga_seg_vias S, descarga D "
            "where S.ds_grupo = medicao.md_grupo and S.ds_rota = medicao.md_rota "
            "and S.ds_referencia = medicao.md_referencia and D.dg_grupo = S.ds_grupo "
            "and D.dg_rota = S.ds_rota and D.dg_matricula = S.ds_matricula "
            "and coalesce(D.dg_agente, 0) = medicao.md_agente and %2 = medicao.md_data_leitura) "
            "where md_grupo = :g and md_rota = :r")
            .arg(sameDay, d.dateOnly(QStringLiteral("D.dg_data_leitura"))),
        grupo, rota);
}

} // namespace

// What a transmitted route must also be for its transmission to be undone:
// the commercial system has not processed it yet (on roteiros R).
const QString kTransmitidoNaoProcessado = QStringLiteral(
    "R.rt_data_descarga is not null and R.rt_data_transmissao is not null "
    "and exists (select 1 from pentora.VOLTA_ROTEIRO V where V.Grupo = R.rt_grupo and V.Rota = R.rt_rota "
    "and V.Referencia = R.rt_referencia and V.data_processamento is null)");

// Reads without locking anything. Transmitir checks the status again under the lock, so a route
// listed here can still be refused if it has moved on meanwhile.
std::vector<data::RouteKey> RotasParaTransmissao(data::Database& db)
{
    return routes(db, QStringLiteral("select R.rt_grupo, R.rt_rota, R.rt_referencia from roteiros R where %1 "
                                     "and R.rt_data_descarga is not null and R.rt_data_transmissao is null "
                                     "order by R.rt_referencia, R.rt_grupo, R.rt_rota")
                          .arg(data::statusCondition(data::RouteOperation::Transmissao,
                                                     QStringLiteral("R.rt_ind_leitura"))));
}

// Uses the same condition as the lock in DesfazerTransmissao, so the list and the operation agree
// on what can be undone. The condition names roteiros as R, and the query has to keep that alias.
std::vector<data::RouteKey> RotasParaDesfazerTransmissao(data::Database& db)
{
    return routes(db, QStringLiteral("select R.rt_grupo, R.rt_rota, R.rt_referencia from roteiros R where %1 "
                                     "and %2 order by R.rt_referencia, R.rt_grupo, R.rt_rota")
                          .arg(data::statusCondition(data::RouteOperation::DesfazTransmissao,
                                                     QStringLiteral("R.rt_ind_leitura")),
                               kTransmitidoNaoProcessado));
}

// Needs the route's rows still present in carga and descarga, because the service log and the
// cadastral changes are found through the connections listed there. No statement here deletes from
// those two tables, so the deletes do not depend on each other's order. A route that was never
// transmitted simply matches nothing in the return tables.
void inTransaction::RemoverTransmissao(data::Database& db, int grupo, int rota, const QDate& referencia)
{
    const QString ref = db.dialect().timestampParameter(QStringLiteral(":ref"));
    const QStringList statements = {
        QStringLiteral(
            "delete from carga_historico where cg_grupo = :g and cg_rota = :r and cg_referencia = %1")
            .arg(ref),
        QStringLiteral(
            "delete from descarga_historico where dg_grupo = :g and dg_rota = :r and dg_referencia = %1")
            .arg(ref),
        QStringLiteral("delete from medicao where md_grupo = :g and md_rota = :r and md_referencia = %1")
            .arg(ref),
        QStringLiteral("delete from pentora.VOLTA_LEITURA where Grupo = :g and Rota = :r"),
        QStringLiteral(
            "delete from pentora.VOLTA_LOG_ATENDIMENTO where CDC in (select dg_matricula from descarga "
            "where dg_grupo = :g and dg_rota = :r)"),
        QStringLiteral("delete from pentora.VOLTA_ROTEIRO where Grupo = :g and Rota = :r and Referencia = %1")
            .arg(ref),
        // The table has no route: the route's own connections say which rows are its.
        QStringLiteral("delete from pentora.VOLTA_ALTERACAO where Grupo = :g and referencia = %1 and CDC in "
                       "(select cg_matricula from carga where cg_grupo = :g and cg_rota = :r)")
            .arg(ref),
        QStringLiteral(
            "delete from pentora.VOLTA_NOVO_REGISTRO where Grupo = :g and Rota = :r and referencia = %1")
            .arg(ref),
    };
    for (const QString& sql : statements)
        data::runOnRoute(db, sql, grupo, rota, {{QStringLiteral(":ref"), referencia}});
}

// The early returns and a DatabaseError both leave before the commit. Only DatabaseError becomes a
// failure result; the logic_error that moveRoute throws for a forbidden move goes on to the
// caller. The progress sink may be null.
OperationResult Transmitir(data::Database& db, int grupo, int rota, data::ProgressSink* progress)
{
    try {
        data::Transaction transaction(db);
        // An empty result covers a route that does not exist, one in another status and one that
        // fails the cycle condition; all three get the same message. The reference used from here
        // on is the one read with the lock.
        const auto locked =
            data::lockRoute(db, grupo, rota, data::RouteOperation::Transmissao, data::kRotaDoCicloAberto);
        if (!locked)
            return OperationResult::failure(kMsgTransmissaoNaoLiberada);
        const QDate referencia = locked->referencia;
        // Checked before anything is written, since the cast in cadastralChanges would otherwise
        // meet the text and end in a general database error. Here the operator learns the
        // connection and the text to correct.
        if (const auto bad = nonNumericHouseNumber(db, grupo, rota))
            return OperationResult::failure(msgNumeroImovelInvalido(bad->first, bad->second));
        // Eight is the number of step calls below, the last one after the commit; a stage added or
        // removed has to change it too.
        if (progress)
            progress->begin(8, QStringLiteral("Transmissão do grupo %1, rota %2").arg(grupo).arg(rota));
        const auto step = [progress] {
            if (progress)
                progress->advance(1);
        };

        // Clears first, so transmitting a route again does not double its rows in the return
        // tables or the history.
        inTransaction::RemoverTransmissao(db, grupo, rota, referencia);
        // Has to precede the inserts, which read the dates, day counts and occurrences completed
        // here.
        fillIns(db, grupo, rota);
        step();
        serviceLog(db, grupo, rota);
        step();
        routeRow(db, grupo, rota);
        step();
        readings(db, grupo, rota);
        step();
        cadastralChanges(db, grupo, rota);
        step();
        productivity(db, grupo, rota, referencia);
        step();
        // Must come before the IDA_GRUPOS update below: that one looks for routes of the group not
        // yet at Transmitido, and this route would still be among them.
        data::moveRoute(db, grupo, rota, data::RouteOperation::Transmissao, locked->status,
                        data::RouteStatus::Transmitido,
                        QStringLiteral("rt_data_transmissao = %1").arg(db.dialect().now()));
        // Copied after fillIns, so the history holds the completed values. With select *, the
        // history table must have the same columns in the same order as its source; a column added
        // to one has to be added to the other.
        data::runOnRoute(
            db,
            QStringLiteral(
                "insert into carga_historico select * from carga where cg_grupo = :g and cg_rota = :r"),
            grupo, rota);
        data::runOnRoute(
            db,
            QStringLiteral(
                "insert into descarga_historico select * from descarga where dg_grupo = :g and dg_rota = :r"),
            grupo, rota);
        step();
        // Closes the group only with its last route: of three routes, the first two transmissions
        // find one below Transmitido and change nothing, the third sets Data_Retorno. A date
        // already there is kept.
        data::runOnRoute(
            db,
            QStringLiteral(
                "update pentora.IDA_GRUPOS set Data_Retorno = %1 where Grupo = :g and Data_Retorno is null "
                "and not exists (select 1 from roteiros where rt_grupo = :g and rt_ind_leitura <> %2)")
                .arg(db.dialect().now())
                .arg(data::RouteStatus::Transmitido),
            grupo, rota);
        // The history copies are not in the list: nothing joins them, and
        // their one delete, by its index's columns, takes the index without
        // statistics, while analysing their wide rows cost a third of the stage.
        data::refreshStatistics(db,
                                {"pentora.VOLTA_LEITURA", "pentora.VOLTA_LOG_ATENDIMENTO",
                                 "pentora.VOLTA_ROTEIRO", "pentora.VOLTA_ALTERACAO",
                                 "pentora.VOLTA_NOVO_REGISTRO", "medicao"},
                                data::StatisticsRefresh::WhenGrown);
        transaction.commit();
        step();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeTransmissao, e));
    }
}

// The lock comes first because its condition reads the VOLTA_ROTEIRO row that the removal then
// deletes. Once that row has a processing date, the route is refused. Clearing rt_data_transmissao
// along with the move makes the route appear in RotasParaTransmissao again.
OperationResult DesfazerTransmissao(data::Database& db, int grupo, int rota)
{
    try {
        data::Transaction transaction(db);
        const auto locked = data::lockRoute(db, grupo, rota, data::RouteOperation::DesfazTransmissao,
                                            kTransmitidoNaoProcessado);
        if (!locked)
            return OperationResult::failure(kMsgDesfazTransmissaoNaoLiberada);
        inTransaction::RemoverTransmissao(db, grupo, rota, locked->referencia);
        data::moveRoute(db, grupo, rota, data::RouteOperation::DesfazTransmissao, locked->status,
                        data::RouteStatus::Finalizado, QStringLiteral("rt_data_transmissao = null"));
        // Needs no look at the other routes: with this one back at Finalizado the group is no
        // longer complete. Transmitting its last open route sets the date again.
        data::runOnRoute(db,
                         QStringLiteral("update pentora.IDA_GRUPOS set Data_Retorno = null where Grupo = :g"),
                         grupo, rota);
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeDesfazTransmissao, e));
    }
}

} // namespace tarvelo::exchange
