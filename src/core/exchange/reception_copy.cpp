/*
 * Moves one group's rows from the pentora.IDA_ tables into the local tables with set-based
 * inserts, then compares row counts on both sides. copyStatements builds the ordered list of
 * inserts, taking the three longest from helpers of their own, and CopiarGrupo binds and runs them
 * one after another. ConferirQuantidades works on what those inserts stored, so it makes sense
 * only after CopiarGrupo on the same connection. The local tables must hold no older rows of the
 * group, because both the service numbering and the count check include whatever is already there.
 */
#include "reception_copy.h"

#include "core/data/database.h"
#include "core/data/planner_statistics.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::exchange {

namespace {

// The group's pending offer row.
const QString kPendingGroup = QStringLiteral("join pentora.IDA_GRUPOS G on G.Grupo = L.grupo and "
                                             "G.Data_Processamento is null and G.Data_Retorno is null");

// Builds the insert that gives each connection L its working row, joined to the pending offer G,
// its street E and its latest history H. The reference comes from G.Referencia, so this text has
// no :r. Without a pending offer row the join selects nothing and carga stays empty for the group.
QString carga(const data::Dialect& d)
{
    // H: the connection's latest history row; a connection without it reads
    // from its meter's installation.
    const QString noHistory = QStringLiteral("H.data_leitura is null");
    // True when the meter was installed after the last reading and the connection is not marked
    // new. Last reading 10 March, installation 20 March: cg_flag_troca is 'S' and the installation
    // date is stored; otherwise the flag is 'N' and cg_data_instalacao_hd is null. Without a
    // history date the comparison is with the current time, so a past installation gives 'N'.
    const QString exchanged = QStringLiteral("(L.Data_Inst_HD > coalesce(H.data_leitura, %1) "
                                             "and coalesce(L.Ident_Ligacao_Nova, 'N') <> 'S')")
                                  .arg(d.now());
    // Bills by itself: stand-alone, a child of a set of type 2 or 9, or the
    // parent of a set of any other type. A null cdc_pai compares as false.
    const QString ownBill =
        QStringLiteral("(L.ident_consumidor = 1 or (L.ident_consumidor in (2, 9) and L.cdc <> L.cdc_pai) "
                       "or (L.ident_consumidor in (3, 4, 5, 6, 7, 8, 10) and L.cdc = L.cdc_pai))");
    // Category 8 keeps its units in one figure instead of five. With category 8 and eco_res 2,
    // eco_com null, the five columns get 0 and cg_economia_ea gets 2; with category 1 the five are
    // copied as sent, nulls included, and cg_economia_ea gets 0.
    const QString cat8 = QStringLiteral("L.categoria_imovel = 8");
    QStringList economies;
    // The order of these suffixes must match cg_economia_res to cg_economia_soc in the insert's
    // column list, with the category 8 sum appended last, since values meet columns by position
    // only.
    for (const char* c : {"res", "com", "ind", "pub", "soc"})
        economies << QStringLiteral("case when %1 then 0 else L.eco_%2 end").arg(cat8, QLatin1String(c));
    economies
        << QStringLiteral(
               "case when %1 then coalesce(L.eco_res, 0) + coalesce(L.eco_com, 0) + coalesce(L.eco_ind, 0) "
               "+ coalesce(L.eco_pub, 0) + coalesce(L.eco_soc, 0) else 0 end")
               .arg(cat8);

    // The street join is an inner one: a connection whose street code the group did not send is
    // left out, and a code sent twice doubles it. H keeps the rows of each cdc's highest
    // referencia, so two history rows for that month double the connection as well.
    // ConferirQuantidades can show either as an IDA_LIGACOES difference. Without a history date
    // the previous reading is the meter's initial one or 0, the occurrence 71, and the date the
    // installation or else 30 days before Data_Leitura: 1 May for a planned 31 May.
    return QStringLiteral(
               "insert into carga (cg_matricula, cg_matricula_pai, cg_referencia, cg_grupo, cg_setor, "
               "cg_rota, cg_sequencia, "
               "cg_endereco, cg_num_imovel, cg_complemento, cg_inscricao, cg_nome, cg_numero_hd, "
               "cg_capacidade_hidrometro, "
               "cg_leitura_ant, cg_ocorrencia_ant, cg_data_leit_ant, cg_consumo_medio, cg_consumo_anterior, "
               "cg_economia_res, cg_economia_com, cg_economia_ind, cg_economia_pub, cg_economia_soc, "
               "cg_economia_ea, "
               "cg_categoria, cg_qtde_debito_ant, cg_data_vencto, cg_mensagem1, cg_mensagem2, "
               "cg_codigo_banco, cg_agencia, "
               "cg_flag_troca, cg_leitura_inicial, cg_data_instalacao_hd, cg_cachorro, cg_natureza_ligacao, "
               "cg_bloqueado, "
               "cg_data_bloqueio, cg_qtde_registros_fraude, cg_desconto, cg_ident_consumidor, "
               "cg_ident_calculo, "
               "cg_flag_emite_conta, cg_flag_calcula_conta, cg_flag_cortar, cg_flag_calcula_imposto, "
               "cg_entrega_alternativa, cg_dias_bloqueio_tarifa_ant, cg_dias_bloqueio_tarifa_atual, "
               "cg_virtual, "
               "cg_cod_logradouro, cg_proxima_leitura) "
               "select L.cdc, coalesce(L.cdc_pai, 0), G.Referencia, L.grupo, L.setor, L.rota, L.sequencia, "
               "E.nome, L.numero_imovel, L.complemento, L.inscricao, L.nome, L.medidor, L.qtde_ponteiros, "
               "case when %1 then coalesce(L.leitura_inicial_hd, 0) else coalesce(H.leitura, 0) end, "
               "case when %1 then 71 else H.ocorrencia end, "
               "case when %1 then coalesce(L.Data_Inst_HD, %2) else H.data_leitura end, "
               "L.media, coalesce(H.consumo, 0), %3, "
               "L.categoria_imovel, coalesce(L.qtde_debitos, 0), L.data_vencimento, coalesce(L.mensagem1, "
               "''), "
               "coalesce(L.mensagem2, ''), L.banco, L.agencia, "
               "case when %4 then 'S' else 'N' end, L.leitura_inicial_hd, case when %4 then L.Data_Inst_HD "
               "end, "
               "L.cachorro, L.natureza_ligacao, L.bloqueado, "
               "case when L.bloqueado = 'L' then null else L.data_bloqueio end, "
               "coalesce(L.qtde_registros_fraude, 0), "
               "case when L.clas_imovel in (4, 64) and coalesce(L.cdc_pai, 0) = 0 then 0 else L.clas_imovel "
               "end, "
               "case when L.ident_consumidor = 3 and coalesce(L.cdc_pai, 0) = 0 then 1 else "
               "L.ident_consumidor end, "
               "L.ident_calculo, "
               "case when %5 then L.emite_conta else 'N' end, case when %5 then L.calcula_conta else 'N' "
               "end, "
               "case when L.cortar is null or L.cortar = '' then 'N' else L.cortar end, L.calcula_imposto, "
               "coalesce(L.endereco_entrega, ''), L.dias_bloqueio_tarifa_ant, L.dias_bloqueio_tarifa_atual, "
               "case when L.ident_consumidor = 1 then 'N' when L.ident_consumidor = 2 and L.cdc = L.cdc_pai "
               "then 'N' "
               "when L.ident_consumidor = 9 then 'N' when L.ident_consumidor not in (1, 2, 9) and L.cdc <> "
               "L.cdc_pai then 'N' "
               "else 'S' end, "
               "L.codigo_logradouro, G.Data_Proxima_Leitura "
               "from pentora.IDA_LIGACOES L %6 "
               "join pentora.IDA_LOGRADOUROS E on E.grupo = L.grupo and E.codigo = L.codigo_logradouro "
               "left join (select H1.* from pentora.IDA_HISTORICOS_CONSUMO H1 "
               "  join (select cdc, max(referencia) as referencia from pentora.IDA_HISTORICOS_CONSUMO where "
               "grupo = :g "
               "        group by cdc) M on M.cdc = H1.cdc and M.referencia = H1.referencia "
               "  where H1.grupo = :g) H on H.cdc = L.cdc "
               "where L.grupo = :g")
        .arg(noHistory, d.addDays(QStringLiteral("G.Data_Leitura"), QStringLiteral("-30")),
             economies.join(QStringLiteral(", ")), exchanged, ownBill, kPendingGroup);
}

// Builds the insert for second copies of bills. Its repeated columns are generated in pairs: each
// loop turn adds to `columns` and `values` together, which keeps the nth value under the nth
// column. A row whose cdc has no connection in the group is dropped by the join, which also
// supplies the route.
QString segundasVias(const data::Dialect& d)
{
    QStringList columns, values;
    for (int i = 1; i <= 6; ++i) {
        columns << QStringLiteral("sv_ref_cons_%1, sv_cons_%1").arg(i);
        // The first arg() replaces both %1 marks and the second fills %2. For i = 3 this gives
        // coalesce(S.ref_cons_3, today), coalesce(S.cons_3, 0), so a month that was not sent is
        // stored with today's date and no consumption.
        values << QStringLiteral("coalesce(S.ref_cons_%1, %2), coalesce(S.cons_%1, 0)").arg(i).arg(d.today());
    }
    for (int i = 1; i <= 9; ++i) {
        // Service columns carry two digits, so 3 becomes 03 and names sv_servico_03 and
        // S.servico_03; the month columns above use the bare number.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        columns << QStringLiteral("sv_servico_%1, sv_valor_%1").arg(n);
        values << QStringLiteral("coalesce(S.servico_%1, ''), coalesce(S.valor_%1, 0)").arg(n);
    }
    // sv_referencia takes the reference being received, while sv_referencia_seg_via keeps the
    // month of the copied bill itself. A bill without a barcode gets 44 zeros, and a missing total
    // or occurrence becomes 0.
    return QStringLiteral(
               "insert into segundas_vias (sv_matricula, sv_grupo, sv_rota, sv_referencia, "
               "sv_referencia_seg_via, "
               "sv_data_vencimento, sv_data_leitura, sv_data_leitura_anterior, sv_leitura_atual, "
               "sv_leitura_anterior, sv_dias_consumo, sv_consumo_faturado, sv_media, %1, sv_valor_total, "
               "sv_codigo_barras, sv_ocorrencia) "
               "select S.cdc, L.grupo, L.rota, %3, S.referencia, S.data_vencimento, S.data_leitura, "
               "S.data_leitura_anterior, S.leitura_atual, S.leitura_anterior, S.dias_consumo, "
               "S.consumo_faturado, S.media, %2, coalesce(S.valor_total, 0), "
               "coalesce(S.codigo_barras, '%4'), coalesce(S.ocorrencia, 0) "
               "from pentora.IDA_SEGUNDAS_VIAS S "
               "join pentora.IDA_LIGACOES L on L.grupo = S.grupo and L.cdc = S.cdc where S.grupo = :g")
        .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             d.timestampParameter(QStringLiteral(":r")), QString(44, QLatin1Char('0')));
}

// Builds the insert for the water analysis and takes only rows of the group's most recent date.
// Several rows on that date are all copied, and a group without any analysis gets none, because
// comparing with a null maximum selects nothing. Local and offered row counts may therefore differ
// here.
QString qualidadesAgua(const data::Dialect& d)
{
    QStringList columns, values;
    for (const QString& p : data::qualityParameters()) {
        // One parameter name p serves both sides: qa_p_Amostras is filled from Q.p_Amostras. A
        // name added to data::qualityParameters() therefore needs its two columns in both tables,
        // or the insert fails.
        columns << QStringLiteral("qa_%1_Amostras, qa_%1_Nao_Conformes").arg(p);
        // A count the analysis did not send: 150 samples, none out of limits.
        values << QStringLiteral("coalesce(Q.%1_Amostras, 150), coalesce(Q.%1_Nao_Conformes, 0)").arg(p);
    }
    return QStringLiteral(
               "insert into qualidades_agua (qa_grupo, qa_referencia, qa_data, qa_turbidez, qa_cloro, "
               "qa_coliformes_totais, qa_coliformes_termotolerantes, qa_ph, qa_cor, qa_fluoreto, %1) "
               "select Q.grupo, %3, Q.data, Q.turbidez, Q.cloro, Q.coliformes_totais, "
               "Q.coliformes_termotolerantes, Q.ph, Q.cor, Q.fluoreto, %2 "
               "from pentora.IDA_QUALIDADE_AGUA Q where Q.grupo = :g "
               "and Q.data = (select max(data) from pentora.IDA_QUALIDADE_AGUA where grupo = :g)")
        .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
             d.timestampParameter(QStringLiteral(":r")));
}

} // namespace

// Returns the inserts in running order; the two for servicos depend on it. Credits go in first and
// take 1, 2, ... per connection, then each service adds the number of rows already stored for its
// connection. With two credits and services 1 and 2, the services become 3 and 4. Run the other
// way round, the credits would restart at 1 and collide with the services.
std::vector<CopyStatement> copyStatements(const data::Dialect& d)
{
    // The reference as an SQL expression around :r. Statements that use it stamp their rows with
    // the bound reference; carga and roteiros read G.Referencia from the pending offer instead.
    const QString r = d.timestampParameter(QStringLiteral(":r"));
    // rank() leaves gaps after ties: debt items of January, January and February get 1, 1 and 3.
    // Tariff limits 10, 20 and 30 of one category and start date become tiers 0 to 10, 11 to 20
    // and 21 to 30. roteiros gets one row per route with its lowest and highest sequence, but the
    // due date is the earliest of the whole group. Service values are stored without sign: -12.50
    // becomes 12.50 with credit flag 'S', while 0 or more gets 'N'.
    return {
        {QStringLiteral("carga"), carga(d)},
        {QStringLiteral("debitos"),
         QStringLiteral(
             "insert into debitos (db_matricula, db_grupo, db_rota, db_referencia, db_tipo, db_qtde_debitos, "
             "db_valor_total, db_data_vencimento, db_codigo_barras) "
             "select D.cdc, L.grupo, L.rota, %1, D.tipo, D.qtde_debitos, D.valor_total, D.data_vencimento, "
             "D.codigo_barras from pentora.IDA_DEBITOS D "
             "join pentora.IDA_LIGACOES L on L.grupo = D.grupo and L.cdc = D.cdc where D.grupo = :g")
             .arg(r)},
        // Items numbered per connection in month order (equal months share a number).
        {QStringLiteral("debitos_itens"),
         QStringLiteral("insert into debitos_itens (di_matricula, di_grupo, di_referencia, "
                        "di_referencia_debito, di_valor, "
                        "di_sequencia) "
                        "select I.cdc, I.grupo, %1, I.referencia, I.valor, "
                        "rank() over (partition by I.cdc order by I.referencia) "
                        "from pentora.IDA_DEBITOS_ITENS I where I.grupo = :g")
             .arg(r)},
        {QStringLiteral("descontos"),
         QStringLiteral(
             "insert into descontos (de_grupo, de_referencia, de_codigo, de_percentual, de_limite_inicial, "
             "de_tipo_desconto) "
             "select grupo, %1, codigo, percentual, limite_inicial, indicativo_desconto "
             "from pentora.IDA_CLASSIFICACAO_IMOVEIS where grupo = :g")
             .arg(r)},
        {QStringLiteral("historico_consumo"),
         QStringLiteral(
             "insert into historico_consumo (hc_matricula, hc_grupo, hc_referencia, hc_setor_leitura, "
             "hc_consumo, "
             "hc_ocorrencia_leitura, hc_dias_consumo, hc_ref_historico, hc_leitura, hc_data_leitura, "
             "hc_leitura_real, hc_sequencia) "
             "select H.cdc, L.grupo, %1, L.setor, H.consumo, cast(H.ocorrencia as text), H.dias_consumo, "
             "H.referencia, H.leitura, H.data_leitura, H.leitura_real, "
             "rank() over (partition by H.cdc order by H.referencia) "
             "from pentora.IDA_HISTORICOS_CONSUMO H "
             "join pentora.IDA_LIGACOES L on L.grupo = H.grupo and L.cdc = H.cdc where H.grupo = :g")
             .arg(r)},
        {QStringLiteral("impostos"), QStringLiteral("insert into impostos (ip_grupo, ip_referencia, "
                                                    "ip_data_inicial, ip_ir, ip_csll, ip_pis, ip_cofins) "
                                                    "select grupo, %1, data_inicial, ir, csll, pis, cofins "
                                                    "from pentora.IDA_IMPOSTOS where grupo = :g")
                                         .arg(r)},
        {QStringLiteral("agentes"),
         QStringLiteral("insert into agentes (ag_grupo, ag_referencia, ag_codigo, ag_nome, ag_senha) "
                        "select grupo, %1, codigo, nome, senha from pentora.IDA_AGENTES where grupo = :g")
             .arg(r)},
        {QStringLiteral("mensagens"),
         QStringLiteral(
             "insert into mensagens (mg_grupo, mg_referencia, mg_data_inicial, mg_descricao1, mg_descricao2, "
             "mg_descricao3) "
             "select grupo, %1, data_inicial, mensagem1, mensagem2, mensagem3 "
             "from pentora.IDA_MENSAGENS where grupo = :g")
             .arg(r)},
        {QStringLiteral("ocorrencias"),
         QStringLiteral("insert into ocorrencias (oc_grupo, oc_referencia, oc_codigo, oc_descricao, "
                        "oc_calculo, oc_mensagem, "
                        "oc_acesso) "
                        "select grupo, %1, codigo, descricao, calculo, mensagem, acesso "
                        "from pentora.IDA_OCORRENCIAS where grupo = :g")
             .arg(r)},
        {QStringLiteral("roteiros"),
         QStringLiteral(
             "insert into roteiros (rt_grupo, rt_rota, rt_referencia, rt_data_vencto, rt_data_recepcao, "
             "rt_ordem_inicial, rt_ordem_final, rt_ind_leitura, rt_leitura_prev, rt_data_prox_leitura) "
             "select L.grupo, L.rota, G.Referencia, "
             "(select min(data_vencimento) from pentora.IDA_LIGACOES where grupo = :g), G.Data_Envio, "
             "min(L.sequencia), max(L.sequencia), %2, G.Data_Leitura, G.Data_Proxima_Leitura "
             "from pentora.IDA_LIGACOES L %1 where L.grupo = :g "
             "group by L.grupo, L.rota, G.Referencia, G.Data_Envio, G.Data_Leitura, G.Data_Proxima_Leitura")
             .arg(kPendingGroup)
             .arg(data::RouteStatus::Recebido)},
        {QStringLiteral("segundas_vias"), segundasVias(d)},
        // Credits first, numbered per connection; the connection's services
        // follow them. (Numbering credits one by one keeps two credits of one
        // connection from sharing a number.)
        {QStringLiteral("servicos"),
         QStringLiteral(
             "insert into servicos (sr_matricula, sr_grupo, sr_rota, sr_referencia, sr_sequencia, "
             "sr_descricao, "
             "sr_valor, sr_ind_credito) "
             "select C.cdc, L.grupo, L.rota, %1, row_number() over (partition by C.cdc order by C.valor), "
             "'CRÉDITO', abs(C.valor), 'S' "
             "from pentora.IDA_CREDITOS C "
             "join pentora.IDA_LIGACOES L on L.grupo = C.grupo and L.cdc = C.cdc where C.grupo = :g")
             .arg(r)},
        {QStringLiteral("servicos"),
         QStringLiteral(
             "insert into servicos (sr_matricula, sr_grupo, sr_rota, sr_referencia, sr_sequencia, "
             "sr_descricao, "
             "sr_valor, sr_ind_credito) "
             "select S.cdc, L.grupo, L.rota, %1, S.sequencia + "
             "(select count(*) from servicos X where X.sr_grupo = S.grupo and X.sr_matricula = S.cdc), "
             "S.descricao, abs(S.valor), case when S.valor >= 0 then 'N' else 'S' end "
             "from pentora.IDA_SERVICOS S "
             "join pentora.IDA_LIGACOES L on L.grupo = S.grupo and L.cdc = S.cdc where S.grupo = :g")
             .arg(r)},
        // Tiers: from 0 (the lowest) or the next lower limit + 1, up to the limit.
        {QStringLiteral("tarifas"),
         QStringLiteral(
             "insert into tarifas (tr_grupo, tr_referencia, tr_categoria, tr_data_inicial, tr_faixa_inicial, "
             "tr_faixa_final, tr_agua, tr_esgoto, tr_sequencia) "
             "select T.grupo, %1, T.categoria, T.data_vigencia, coalesce(lag(T.limite_consumo) over w + 1, "
             "0), "
             "T.limite_consumo, T.agua, T.esgoto, rank() over w "
             "from pentora.IDA_TARIFAS T where T.grupo = :g "
             "window w as (partition by T.grupo, T.categoria, T.data_vigencia order by T.limite_consumo)")
             .arg(r)},
        {QStringLiteral("qualidades_agua"), qualidadesAgua(d)},
    };
}

// Opens and commits no transaction; that is left to the caller, who would otherwise keep a
// half-filled group if a statement failed midway. `afterEach` must hold a callable, since calling
// an empty std::function throws std::bad_function_call, here after the first insert has already
// run.
void inTransaction::CopiarGrupo(data::Database& db, int grupo, const QDate& referencia,
                                const std::function<void()>& afterEach)
{
    // Collects each table once, for the statistics refresh after the loop. servicos has two
    // statements, so 15 inserts give 14 names.
    QStringList filled;
    for (const CopyStatement& statement : copyStatements(db.dialect())) {
        data::SqlQuery copy(db, statement.sql);
        copy.bind(QStringLiteral(":g"), grupo);
        // carga and roteiros have no :r, so binding it there would name a placeholder their text
        // lacks. This is a plain text search: a new placeholder that merely begins with :r would
        // match too.
        if (statement.sql.contains(QLatin1String(":r")))
            copy.bind(QStringLiteral(":r"), referencia);
        copy.exec();
        if (!filled.contains(statement.table))
            filled << statement.table;
        // Called per statement, not per table, so servicos counts twice. Adding or splitting a
        // statement changes the number of calls a caller's progress range has to allow for.
        afterEach();
    }
    // The count check and every later stage join these tables.
    data::refreshStatistics(db, filled, data::StatisticsRefresh::Always);
}

// Compares numbers of rows, not their contents; an empty result means that every pair agrees. It
// catches what the joins of the copy drop or multiply, though one lost and one doubled row in the
// same table cancel out. roteiros and reference tables such as tarifas and qualidades_agua are not
// compared.
QStringList ConferirQuantidades(data::Database& db, int grupo)
{
    // Finding name, exchange count, local count.
    static const char* const checks[][3] = {
        {"IDA_LIGACOES", "select count(*) from pentora.IDA_LIGACOES where grupo = :g",
         "select count(*) from carga where cg_grupo = :g"},
        {"IDA_HISTORICOS_CONSUMO", "select count(*) from pentora.IDA_HISTORICOS_CONSUMO where grupo = :g",
         "select count(*) from historico_consumo where hc_grupo = :g"},
        {"IDA_DEBITOS", "select count(*) from pentora.IDA_DEBITOS where grupo = :g",
         "select count(*) from debitos where db_grupo = :g"},
        {"IDA_DEBITOS_ITENS", "select count(*) from pentora.IDA_DEBITOS_ITENS where grupo = :g",
         "select count(*) from debitos_itens where di_grupo = :g"},
        {"IDA_SEGUNDAS_VIAS", "select count(*) from pentora.IDA_SEGUNDAS_VIAS where grupo = :g",
         "select count(*) from segundas_vias where sv_grupo = :g"},
        {"IDA_SERVICOS OU IDA_CREDITOS",
         "select (select count(*) from pentora.IDA_SERVICOS where grupo = :g) "
         "+ (select count(*) from pentora.IDA_CREDITOS where grupo = :g)",
         "select (select count(*) from servicos where sr_grupo = :g) + (select count(*) from creditos where "
         "cr_grupo = :g)"},
    };
    QStringList differing;
    // Each entry unpacks into its name and two queries, both taking :g. Credits are copied into
    // servicos, so services and credits are compared as one sum: 3 services and 2 credits offered
    // match 5 rows in servicos when the local creditos is empty for the group.
    for (const auto& [name, offered, received] : checks) {
        data::SqlQuery a(db, QString::fromLatin1(offered));
        data::SqlQuery b(db, QString::fromLatin1(received));
        if (a.bind(QStringLiteral(":g"), grupo).scalar().toLongLong() !=
            b.bind(QStringLiteral(":g"), grupo).scalar().toLongLong())
            differing << QString::fromLatin1(name);
    }
    return differing;
}

} // namespace tarvelo::exchange
