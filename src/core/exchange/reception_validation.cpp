/*
 * Checks an offered group with SQL alone and records each problem as a row of report_ocorrencia. A
 * list of Check values describes what to look for, and ValidarOferta wraps each one in the same
 * insert ... select, so every row a check selects becomes one finding. The old findings are
 * deleted, the new ones written and counted in a single transaction. Nothing in the offer itself
 * is changed.
 */
#include "reception_validation.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"

namespace tarvelo::exchange {

namespace {

// One check: the finding's table, connection and text as SQL expressions over
// the rows the `source` clause (from ... where ...) selects. :g is the group,
// :r the reference; `L` is IDA_LIGACOES where it appears.
struct Check {
    // An SQL expression, not a bare name: constant text has to arrive already quoted, as simple()
    // does.
    QString tabela;
    QString matricula;
    // Either a quoted constant or a concatenation the database evaluates per row, which lets a
    // finding show the offending value.
    QString descricao;
    QString source;
};

// Adds the quotes and leaves the text as it stands, so it is meant for constants without an
// apostrophe.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Builds a check whose table and text are constants. The default matricula is a null typed as
// integer, for findings that concern the whole group and no single connection.
Check simple(const QString& tabela, const QString& descricao, const QString& source,
             const QString& matricula = QStringLiteral("cast(null as integer)"))
{
    return {quoted(tabela), matricula, quoted(descricao), source};
}

// The connection of the group has no bill of its own: a parent of a set of type
// 2 or 9, or a child of a set of type 3 or 8.
const QString kSemContaPropria =
    QStringLiteral("((L.cdc = L.cdc_pai and L.ident_consumidor in (2, 9)) "
                   "or (L.cdc <> L.cdc_pai and L.cdc_pai <> 0 and L.ident_consumidor in (3, 8)))");

std::vector<Check> checks(const data::Dialect& d)
{
    const QString r = d.timestampParameter(QStringLiteral(":r"));
    // Ends in `and`, so a condition must follow. One that contains `or` needs its own brackets:
    // `and` binds tighter, and without them rows of other groups would be selected.
    const QString ligacoes = QStringLiteral("from pentora.IDA_LIGACOES L where L.grupo = :g and ");
    const QString cdc = QStringLiteral("L.cdc");
    std::vector<Check> list;

    // The one-row subselect x turns absence into a finding: it gives exactly one row when the
    // offer is missing and none when it exists.
    list.push_back(
        simple("IDA_GRUPOS", "INEXISTE REGISTROS",
               QStringLiteral("from (select 1 as um) x where not exists (select 1 from pentora.IDA_GRUPOS "
                              "where Grupo = :g and Referencia = %1)")
                   .arg(r)));
    // The planned reading may lie up to five days back. On 20 May a date of 14 May is reported and
    // 16 May is not. A null date is not reported, as the comparison is then unknown.
    list.push_back(simple("IDA_GRUPOS", "DATA PREVISÃO LEITURA INFERIOR A DATA LIMITE",
                          QStringLiteral("from pentora.IDA_GRUPOS where Grupo = :g and Referencia = %1 "
                                         "and Data_Leitura < %2")
                              .arg(r, d.addDays(d.now(), QStringLiteral("-5")))));
    // The following reading must be at least 15 days ahead: on 20 May, 1 June is reported and 10
    // June passes.
    list.push_back(simple("IDA_GRUPOS", "DATA PREVISÃO PRÓXIMA LEITURA INFERIOR A DATA LIMITE",
                          QStringLiteral("from pentora.IDA_GRUPOS where Grupo = :g and Referencia = %1 "
                                         "and Data_Proxima_Leitura < %2")
                              .arg(r, d.addDays(d.now(), QStringLiteral("15")))));
    // Asks only whether the group has any row in each table, whatever its reference.
    // IDA_LOGRADOUROS matters doubly, since the copy into carga joins it and would otherwise store
    // no connections.
    for (const char* table : {"IDA_AGENTES", "IDA_TARIFAS", "IDA_QUALIDADE_AGUA", "IDA_OCORRENCIAS",
                              "IDA_LOGRADOUROS", "IDA_CLASSIFICACAO_IMOVEIS", "IDA_IMPOSTOS",
                              "IDA_IDENT_CONSUMIDOR", "IDA_MENSAGENS", "IDA_LIGACOES"})
        list.push_back(simple(QString::fromLatin1(table), "INEXISTE REGISTROS",
                              QStringLiteral("from (select 1 as um) x where not exists "
                                             "(select 1 from pentora.%1 where grupo = :g)")
                                  .arg(QLatin1String(table))));

    // Null is tested separately because `null not in (...)` is unknown and would let a missing
    // flag pass.
    for (const auto& [column, text] : {std::pair{"emite_conta", "FLAG EMITE CONTA DIFERENTE DE S OU N"},
                                       {"calcula_conta", "FLAG CALCULA CONTA DIFERENTE DE S OU N"},
                                       {"calcula_imposto", "FLAG CALCULA IMPOSTO DIFERENTE DE S OU N"}})
        list.push_back(simple(
            "IDA_LIGACOES", QString::fromUtf8(text),
            ligacoes + QStringLiteral("(L.%1 is null or L.%1 not in ('S', 'N'))").arg(QLatin1String(column)),
            cdc));

    const QString units =
        QStringLiteral("coalesce(L.eco_res, 0) + coalesce(L.eco_com, 0) + coalesce(L.eco_ind, 0) "
                       "+ coalesce(L.eco_pub, 0) + coalesce(L.eco_soc, 0)");
    // Counts how many of the five kinds have units, not the units themselves. eco_res 5 alone
    // gives 1 and passes; eco_res 2 with eco_com 1 gives 2 and is reported for category 8.
    const QString categoriesWithUnits = QStringLiteral(
        "(case when coalesce(L.eco_res, 0) > 0 then 1 else 0 end + case when coalesce(L.eco_com, 0) > 0 "
        "then 1 else 0 end + case when coalesce(L.eco_ind, 0) > 0 then 1 else 0 end + case when "
        "coalesce(L.eco_pub, 0) > 0 then 1 else 0 end + case when coalesce(L.eco_soc, 0) > 0 then 1 else 0 "
        "end)");
    list.push_back(simple("IDA_LIGACOES", "CDC COM ECONOMIAS IGUAL A ZERO",
                          ligacoes + units + QStringLiteral(" = 0"), cdc));
    list.push_back(simple("IDA_LIGACOES", "CDC COM MÉDIA DE CONSUMO INVÁLIDA",
                          ligacoes + QStringLiteral("(L.media is null or L.media < 0)"), cdc));
    // Built without simple(), which would quote the expression and store its source text. Category
    // 9 gives a text ending in 9, and a null category is reported as 0.
    list.push_back(
        {quoted(QStringLiteral("IDA_LIGACOES")), cdc,
         QStringLiteral("'CDC COM CATEGORIA INEXISTENTE: ' || cast(coalesce(L.categoria_imovel, 0) as text)"),
         ligacoes + QStringLiteral("coalesce(L.categoria_imovel, 0) not between 1 and 8")});
    list.push_back(simple("IDA_LIGACOES", "CDC COM CATEGORIA 8 E ECONOMIAS MISTAS",
                          ligacoes + QStringLiteral("L.categoria_imovel = 8 and ") + categoriesWithUnits +
                              QStringLiteral(" > 1"),
                          cdc));
    list.push_back(simple(
        "IDA_LIGACOES", "CDC COM CATEGORIA 8 E ECONOMIAS MISTAS",
        ligacoes + QStringLiteral("L.categoria_imovel = 7 and ") + units + QStringLiteral(" <> 1"), cdc));
    list.push_back(
        {quoted(QStringLiteral("IDA_LIGACOES")), cdc,
         QStringLiteral("'CDC COM NATUREZA INEXISTENTE: ' || cast(coalesce(L.natureza_ligacao, 0) as text)"),
         ligacoes + QStringLiteral("coalesce(L.natureza_ligacao, 0) not in (1, 2, 3)")});
    list.push_back(simple(
        "IDA_LIGACOES", "CDC COM DATA DE VENCIMENTO NULA OU INFERIOR A REFERENCIA",
        ligacoes + QStringLiteral("(L.data_vencimento is null or L.data_vencimento < %1)").arg(r), cdc));
    // Counted from the reference, not from today: for a reference of 1 May, 30 July passes and 31
    // July is reported.
    list.push_back(simple(
        "IDA_LIGACOES", "CDC COM DATA DE VENCIMENTO SUPERIORES A 90 DIAS",
        ligacoes + QStringLiteral("L.data_vencimento > %1").arg(d.addDays(r, QStringLiteral("90"))), cdc));
    // The parent must be on the same route, so one that exists in the group on another route is
    // reported too. A null or zero cdc_pai means no parent and is skipped.
    list.push_back(
        {quoted(QStringLiteral("IDA_LIGACOES")), cdc,
         QStringLiteral("'CDC PAI ' || cast(L.cdc_pai as text) || ' INEXISTENTE NO ROTEIRO'"),
         ligacoes + QStringLiteral("L.cdc_pai > 0 and not exists (select 1 from pentora.IDA_LIGACOES P "
                                   "where P.grupo = L.grupo and P.rota = L.rota and P.cdc = L.cdc_pai)")});

    // Gives one finding per row, so three history rows of an unknown cdc yield three. Apart from
    // IDA_DEBITOS_ITENS, the copy joins these tables to IDA_LIGACOES and would drop such rows.
    for (const char* table : {"IDA_HISTORICOS_CONSUMO", "IDA_SERVICOS", "IDA_CREDITOS", "IDA_SEGUNDAS_VIAS",
                              "IDA_DEBITOS", "IDA_DEBITOS_ITENS"})
        list.push_back(simple(
            QString::fromLatin1(table), "CDC NÃO ENVIADO NO TABELA DE LIGAÇÕES",
            QStringLiteral("from pentora.%1 T where T.grupo = :g and not exists "
                           "(select 1 from pentora.IDA_LIGACOES L where L.grupo = T.grupo and L.cdc = T.cdc)")
                .arg(QLatin1String(table)),
            QStringLiteral("T.cdc")));
    for (const char* table : {"IDA_SEGUNDAS_VIAS", "IDA_DEBITOS"})
        list.push_back(simple(QString::fromLatin1(table), "CDC COM VALOR MENOR QUE ZERO",
                              QStringLiteral("from pentora.%1 T where T.grupo = :g and T.valor_total < 0")
                                  .arg(QLatin1String(table)),
                              QStringLiteral("T.cdc")));
    list.push_back(simple(
        "IDA_DEBITOS_ITENS", "CDC NÃO ENVIADO NO TABELA DE DÉBITOS",
        QStringLiteral("from pentora.IDA_DEBITOS_ITENS T where T.grupo = :g and not exists "
                       "(select 1 from pentora.IDA_DEBITOS D where D.grupo = T.grupo and D.cdc = T.cdc)"),
        QStringLiteral("T.cdc")));
    // Sequences must be unique across the whole group, not just within a route; a repeated number
    // gives one finding however often it occurs.
    list.push_back({quoted(QStringLiteral("IDA_LIGACOES")), QStringLiteral("cast(null as integer)"),
                    QStringLiteral("'Sequência repetida: ' || cast(S.sequencia as text)"),
                    QStringLiteral("from (select sequencia from pentora.IDA_LIGACOES where grupo = :g "
                                   "group by sequencia having count(*) > 1) S")});
    list.push_back(simple(
        "IDA_LIGACOES", "Conjunto com CDC Filho em Rotas distintas",
        QStringLiteral("from (select cdc_pai from pentora.IDA_LIGACOES where grupo = :g and cdc_pai <> 0 "
                       "group by cdc_pai having count(distinct rota) > 1) S"),
        QStringLiteral("S.cdc_pai")));
    list.push_back(
        simple("IDA_LIGACOES", "CDC Pai não pode estar cortado",
               ligacoes + QStringLiteral("L.cdc_pai = L.cdc and L.cdc <> 0 and L.ident_calculo = 'B'"), cdc));
    // Filed under the parent's cdc, so two such children of one parent give two findings with the
    // same number.
    list.push_back(
        simple("IDA_LIGACOES", "CDC Filho de Subnormal não pode estar cortado",
               ligacoes + QStringLiteral("L.cdc_pai <> 0 and L.cdc_pai <> L.cdc and L.ident_calculo = 'B' "
                                         "and L.ident_consumidor = 2"),
               QStringLiteral("L.cdc_pai")));
    // Looks for rows attached to connections that kSemContaPropria says have no bill of their own.
    // That condition is bracketed as a whole, so it can follow `and` despite its inner `or`.
    for (const auto& [table, text] : {std::pair{"IDA_SERVICOS", "CDC com serviço indevido"},
                                      {"IDA_SEGUNDAS_VIAS", "CDC com segunda via indevida"},
                                      {"IDA_CREDITOS", "CDC com crédito indevido"},
                                      {"IDA_DEBITOS", "CDC com notificação/aviso de débito indevida"}})
        list.push_back(
            simple(QString::fromLatin1(table), QString::fromUtf8(text),
                   QStringLiteral(
                       "from pentora.IDA_LIGACOES L join pentora.%1 T on T.grupo = L.grupo and T.cdc = L.cdc "
                       "where L.grupo = :g and ")
                           .arg(QLatin1String(table)) +
                       kSemContaPropria,
                   cdc));
    return list;
}

} // namespace

// Commits before returning, so the findings outlast whatever the caller does next. A result of 0
// means that no check selected a row.
int ValidarOferta(data::Database& db, int grupo, const QDate& referencia)
{
    data::Transaction transaction(db);
    // Clears the group's findings of every reference, which makes the final count cover this run
    // alone.
    data::SqlQuery clear(db, QStringLiteral("delete from report_ocorrencia where ro_grupo = :g"));
    clear.bind(QStringLiteral(":g"), grupo).exec();

    const QString r = db.dialect().timestampParameter(QStringLiteral(":r"));
    for (const Check& c : checks(db.dialect())) {
        // All five pieces go in through one arg() call, which fills them in a single pass, so a %
        // mark inside a check's own text is not replaced. The cast gives the bare :g in the select
        // list a type.
        data::SqlQuery insert(
            db, QStringLiteral("insert into report_ocorrencia (ro_grupo, ro_referencia, ro_tabela, "
                               "ro_matricula, ro_descricao) select cast(:g as integer), %1, %2, %3, %4 %5")
                    .arg(r, c.tabela, c.matricula, c.descricao, c.source));
        // :r can be bound for every check, even one whose source ignores it, because the
        // ro_referencia value already contains it.
        insert.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), referencia).exec();
    }

    data::SqlQuery count(db, QStringLiteral("select count(*) from report_ocorrencia where ro_grupo = :g"));
    const int findings = count.bind(QStringLiteral(":g"), grupo).scalar().toInt();
    transaction.commit();
    return findings;
}

} // namespace tarvelo::exchange
