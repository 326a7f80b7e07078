/*
 * Fills the reference side of the field-movement schema for one group and reference date: agents,
 * reading occurrences, water quality, routes with their schedule, tariffs, messages, versions,
 * streets and services. CarregarDadosBasicos runs the steps in a fixed order, and they share one
 * Contexto holding the connection, group, reference and user. Plain copies are insert-select
 * statements, while rows that must be computed or stripped of duplicates are read with SqlQuery
 * and written through BulkInsert. It has to run before CarregarClientes, which looks up the street
 * codes registered here and copies the meter capacity corrected here.
 */
#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "movement_keys.h"
#include "movement_routines.h"
#include "online_load_steps.h"

#include <QHash>
#include <QSet>

namespace tarvelo::online::carga {

using data::SqlQuery;

// Builds the SQL expression for a route's key from two pieces of SQL text, usually column names.
// Group 12 and route 34 give 1000000 + 12000 + 34 = 1012034. Keys stay distinct while routes are
// below 1000: route 1000 of group 1 would equal route 0 of group 2. Routes, schedule and movement
// rows match only if they take their key from here.
QString chaveRoteiroSql(const QString& grupo, const QString& rota)
{
    return QStringLiteral("(1000000 + %1 * 1000 + %2)").arg(grupo, rota);
}

namespace {

// Takes the day from the database's own current date, not this program's clock, for the tariff
// window in carregarTarifas.
QDate hojeNoServidor(data::Database& db)
{
    SqlQuery q(db, QStringLiteral("select ") + db.dialect().today());
    return data::dateFromSql(q.scalar());
}

// Runs a statement with the group (:g) and the reference (:ref) bound.
void executar(const Contexto& c, const QString& sql)
{
    SqlQuery q(c.db, sql);
    q.bind(QStringLiteral(":g"), c.grupo);
    // A statement may leave :ref out, as the capacity update on `carga` does. :g is bound without
    // a check, and the statements passed here do name it.
    if (sql.contains(QLatin1String(":ref")))
        q.bind(QStringLiteral(":ref"), c.referencia);
    q.exec();
}

// The agent and occurrence tables are emptied without a group filter, so after this step they hold
// just the rows of the group being loaded.
void carregarAgentesEOcorrencias(const Contexto& c)
{
    const data::Dialect& d = c.db.dialect();
    // Widens the meter's digit count to fit the previous reading: capacity 4 with reading 12345
    // becomes 5. A null capacity stays null, because the comparison is then not true.
    // CarregarClientes copies this value into the meter and movement rows, so the update must come
    // first.
    executar(
        c, QStringLiteral("update carga set cg_capacidade_hidrometro = length(cast(cg_leitura_ant as text)) "
                          "where cg_grupo = :g and length(cast(cg_leitura_ant as text)) > "
                          "cg_capacidade_hidrometro"));
    c.db.execute(QStringLiteral("delete from movimento.ACQ_AGENTE"));
    executar(c,
             QStringLiteral("insert into movimento.ACQ_AGENTE (cod_agente, nom_agente, des_senha, ind_ativo) "
                            "select ag_codigo, ag_nome, coalesce(ag_senha, cast(ag_codigo as text)), 'S' "
                            "from agentes where ag_grupo = :g and ag_referencia = %1")
                 .arg(d.timestampParameter(QStringLiteral(":ref"))));
    c.db.execute(QStringLiteral("delete from movimento.ACQ_OCORRENCIA"));
    // A message of '0' means none; otherwise the description is used as the message, also when
    // oc_mensagem is null. Access and calculation codes are translated, with 'S' and 0 for
    // unlisted values: a row with oc_acesso 2 and oc_calculo '7' is stored with 'N' and 10.
    executar(
        c,
        QStringLiteral(
            "insert into movimento.ACQ_OCORRENCIA (cod_ocorrencia, des_ocorrencia, des_mensagem, ind_grupo, "
            "ind_leitura, ind_emite, ind_consumo, ind_ativo) "
            "select oc_codigo, oc_descricao, case when oc_mensagem = '0' then '' else oc_descricao end, "
            "'O', case oc_acesso when 1 then 'P' when 2 then 'N' else 'S' end, 'S', "
            "case oc_calculo when '2' then 1 when '7' then 10 when '8' then 9 else 0 end, 'S' "
            "from ocorrencias where oc_grupo = :g and oc_referencia = %1")
            .arg(d.timestampParameter(QStringLiteral(":ref"))));
    // The zone's key is the group number itself, so a repeated load finds it and adds nothing. The
    // water quality rows and ACQ_MATRICULA_LIGACAO name the zone by that same number.
    executar(c, QStringLiteral("insert into movimento.ACQ_ZONA_ABASTECIMENTO (seq_zona_abastecimento, "
                               "des_zona_abastecimento) select cast(:g as integer), 'Zona Abastecimento "
                               "Grupo ' || cast(:g as text) "
                               "where not exists (select 1 from movimento.ACQ_ZONA_ABASTECIMENTO "
                               "where seq_zona_abastecimento = :g)"));
}

// Turns each wide qualidades_agua row, with its own columns per parameter, into seven narrow rows,
// one per entry of `parametros`.
void carregarQualidadeAgua(const Contexto& c)
{
    struct Parametro {
        int seq;
        const char* nome;
        const char* valor;
        const char* amostras; // as qualitySampleColumns names them
        int foraPadrao;       // non-conforming count when missing
    };
    static const Parametro parametros[] = {
        {1, "pH", "qa_ph", "pH", 150},
        {2, "Cloro Residual", "qa_cloro", "cloro", 0},
        {3, "Cor Aparente", "qa_cor", "cor", 0},
        {4, "Turbidez", "qa_turbidez", "turbidez", 0},
        {5, "Fluoreto", "qa_fluoreto", "fluoreto", 0},
        {6, "Colif. Totais", "qa_coliformes_totais", "coliformes_Totais", 0},
        {7, "E. Coli", "qa_coliformes_termotolerantes", "coliformes_Termotolerantes", 0},
    };
    // There is no filter on the reference: the group's rows of every month are carried over, each
    // under its own qa_referencia.
    SqlQuery q(c.db, QStringLiteral("select * from qualidades_agua where qa_grupo = :g"));
    q.bind(QStringLiteral(":g"), c.grupo).exec();
    data::BulkInsert linhas(c.db, QStringLiteral("movimento.ACQ_QUALIDADE_AGUA"),
                            {"dat_referencia", "seq_zona_abastecimento", "seq_parametro", "des_parametro",
                             "val_previstas", "val_realizadas", "val_fora_limite", "val_media"});
    while (q.next()) {
        for (const Parametro& p : parametros) {
            // Column names are put together from the table and lowered for the lookup: "pH" gives
            // "qa_pH_Amostras", read as "qa_ph_amostras".
            const QByteArray amostras = QByteArray("qa_") + p.amostras + "_Amostras";
            const QByteArray foraLimite = QByteArray("qa_") + p.amostras + "_Nao_Conformes";
            const QVariant n = q.value(amostras.toLower().constData());
            const QVariant fora = q.value(foraLimite.toLower().constData());
            bool numero = false;
            // The mean is kept as text, maybe with a decimal comma: "7,25" is read as 7.25. Text
            // that is empty or not a number leaves `numero` false, and the mean is then stored as
            // null instead of 0.
            const double media =
                q.toText(p.valor).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
            // Only a null count becomes 150; a recorded 0 stays 0. The result is written as both
            // the planned and the performed samples.
            const int amostrasOuPadrao = n.isNull() ? 150 : n.toInt();
            // The mean is rounded to two decimals: 7.256 becomes 725.6, then 726, then 7.26.
            linhas.add({data::dateToSql(q.toDate("qa_referencia")), c.grupo, p.seq, QString::fromUtf8(p.nome),
                        amostrasOuPadrao, amostrasOuPadrao, fora.isNull() ? p.foraPadrao : fora.toInt(),
                        numero ? QVariant(std::round(media * 100) / 100) : QVariant()});
        }
    }
    linhas.finish();
}

// Writes the billing group first and then, for each `roteiros` row of the reference, the route,
// its reference and its schedule. These are plain inserts with no test for existing rows, so the
// group's earlier load must have been cleared beforehand.
void carregarRoteiros(const Contexto& c)
{
    const QString codigo = CodigoReferencia(c.referencia);
    const QString chave = chaveRoteiroSql(QStringLiteral("rt_grupo"), QStringLiteral("rt_rota"));
    // Completes a "select" that has no "from": %1 becomes the route key, and the group and
    // reference filter is appended. :cod is bound only where used, since the ACQ_ROTEIRO insert
    // has none.
    const auto porRota = [&](const QString& sql) {
        SqlQuery q(c.db, sql.arg(chave) +
                             QStringLiteral(" from roteiros where rt_grupo = :g and rt_referencia = :ref"));
        q.bind(QStringLiteral(":g"), c.grupo).bind(QStringLiteral(":ref"), c.referencia);
        if (sql.contains(QLatin1String(":cod")))
            q.bind(QStringLiteral(":cod"), codigo);
        q.exec();
    };
    executar(c, QStringLiteral("insert into movimento.ACQ_GRUPO_FATURA (seq_grupo_fatura, des_grupo_fatura, "
                               "val_periodicidade_leitura, val_periodicidade_fatura, ind_tipo_vencimento) "
                               "values (:g, cast(:g as text), 30, 30, 'D')"));
    porRota(QStringLiteral(
        "insert into movimento.ACQ_ROTEIRO (seq_roteiro, seq_grupo_fatura, ind_criterio_roteiro) "
        "select %1, rt_grupo, 'C'"));
    porRota(QStringLiteral(
        "insert into movimento.ACQ_GRUPO_REFERENCIA (seq_roteiro, seq_grupo_fatura, "
        "cod_referencia, ind_fatura, dat_base) select %1, rt_grupo, :cod, 'S', rt_leitura_prev"));
    // A new schedule starts with its seven progress flags at 'N'; agent and dates come from the
    // route.
    porRota(QStringLiteral(
        "insert into movimento.ACQ_GRUPO_FATURA_CRONOGRAMA (seq_roteiro, cod_referencia, "
        "cod_agente, dat_leitura_prevista, dat_vencimento, ind_gerado, ind_enviado, ind_obtido, "
        "ind_validado, ind_processado, ind_fatura, ind_encerrado) "
        "select %1, :cod, rt_agente, rt_leitura_prev, rt_data_vencto, "
        "'N', 'N', 'N', 'N', 'N', 'N', 'N'"));
}

// Rebuilds both tariff tables from the group's `tarifas`. Rate 1 is water and rate 2 sewage, the
// numbers CarregarMovimento uses as well.
void carregarTarifas(const Contexto& c)
{
    // Ranges go before the tariffs they point to through seq_taxa_tarifa, so none is left without
    // its tariff.
    c.db.execute(QStringLiteral("delete from movimento.ACQ_TAXA_TARIFA_FAIXA"));
    c.db.execute(QStringLiteral("delete from movimento.ACQ_TAXA_TARIFA"));
    const QDate hoje = hojeNoServidor(c.db);
    // The lower limit is one month before the reference, so the same range can come back from
    // several references. Ordering by tr_referencia descending puts the newest first, and the sets
    // below keep the first one seen. Changing this order would let an older price win.
    SqlQuery q(c.db,
               QStringLiteral("select tr_categoria, tr_data_inicial, tr_sequencia, tr_faixa_final, tr_agua, "
                              "tr_esgoto from tarifas where tr_referencia >= :desde and tr_grupo = :g "
                              "order by tr_categoria, tr_data_inicial, tr_sequencia, tr_referencia desc"));
    q.bind(QStringLiteral(":desde"), c.referencia.addMonths(-1)).bind(QStringLiteral(":g"), c.grupo).exec();

    data::BulkInsert tarifas(c.db, QStringLiteral("movimento.ACQ_TAXA_TARIFA"),
                             {"seq_categoria", "seq_taxa", "seq_taxa_tarifa", "seq_taxa_base", "dat_inicio",
                              "ind_tipo_taxa", "ind_escalonada", "ind_dias_consumo", "ind_minimo",
                              "val_valor_tarifa", "val_percentual", "ind_proporcional"});
    data::BulkInsert faixas(c.db, QStringLiteral("movimento.ACQ_TAXA_TARIFA_FAIXA"),
                            {"seq_categoria", "seq_taxa", "seq_taxa_tarifa_faixa", "seq_taxa_tarifa",
                             "val_limite_consumo", "val_valor_tarifa"});
    QSet<QPair<int, QDate>> tarifasVistas;
    QSet<QPair<QPair<int, QDate>, int>> faixasVistas;
    while (q.next()) {
        const int categoria = q.toInt(0);
        const QDate inicio = q.toDate(1);
        // The start date written as a number is the tariff's key, and ties the ranges to it:
        // 2024-03-01 gives 20240301.
        const int numeroTarifa = inicio.toString(QStringLiteral("yyyyMMdd")).toInt();
        if (!tarifasVistas.contains({categoria, inicio})) {
            tarifasVistas.insert({categoria, inicio});
            const qint64 dias = inicio.daysTo(hoje);
            // Counts calendar months and ignores the day: from 31 January to 1 February is 1.
            const int meses = (hoje.year() - inicio.year()) * 12 + hoje.month() - inicio.month();
            for (const auto& [taxa, diferenca] : {std::pair{1, dias}, std::pair{2, qint64(meses)}})
                tarifas.add({categoria, taxa, numeroTarifa, QVariant(), data::dateToSql(inicio), "C", "S",
                             "N", "S", QVariant(), QVariant(),
                             diferenca >= -4 && diferenca <= 35 ? "S" : "N"});
        }
        const int faixa = q.toInt(2);
        if (faixasVistas.contains({{categoria, inicio}, faixa}))
            continue;
        faixasVistas.insert({{categoria, inicio}, faixa});
        // A final limit of 999999 or more is written as 9999999; a limit of 30 stays 30.
        const int limite = q.toInt(3) >= 999999 ? 9999999 : q.toInt(3);
        // One source row gives two ranges with the same limit: the water price under rate 1 and
        // the sewage price under rate 2.
        faixas.add({categoria, 1, faixa, numeroTarifa, limite, q.toDouble(4)});
        faixas.add({categoria, 2, faixa, numeroTarifa, limite, q.toDouble(5)});
    }
    tarifas.finish();
    faixas.finish();
}

// Cuts or pads the text to exactly `largura` characters, so that joined pieces start at fixed
// positions. Three general lines of 62 make 186 characters, and the second starts at position 62
// even when the first is short.
QString brancos(const QString& texto, int largura)
{
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Writes general messages, with no customer and sequence 0, and individual ones taken from
// `carga`.
void carregarMensagens(const Contexto& c)
{
    // Messages are valid for 100 days either side of the reference: for 2024-06-01, from
    // 2024-02-22 to 2024-09-09.
    const QVariant inicio = data::dateToSql(c.referencia.addDays(-100));
    const QVariant fim = data::dateToSql(c.referencia.addDays(100));
    data::BulkInsert mensagens(c.db, QStringLiteral("movimento.ACQ_MENSAGEM_MOVIMENTO"),
                               {"seq_matricula", "seq_mensagem_movimento", "seq_grupo_fatura",
                                "seq_tipo_documento", "des_mensagem_movimento", "dat_inicio", "dat_final"});
    // General messages are stored without a group, so this removes those of whichever group was
    // loaded before; otherwise they would pile up beside the new ones.
    c.db.execute(
        QStringLiteral("delete from movimento.ACQ_MENSAGEM_MOVIMENTO where seq_mensagem_movimento = 0"));
    SqlQuery gerais(c.db, QStringLiteral("select mg_descricao1, mg_descricao2, mg_descricao3 from mensagens "
                                         "where mg_grupo = :g"));
    gerais.bind(QStringLiteral(":g"), c.grupo).exec();
    while (gerais.next())
        mensagens.add(
            {QVariant(), 0, QVariant(), 1,
             brancos(gerais.toText(0), 62) + brancos(gerais.toText(1), 62) + brancos(gerais.toText(2), 62),
             inicio, fim});

    SqlQuery individuais(
        c.db, QStringLiteral("select cg_matricula, cg_grupo, cg_mensagem1, cg_mensagem2 from carga "
                             "where cg_grupo = :g and cg_referencia = :ref and "
                             "(trim(coalesce(cg_mensagem1, '')) <> '' or "
                             "trim(coalesce(cg_mensagem2, '')) <> '')"));
    individuais.bind(QStringLiteral(":g"), c.grupo).bind(QStringLiteral(":ref"), c.referencia).exec();
    while (individuais.next()) {
        const QString primeira = individuais.toText(2);
        // A lone second message moves to the start. With both present the first fills 62
        // characters, which leaves 138 for the second under the cut at 200.
        const QString texto =
            primeira.isEmpty() ? individuais.toText(3) : brancos(primeira, 62) + individuais.toText(3);
        mensagens.add({individuais.toInt(0), individuais.toInt(0), individuais.toInt(1), 1, texto.left(200),
                       inicio, fim});
    }
    mensagens.finish();
}

// Publishes the minimum version, stamps it on the group's routes and adds a history row per route.
// Nothing is deleted from historico_carga, so repeated loads of a reference each leave their own
// rows.
void carregarVersaoEHistorico(const Contexto& c)
{
    // This is SQL text, not a value: it is pasted into the three statements below, which therefore
    // follow the same rule for the version.
    const QString versao = QStringLiteral("(select max(sv_versao_tarvelo) from sysversao)");
    c.db.execute(QStringLiteral("delete from movimento.TRV_PARAMETRO where des_nome = 'versao_minima'"));
    c.db.execute(QStringLiteral("insert into movimento.TRV_PARAMETRO (des_nome, des_valor) "
                                "select 'versao_minima', %1")
                     .arg(versao));
    executar(c, QStringLiteral("update roteiros set rt_versao_tarvelo = %1 where rt_grupo = :g "
                               "and rt_referencia = :ref")
                    .arg(versao));
    SqlQuery historico(
        c.db, QStringLiteral("insert into historico_carga (hc_grupo, hc_rota, hc_referencia, "
                             "hc_versao_tarvelo, hc_versao_sistema, hc_data_atualiz, hc_nome_atualiz) "
                             "select rt_grupo, rt_rota, rt_referencia, %1, "
                             "(select max(sv_versao) from sysversao), %2, :usuario from roteiros "
                             "where rt_grupo = :g and rt_referencia = :ref")
                  .arg(versao, c.db.dialect().now()));
    historico.bind(QStringLiteral(":g"), c.grupo)
        .bind(QStringLiteral(":ref"), c.referencia)
        .bind(QStringLiteral(":usuario"), c.usuario)
        .exec();
}

// New streets and services take the next codes in the order of their names,
// so the same group gets the same codes whatever plan the database picks.
void registrarLogradourosEServicos(const Contexto& c)
{
    // The "is not null" filter inside the subquery matters: a single null in a "not in" list keeps
    // the test from ever being true, and no new street would be found.
    SqlQuery ruas(c.db,
                  QStringLiteral("select distinct trim(cg_endereco) from carga where cg_grupo = :g "
                                 "and trim(coalesce(cg_endereco, '')) <> '' and trim(cg_endereco) not in "
                                 "(select des_logradouro from movimento.ACQ_LOGRADOURO "
                                 "where des_logradouro is not null) order by 1"));
    ruas.bind(QStringLiteral(":g"), c.grupo).exec();
    // The names are gathered before the routine is called, so the query reading ACQ_LOGRADOURO has
    // run to its end before new streets are registered.
    QStringList novas;
    while (ruas.next())
        novas << ruas.toText(0);
    for (const QString& rua : novas)
        sp_atualiza_logradouro(c.db, rua);

    // Unlike the streets, services are not filtered by group or by what is already registered, so
    // known names are passed on again at each load.
    SqlQuery servicos(c.db, QStringLiteral("select distinct trim(sr_descricao) from servicos "
                                           "where trim(coalesce(sr_descricao, '')) <> '' order by 1"));
    servicos.exec();
    QStringList descricoes;
    while (servicos.next())
        descricoes << servicos.toText(0);
    for (const QString& servico : descricoes)
        sp_atualiza_servico(c.db, servico);
}

} // namespace

// The order matters: the first step creates the supply zone that the water quality rows name. The
// steps here start no transaction, leaving that to the caller.
void CarregarDadosBasicos(const Contexto& c)
{
    carregarAgentesEOcorrencias(c);
    carregarQualidadeAgua(c);
    carregarRoteiros(c);
    carregarTarifas(c);
    carregarMensagens(c);
    carregarVersaoEHistorico(c);
    registrarLogradourosEServicos(c);
}

} // namespace tarvelo::online::carga
