/*
 * Reads the office's local tables and inserts the matching rows into the movimento schema, all
 * through one database connection. writeGroup is meant to run once per group and writeRoute once
 * per route; neither deletes earlier rows, so a repeated call would insert the same keys again.
 * Use one writer for all routes of a database, because the bill, notice and street numbers are
 * counted in the object and start afresh with a new one. Rows are collected in bulk inserts, each
 * closed with finish() after the last loop that feeds it.
 */
#pragma once

// A route of the local tables written into the field-movement database as
// the on-line load leaves it: the ACQ_ rows its collector file is built from.
// Only the columns the loader tool and the collector simulator read are
// filled, with the load's own rules for them.

#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/online/movement_keys.h"

#include <QHash>
#include <QSet>

namespace tarvelo::test {

// Holds a reference to the database, which must outlive the writer. Nothing is read back from the
// movement tables, so numbers handed out by another writer are not noticed.
class MovementRouteWriter {
public:
    explicit MovementRouteWriter(data::Database& db)
        : m_db(db)
    {
    }

    // The group's codes once: agents, occurrences, its zone and water quality.
    void writeGroup(int grupo, const QDate& referencia)
    {
        data::SqlQuery agents(m_db, "select ag_codigo, ag_nome from agentes where ag_grupo = :g");
        agents.bind(":g", grupo).exec();
        data::BulkInsert agent(m_db, "movimento.ACQ_AGENTE", {"cod_agente", "nom_agente", "ind_ativo"});
        while (agents.next())
            agent.add({agents.value(0), agents.value(1), "S"});
        agent.finish();

        data::SqlQuery occurrences(
            m_db,
            "select oc_codigo, oc_descricao, oc_acesso, oc_calculo from ocorrencias where oc_grupo = :g");
        occurrences.bind(":g", grupo).exec();
        data::BulkInsert occurrence(m_db, "movimento.ACQ_OCORRENCIA",
                                    {"cod_ocorrencia", "des_ocorrencia", "ind_leitura", "ind_consumo"});
        while (occurrences.next()) {
            const int access = occurrences.toInt(2);
            const QString calculation = occurrences.toText(3).trimmed();
            // Translates the local codes. Access 1 becomes P, 2 becomes N and anything else S;
            // calculation 2 becomes 1, 7 becomes 10, 8 becomes 9 and the rest 0. An occurrence
            // with access 1 and calculation "7 " is therefore stored as P and 10, the blank having
            // been trimmed off above.
            occurrence.add({occurrences.value(0), occurrences.value(1),
                            access == 1   ? "P"
                            : access == 2 ? "N"
                                          : "S",
                            calculation == "2"   ? 1
                            : calculation == "7" ? 10
                            : calculation == "8" ? 9
                                                 : 0});
        }
        occurrence.finish();

        // The group's number doubles as its zone's number, so group 5 has zone 5. The values are
        // given by position and depend on the table's column order.
        data::SqlQuery zone(m_db, "insert into movimento.ACQ_ZONA_ABASTECIMENTO values (:g, 'ZONA')");
        zone.bind(":g", grupo).exec();
        data::SqlQuery group(m_db, "insert into movimento.ACQ_GRUPO_FATURA (seq_grupo_fatura) values (:g)");
        group.bind(":g", grupo).exec();
        // Tied to the group through the zone number inserted above, and dated with the month's
        // date as passed in.
        data::SqlQuery quality(m_db, "insert into movimento.ACQ_QUALIDADE_AGUA (dat_referencia, "
                                     "seq_zona_abastecimento, seq_parametro, des_parametro) "
                                     "values (:d, :g, 1, 'pH')");
        quality.bind(":d", referencia).bind(":g", grupo).exec();
        // Number 0 belongs to no connection; it is the message that goes to every route. It is
        // fixed, so a second writeGroup on the same database would insert it again.
        m_db.execute("insert into movimento.ACQ_MENSAGEM_MOVIMENTO (seq_mensagem_movimento, "
                     "des_mensagem_movimento) values (0, 'GENERAL')");
    }

    // One route: its schedule row, connections, taxes, history occurrences,
    // second copies and debt notices.
    void writeRoute(int grupo, int rota, const QDate& referencia, int agente = 7)
    {
        // Key and month text identify the route in all the rows below. Group 5, route 12 in March
        // 2009 gives 1005012 and "2009.03".
        const int key = online::ChaveRoteiro(grupo, rota);
        const QString month = online::CodigoReferencia(referencia);
        data::SqlQuery planned(m_db,
                               "select rt_leitura_prev from roteiros where rt_grupo = :g and rt_rota = :r");
        planned.bind(":g", grupo).bind(":r", rota).exec();
        // A route without a row in roteiros is still written, with an invalid date bound as its
        // planned reading.
        const QDateTime reading = planned.next() ? planned.toDateTime(0) : QDateTime();
        data::SqlQuery schedule(m_db,
                                "insert into movimento.ACQ_GRUPO_FATURA_CRONOGRAMA (seq_roteiro, "
                                "cod_referencia, cod_agente, dat_leitura_prevista) values (:k, :m, :a, :d)");
        schedule.bind(":k", key).bind(":m", month).bind(":a", agente).bind(":d", reading).exec();
        data::SqlQuery reference(m_db,
                                 "insert into movimento.ACQ_GRUPO_REFERENCIA (seq_roteiro, seq_grupo_fatura, "
                                 "cod_referencia) values (:k, :g, :m)");
        reference.bind(":k", key).bind(":g", grupo).bind(":m", month).exec();
        data::SqlQuery route(m_db, "insert into movimento.ACQ_ROTEIRO (seq_roteiro, seq_grupo_fatura) "
                                   "values (:k, :g)");
        route.bind(":k", key).bind(":g", grupo).exec();

        // One bulk insert for each table, open side by side, because every row of carga feeds all
        // five. No column list is given; the rows name their columns themselves.
        data::BulkInsert movement(m_db, "movimento.ACQ_MOVIMENTO");
        data::BulkInsert registration(m_db, "movimento.ACQ_MATRICULA");
        data::BulkInsert installation(m_db, "movimento.ACQ_MATRICULA_PENTORA");
        data::BulkInsert person(m_db, "movimento.ACQ_PESSOA");
        data::BulkInsert tax(m_db, "movimento.ACQ_MOVIMENTO_TAXA");
        data::SqlQuery c(m_db, R"(
select cg_matricula, cg_matricula_pai, cg_sequencia, cg_endereco, cg_numero_hd, cg_capacidade_hidrometro,
       cg_leitura_ant, cg_consumo_medio, cg_data_leit_ant, cg_data_vencto, cg_ident_consumidor,
       cg_flag_calcula_conta, cg_flag_emite_conta, cg_natureza_ligacao, cg_bloqueado, cg_nome, cg_economia_res,
       cg_economia_com, cg_economia_ind, cg_economia_pub, cg_economia_soc, cg_economia_ea
from carga where cg_grupo = :g and cg_rota = :r)");
        c.bind(":g", grupo).bind(":r", rota).exec();
        while (c.next()) {
            const int matricula = c.toInt("cg_matricula");
            const QString blockedFlag = c.toText("cg_bloqueado").trimmed();
            // Blank or L means not blocked, and any other value means blocked. The flag is trimmed
            // first so that a padded blank is not mistaken for a block.
            const bool blocked = !blockedFlag.isEmpty() && blockedFlag != "L";
            const int identity = c.toInt("cg_ident_consumidor");
            const int nature = c.toInt("cg_natureza_ligacao");
            // Nature 1 gets water only, 2 both services and 3 sewer only. A service the connection
            // has is 1, or 3 when blocked, and one it lacks is 4. An unblocked connection of
            // nature 3 thus gets water 4 and sewer 1, while a blocked one of nature 2 gets 3 for
            // both.
            const int water = nature == 1 || nature == 2 ? (blocked ? 3 : 1) : 4;
            const int sewer = nature == 2 || nature == 3 ? (blocked ? 3 : 1) : 4;
            // A missing previous reading is written as 0, not as null. The two dates go through
            // dateTimeToSql because they are handed over as plain values here.
            movement.add(
                {{"seq_matricula", matricula},
                 {"ind_situacao_movimento", "P"},
                 {"seq_roteiro", key},
                 {"cod_referencia", month},
                 {"cod_agente", agente},
                 {"cod_hidrometro", c.value("cg_numero_hd")},
                 {"val_numero_digitos", c.value("cg_capacidade_hidrometro")},
                 {"dat_vencimento", data::dateTimeToSql(c.toDateTime("cg_data_vencto"))},
                 {"val_consumo_medio", c.value("cg_consumo_medio")},
                 {"dat_leitura_anterior", data::dateTimeToSql(c.toDateTime("cg_data_leit_ant"))},
                 {"val_leitura_anterior", c.isNull("cg_leitura_ant") ? 0 : c.toInt("cg_leitura_ant")}});
            const int parent = c.toInt("cg_matricula_pai");
            // A parent of 0 means no parent and is stored as null. The owner's number is the
            // connection's own, which is also the key of the person row added below, so the two
            // always match.
            registration.add({{"seq_matricula", matricula},
                              {"seq_matricula_principal", parent == 0 ? QVariant() : QVariant(parent)},
                              {"seq_pessoa_proprietario", matricula},
                              {"seq_leitura", c.value("cg_sequencia")},
                              {"seq_logradouro", street(c.toText("cg_endereco").trimmed())}});
            // A blocked connection with consumer type 9 never issues a bill, whatever carga says;
            // all others keep their own flag.
            installation.add({{"seq_matricula", matricula},
                              {"ind_tipo_consumidor", identity},
                              {"ind_calcula_fatura", c.value("cg_flag_calcula_conta")},
                              {"ind_emite_fatura",
                               blocked && identity == 9 ? QVariant("N") : c.value("cg_flag_emite_conta")}});
            person.add({{"seq_pessoa", matricula}, {"des_nome", c.value("cg_nome")}});
            const char* units[] = {"cg_economia_res", "cg_economia_com", "cg_economia_ind",
                                   "cg_economia_pub", "cg_economia_soc", "cg_economia_ea"};
            // Runs parallel to the units above, so both lists must keep the same order and length.
            // The numbers are not consecutive: cg_economia_soc, at index 4, is category 6.
            const int categories[] = {1, 2, 3, 4, 6, 8};
            for (int i = 0; i < 6; ++i) {
                const int count = c.toInt(units[i]);
                // A category without units gets no tax rows at all, not rows with a count of zero.
                if (count <= 0)
                    continue;
                // Two rows for each category with units, 1 for water and 2 for sewer, even when
                // the connection lacks that service; the situation 4 then says so. Residential and
                // commercial units together make four rows.
                for (int taxa : {1, 2})
                    tax.add({{"seq_matricula", matricula},
                             {"seq_roteiro", key},
                             {"cod_referencia", month},
                             {"seq_taxa", taxa},
                             {"seq_categoria", categories[i]},
                             {"val_numero_economia", count},
                             {"ind_situacao", taxa == 1 ? water : sewer}});
            }
        }
        for (data::BulkInsert* rows : {&movement, &registration, &installation, &person, &tax})
            rows->finish();

        // The route is found through carga by joining on both connection and group, so history of
        // connections outside this route is left out.
        data::SqlQuery history(m_db,
                               "select hc_matricula, hc_ref_historico, hc_ocorrencia_leitura "
                               "from historico_consumo h join carga c on c.cg_matricula = h.hc_matricula "
                               "and c.cg_grupo = h.hc_grupo where c.cg_grupo = :g and c.cg_rota = :r");
        history.bind(":g", grupo).bind(":r", rota).exec();
        data::BulkInsert occurrence(m_db, "movimento.ACQ_MOVIMENTO_OCORRENCIA");
        // The month written is that of the history row, not the month being loaded, so these rows
        // carry older months under the current route's key.
        while (history.next())
            occurrence.add({{"seq_roteiro", key},
                            {"cod_referencia", online::CodigoReferencia(history.toDate(1))},
                            {"seq_matricula", history.value(0)},
                            {"cod_ocorrencia", history.value(2).toInt()}});
        occurrence.finish();

        data::SqlQuery copies(m_db, "select sv_matricula, sv_referencia_seg_via from segundas_vias "
                                    "where sv_grupo = :g and sv_rota = :r");
        copies.bind(":g", grupo).bind(":r", rota).exec();
        data::BulkInsert bill(m_db, "movimento.ACQ_FATURA");
        data::BulkInsert billTax(m_db, "movimento.ACQ_FATURA_TAXA");
        while (copies.next()) {
            // Drawn from the same counter as the notice bills further down, which keeps seq_fatura
            // unique across both kinds and across routes.
            const int number = ++m_bills;
            const QDate copy = copies.toDate(1);
            // A second copy without a valid month keeps a null month. The status PE sets these
            // bills apart from the notice bills, which carry RE.
            bill.add(
                {{"seq_fatura", number},
                 {"seq_roteiro", key},
                 {"seq_matricula", copies.value(0)},
                 {"cod_referencia", copy.isValid() ? QVariant(online::CodigoReferencia(copy)) : QVariant()},
                 {"ind_status", "PE"}});
            // Only second copies get a tax line. With three copies and three notices, as on route
            // 12, there are six bills but three lines.
            billTax.add({{"seq_fatura", number}, {"seq_taxa", 1}});
        }
        data::SqlQuery debts(m_db, "select db_matricula from debitos where db_grupo = :g and db_rota = :r");
        debts.bind(":g", grupo).bind(":r", rota).exec();
        data::BulkInsert notices(m_db, "movimento.ACQ_AVISO");
        data::BulkInsert noticeBill(m_db, "movimento.ACQ_AVISO_FATURA");
        // Each debt makes three linked rows: a bill, a notice pointing to it, and the entry that
        // lists that bill as the notice's first. The bill's month is a fixed old one, not taken
        // from the debt.
        while (debts.next()) {
            const int number = ++m_bills;
            const int notice = ++m_notices;
            bill.add({{"seq_fatura", number},
                      {"seq_roteiro", key},
                      {"seq_matricula", debts.value(0)},
                      {"cod_referencia", "1974.05"},
                      {"ind_status", "RE"}});
            notices.add({{"seq_aviso", notice}, {"seq_matricula", debts.value(0)}, {"seq_fatura", number}});
            noticeBill.add({{"seq_aviso", notice}, {"seq_aviso_fatura", 1}, {"seq_fatura", number}});
        }
        // Closed only here because bill is fed by both loops above.
        for (data::BulkInsert* rows : {&bill, &billTax, &notices, &noticeBill})
            rows->finish();
    }

private:
    // Streets are registered once, numbered in order of arrival.
    int street(const QString& name)
    {
        // A new name gets the current size plus one, so the first street is 1 and the second 2.
        // Its row is inserted at once, and later connections on that street, on this or another
        // route, reuse the number.
        if (!m_streets.contains(name)) {
            m_streets.insert(name, int(m_streets.size()) + 1);
            data::SqlQuery q(m_db, "insert into movimento.ACQ_LOGRADOURO (seq_logradouro, des_logradouro) "
                                   "values (:s, :n)");
            q.bind(":s", m_streets.value(name)).bind(":n", name).exec();
        }
        return m_streets.value(name);
    }

    data::Database& m_db;
    // Street name to number, kept across routes so that two routes sharing a street refer to one
    // row.
    QHash<QString, int> m_streets;
    // Last bill number handed out. It is raised before use, so the first bill is 1, and it is
    // never reset between routes.
    int m_bills = 0;
    int m_notices = 0;
};

} // namespace tarvelo::test
