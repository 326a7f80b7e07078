/*
 * Prepares the database that the billing tests work on and reads results back from it. SetUp
 * installs the standard code descriptions; the other helpers then add connections, tariffs and
 * services, all for group 1 and the reference May 2007, so that rows written by different helpers
 * match. A connection always becomes a pair of rows, carga with its master data and descarga with
 * its reading, tied by matricula, reference and route. Amounts are left unset for the engine to
 * fill, and a single value of the outcome is fetched by column name.
 */
#include "billing_fixture.h"

#include "core/app/installation_data.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "standard_tariffs.h"

namespace tarvelo::billing::test {

namespace {
// An empty optional becomes a NULL that still carries an integer type, so the column stores no
// value rather than 0.
QVariant nulo(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}
} // namespace

void BillingDatabaseTest::SetUp()
{
    tarvelo::test::DatabaseTest::SetUp();
    // The base class may have skipped the test, and its return does not end this function. Without
    // the check the installation would run for a test that is already skipped.
    if (IsSkipped())
        return;
    app::InstalarDadosPadrao(db(), environment().settings());
}

void BillingDatabaseTest::inserir(const NovaLigacao& l)
{
    // The fixed values fit the defaults of NovaLigacao: a previous reading of 1000 and a current
    // one of 1015 give the default consumption of 15 m3.
    data::SqlQuery carga(
        db(),
        QStringLiteral(
            "insert into carga (cg_matricula, cg_matricula_pai, cg_referencia, cg_grupo, cg_setor, cg_rota, "
            "cg_sequencia, "
            "cg_endereco, cg_num_imovel, cg_nome, cg_numero_hd, cg_capacidade_hidrometro, cg_leitura_ant, "
            "cg_data_leit_ant, cg_consumo_medio, cg_economia_res, cg_economia_com, cg_economia_ind, "
            "cg_economia_pub, "
            "cg_economia_soc, cg_economia_ea, cg_categoria, cg_data_vencto, cg_mensagem1, cg_mensagem2, "
            "cg_codigo_banco, cg_agencia, cg_flag_troca, cg_natureza_ligacao, cg_desconto, "
            "cg_ident_consumidor, "
            "cg_flag_emite_conta, cg_flag_calcula_conta, cg_flag_calcula_imposto, cg_entrega_alternativa, "
            "cg_dias_bloqueio_tarifa_ant, cg_dias_bloqueio_tarifa_atual, cg_proxima_leitura) values "
            "(:m, :pai, :ref, 1, 3, :rota, :seq, 'RUA DAS FLORES', '120', 'CLIENTE', 'A07B123456', 4, 1000, "
            ":ant, 18, "
            ":res, :com, :ind, :pub, :soc, :ea, :cat, :venc, :msg1, 'SEGUNDA', :banco, :agencia, 'N', :nat, "
            ":desc, "
            ":ident, :emite, :calcula, :imposto, 'ENTREGA', 0, 0, :prox)"));
    // The sequence follows the matricula, so connection 11 gets 110 and connections with different
    // numbers never share a position.
    carga.bind(":m", l.matricula)
        .bind(":rota", l.rota)
        .bind(":pai", l.pai)
        .bind(":ref", kReferencia)
        .bind(":seq", l.matricula * 10);
    carga.bind(":ant", kLeituraAnterior);
    // The names must stay in the category order of Economias, because both arrays are read with
    // the same index. Economias {2, 0, 0, 0, 0, 0} therefore means two residential units. A
    // further category needs its own name here and its column in the insert.
    const char* economias[] = {":res", ":com", ":ind", ":pub", ":soc", ":ea"};
    for (int c = 0; c < kCategorias; ++c)
        carga.bind(QString::fromLatin1(economias[c]), l.economias[c]);
    carga.bind(":cat", l.categoria).bind(":venc", kVencimento).bind(":msg1", l.mensagem1);
    carga.bind(":banco", l.bancoDebito).bind(":agencia", l.agenciaDebito).bind(":nat", l.natureza);
    carga.bind(":desc", l.desconto).bind(":ident", l.ident).bind(":emite", l.emiteConta);
    carga.bind(":calcula", l.calculaConta)
        .bind(":imposto", l.calculaImposto)
        .bind(":prox", QDate(2007, 6, 20));
    carga.exec();

    data::SqlQuery descarga(
        db(),
        QStringLiteral(
            "insert into descarga (dg_grupo, dg_setor, dg_rota, dg_referencia, dg_matricula, "
            "dg_leitura_real, "
            "dg_leitura_ajustada, dg_consumo_medido, dg_consumo_medido_esg, dg_consumo_ajustado, "
            "dg_consumo_ajustado_esg, "
            "dg_consumo_rateado, dg_consumo_rateado_esg, dg_dias_consumo, dg_ocorrencia, dg_flag_calculada, "
            "dg_flag_emitida, dg_flag_faturado, dg_flag_lido, dg_data_leitura, dg_vias, dg_status) values "
            "(1, 3, :rota, :ref, :m, :leitura, :leitura2, :medido, :medido2, :ajustado, :ajustadoEsg, "
            ":rateado, :rateado2, "
            ":dias, :oc, :calculada, 'N', :faturado, :lido, :data, 0, :status)"));
    descarga.bind(":rota", l.rota)
        .bind(":ref", kReferencia)
        .bind(":m", l.matricula)
        .bind(":leitura", nulo(l.leituraReal));
    // The one reading given is stored as both the real and the adjusted reading, and the measured
    // consumption likewise serves water and sewage.
    descarga.bind(":leitura2", nulo(l.leituraReal))
        .bind(":medido", QVariant(l.medido))
        .bind(":medido2", QVariant(l.medido));
    // Only a missing sewage value takes the water figure: ajustado 40 alone stores 40 in both
    // columns, while an explicit 0 for sewage is kept.
    descarga.bind(":ajustado", QVariant(l.ajustado))
        .bind(":ajustadoEsg", QVariant(l.ajustadoEsgoto.value_or(l.ajustado)));
    descarga.bind(":rateado", QVariant(l.rateado))
        .bind(":rateado2", QVariant(l.rateado))
        .bind(":dias", l.diasConsumo);
    descarga.bind(":oc", nulo(l.ocorrencia)).bind(":calculada", l.calculada).bind(":faturado", l.faturado);
    // The time is given in UTC so that the stored moment does not depend on the machine's time
    // zone. At 10:30 it falls after a rate that starts at midnight of the same day.
    descarga.bind(":lido", l.lido)
        .bind(":data", QDateTime(kLeitura, QTime(10, 30), Qt::UTC))
        .bind(":status", l.status);
    descarga.exec();
}

// Writes a single tier, so a category's full tariff takes several calls that share the start date
// and differ in range and sequence.
void BillingDatabaseTest::tarifa(int categoria, const QDate& inicio, int sequencia, int de, int ate,
                                 double agua, double esgoto)
{
    data::SqlQuery q(
        db(), QStringLiteral("insert into tarifas (tr_grupo, tr_referencia, tr_categoria, tr_data_inicial, "
                             "tr_faixa_inicial, tr_faixa_final, tr_agua, tr_esgoto, tr_sequencia) "
                             "values (1, :ref, :cat, :inicio, :de, :ate, :agua, :esgoto, :seq)"));
    q.bind(":ref", kReferencia)
        .bind(":cat", categoria)
        .bind(":inicio", inicio)
        .bind(":de", de)
        .bind(":ate", ate);
    q.bind(":agua", agua).bind(":esgoto", esgoto).bind(":seq", sequencia).exec();
}

void BillingDatabaseTest::tarifasPadrao()
{
    // Each entry pairs a category with one tier and becomes one row.
    for (const auto& [categoria, f] : faixasPadrao())
        tarifa(categoria, f.dataInicial, f.sequencia, f.faixaInicial, f.faixaFinal, f.agua, f.esgoto);
}

// The service goes to route 1, which is also the default route of NovaLigacao.
void BillingDatabaseTest::servico(int matricula, int sequencia, const QString& descricao, double valor,
                                  const QString& credito)
{
    data::SqlQuery q(db(),
                     QStringLiteral("insert into servicos (sr_matricula, sr_grupo, sr_rota, sr_referencia, "
                                    "sr_sequencia, sr_descricao, sr_valor, sr_ind_credito) "
                                    "values (:m, 1, 1, :ref, :seq, :descricao, :valor, :credito)"));
    q.bind(":m", matricula).bind(":ref", kReferencia).bind(":seq", sequencia).bind(":descricao", descricao);
    // A default-constructed QString is stored as NULL, which lets a test leave the credit mark
    // out; an empty but non-null text would be stored as it is.
    q.bind(":valor", valor)
        .bind(":credito", credito.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(credito));
    q.exec();
}

QVariant BillingDatabaseTest::coluna(const QString& coluna, int matricula, const QString& tabela)
{
    // The key column's prefix depends on the table. Only report_conta has a case of its own, so a
    // third table would need its key added here.
    const QString chave = tabela == QLatin1String("report_conta") ? QStringLiteral("rc_matricula")
                                                                  : QStringLiteral("dg_matricula");
    // Placeholders cannot stand for table or column names, so these are put into the text and only
    // the matricula is bound. The filter uses no reference, so a test should keep one row per
    // connection in the table it reads.
    data::SqlQuery q(db(), QStringLiteral("select %1 from %2 where %3 = :m").arg(coluna, tabela, chave));
    q.bind(":m", matricula);
    return q.scalar();
}

} // namespace tarvelo::billing::test
