/*
 * Fills the exchange tables with one group's offer, ready for a reception to read. The constructor
 * only fixes the dates; build() does the inserting, through insert() directly or through
 * connection() and history(), which supply the columns the tests rarely vary. Rows refer to each
 * other by connection number, street code and occurrence code, so a changed value must be changed
 * wherever it is used. Tests spoil or extend the finished offer with updates and further insert()
 * calls.
 */
#pragma once

#include "core/data/database.h"
#include "core/data/sql_query.h"

#include <QDate>
#include <QDateTime>
#include <QVariantList>

namespace tarvelo::exchange::test {

// A small, valid offer of one group in the exchange tables, with the cases a
// reception must copy right: a connection without history, an exchanged
// meter, category 8, sets of types 2 and 3, a credit and a service, and a
// tariff with three tiers. Dates follow today so the offer stays valid.
class OfferFixture {
public:
    // The reception tests also spell this number out in SQL results and expected messages such as
    // "para Grupo 7.", so a new value must be carried over there.
    static constexpr int kGrupo = 7;

    // Keeps a reference to db, which must outlive the fixture. The reference date is the first day
    // of the current month.
    explicit OfferFixture(data::Database& db)
        : m_db(db)
        , m_today(QDate::currentDate())
        , m_referencia(m_today.year(), m_today.month(), 1)
    {
    }

    const QDate& referencia() const { return m_referencia; }
    QDate leitura() const { return m_today.addDays(2); }

    // Values are bound by position and must follow the order of the names in columns. Table and
    // column names go into the statement as plain text, since SQL cannot bind them.
    void insert(const QString& table, const QString& columns, const QVariantList& values)
    {
        // Builds one placeholder per value: three values give ":v0, :v1, :v2".
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral(":v%1").arg(i);
        data::SqlQuery q(
            m_db,
            QStringLiteral("insert into pentora.%1 (%2) values (%3)").arg(table, columns, marks.join(", ")));
        for (int i = 0; i < values.size(); ++i) {
            // Dates are unpacked so that bind receives a QDate instead of the QVariant around it;
            // a null QVariant has no QDate type and takes the other branch.
            const QVariant& v = values[i];
            if (v.metaType().id() == QMetaType::QDate)
                q.bind(QStringLiteral(":v%1").arg(i), v.toDate());
            else
                q.bind(QStringLiteral(":v%1").arg(i), v);
        }
        q.exec();
    }

    // cdc, cdc_pai, rota, sequencia, categoria, eco_res, eco_com, ident_consumidor.
    void connection(int cdc, QVariant pai, int rota, int sequencia, int categoria = 1, int res = 1,
                    int com = 0, int ident = 1)
    {
        // The values stand two to a line but run in the column order above. Some fixed ones matter
        // to other rows and tests: the initial reading 100 is what a connection without history
        // falls back on, the last value is street code 1 from build(), and the due date, 20 days
        // after the reference, lies inside the accepted range.
        insert("IDA_LIGACOES",
               "cdc, cdc_pai, grupo, setor, rota, sequencia, numero_imovel, complemento, inscricao, nome, "
               "medidor, "
               "qtde_ponteiros, leitura_inicial_hd, media, categoria_imovel, eco_res, eco_com, eco_ind, "
               "eco_pub, eco_soc, "
               "qtde_debitos, data_vencimento, banco, agencia, cachorro, natureza_ligacao, bloqueado, "
               "qtde_registros_fraude, clas_imovel, ident_consumidor, ident_calculo, emite_conta, "
               "calcula_conta, cortar, "
               "calcula_imposto, dias_bloqueio_tarifa_ant, dias_bloqueio_tarifa_atual, codigo_logradouro",
               {cdc,       pai,
                kGrupo,    3,
                rota,      sequencia,
                "12",      "",
                "0001",    QString("CLIENTE %1").arg(cdc),
                "A123",    5,
                100,       15,
                categoria, res,
                com,       0,
                0,         0,
                0,         m_referencia.addDays(20),
                0,         0,
                "N",       2,
                "L",       0,
                0,         ident,
                "N",       "S",
                "S",       "N",
                "N",       0,
                0,         1});
    }

    // Adds a reading for the month monthsBack before the reference, always with occurrence 71, a
    // consumption of 10 and 30 days.
    void history(int cdc, int monthsBack, int leitura, const QDate& data)
    {
        insert("IDA_HISTORICOS_CONSUMO",
               "cdc, grupo, referencia, leitura, leitura_real, ocorrencia, data_leitura, consumo, "
               "dias_consumo",
               {cdc, kGrupo, m_referencia.addMonths(-monthsBack), leitura, leitura, 71, data, 10, 30});
    }

    void build()
    {
        // Data_Processamento is not among the columns, so the group still counts as waiting for
        // reception. The next reading is planned 30 days after this one (32 - 2).
        insert("IDA_GRUPOS", "Grupo, Referencia, Data_Leitura, Data_Envio, Data_Proxima_Leitura",
               {kGrupo, m_referencia, leitura(), m_today, m_today.addDays(32)});
        insert("IDA_LOGRADOUROS", "grupo, codigo, nome", {kGrupo, 1, "RUA DAS FLORES"});
        // Route 1 gets six connections with sequences 10 to 51, route 2 gets two with 60 and 61. A
        // parent names itself as cdc_pai; 0 means no parent.
        connection(101, 0, 1, 10);
        connection(102, 0, 1, 20);               // no history
        connection(103, 0, 1, 30);               // exchanged meter
        connection(104, 0, 1, 40, 8, 0, 3);      // category 8
        connection(105, 105, 1, 50, 1, 1, 0, 2); // parent of a set of type 2
        connection(106, 105, 1, 51, 1, 1, 0, 2); // its child
        connection(201, 201, 2, 60, 1, 1, 0, 3); // parent of a set of type 3
        connection(202, 201, 2, 61, 1, 1, 0, 3); // its child
        // Connection 102 is left out on purpose. The others get 900 and then 950, so a test can
        // tell whether the latest reading was taken.
        for (int cdc : {101, 103, 104, 105, 106, 201, 202}) {
            history(cdc, 2, 900, m_today.addDays(-62));
            history(cdc, 1, 950, m_today.addDays(-31));
        }
        // connection() has no parameter for the installation date, so it is set afterwards. Five
        // days ago is later than the last reading, 31 days ago, which makes this an exchanged
        // meter.
        data::SqlQuery exchange(m_db,
                                "update pentora.IDA_LIGACOES set Data_Inst_HD = :d, Ident_Ligacao_Nova = 'N' "
                                "where cdc = 103");
        exchange.bind(":d", m_today.addDays(-5)).exec();

        insert("IDA_DEBITOS", "cdc, grupo, tipo, qtde_debitos, valor_total, data_vencimento, codigo_barras",
               {101, kGrupo, "N", 2, 80.0, m_today.addDays(10), "8260000000"});
        // The two items add up to the debt above: 30 + 50 = 80.
        insert("IDA_DEBITOS_ITENS", "cdc, grupo, referencia, valor",
               {101, kGrupo, m_referencia.addMonths(-2), 30.0});
        insert("IDA_DEBITOS_ITENS", "cdc, grupo, referencia, valor",
               {101, kGrupo, m_referencia.addMonths(-1), 50.0});
        insert("IDA_CLASSIFICACAO_IMOVEIS", "grupo, codigo, percentual, limite_inicial, indicativo_desconto",
               {kGrupo, 4, 50.0, 10, 1});
        insert("IDA_IMPOSTOS", "grupo, data_inicial, ir, csll, pis, cofins",
               {kGrupo, m_referencia, 1.2, 1.0, 0.65, 3.0});
        insert("IDA_AGENTES", "grupo, codigo, nome, senha", {kGrupo, 12, "JOSE DA SILVA", "1234"});
        insert("IDA_MENSAGENS", "grupo, data_inicial, mensagem1, mensagem2, mensagem3",
               {kGrupo, m_referencia, "A", "B", "C"});
        insert("IDA_OCORRENCIAS", "grupo, codigo, descricao, calculo, mensagem, acesso",
               {kGrupo, 71, "LEITURA NORMAL", "6", "N", 3});
        insert("IDA_SEGUNDAS_VIAS", "cdc, grupo, referencia, data_vencimento, valor_total",
               {101, kGrupo, m_referencia.addMonths(-1), m_today, 42.0});
        // The amount is negative here; the reception is expected to store it as 12.5.
        insert("IDA_CREDITOS", "cdc, grupo, valor", {101, kGrupo, -12.5});
        insert("IDA_SERVICOS", "cdc, grupo, sequencia, descricao, valor",
               {101, kGrupo, 1, "RELIGACAO", 25.0});
        // The limits are inserted out of order, so the tiers come out right only if the reception
        // sorts them.
        for (int limit : {20, 99999, 10})
            insert("IDA_TARIFAS", "grupo, categoria, data_vigencia, limite_consumo, agua, esgoto",
                   {kGrupo, 1, m_referencia, limit, 2.5, 2.0});
        insert("IDA_QUALIDADE_AGUA", "grupo, data, turbidez, Turbidez_Amostras",
               {kGrupo, m_today.addDays(-40), "0,5", 10});
        // The later of the two analyses has no sample count, so it tests both the choice of the
        // latest row and the filling of a missing value.
        insert("IDA_QUALIDADE_AGUA", "grupo, data, turbidez, Turbidez_Amostras",
               {kGrupo, m_today.addDays(-10), "0,7", QVariant()});
        insert("IDA_IDENT_CONSUMIDOR", "Grupo, codigo, descricao", {kGrupo, 1, "NORMAL"});
    }

private:
    data::Database& m_db;
    // Must stay declared before m_referencia: members are initialised in declaration order, and
    // m_referencia is computed from this date.
    QDate m_today;
    QDate m_referencia;
};

} // namespace tarvelo::exchange::test
