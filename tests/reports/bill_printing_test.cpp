/*
 * Emits the bills, notices, notifications and second copies of a demo group as PDF and compares
 * pages, text and scanned barcodes with the stored rows. The fixture takes the group through its
 * cycle once per test, and print() emits a selection and returns how many documents were selected,
 * printed and left out. Each emission goes to the same path, so the PDF has to be read back before
 * the next one replaces it. Expected counts come from SQL on the same tables, not from fixed
 * numbers.
 */
#include "core/app/installation_parameters.h"
#include "core/data/sql_query.h"
#include "core/reports/bill_print_rows.h"
#include "print/emission_run.h"
#include "support/demo_group.h"
#include "support/pdf_reading.h"
#include "support/test_database.h"

#include <QDir>

namespace tarvelo::print {
namespace {

// The documents of a demo group taken through its whole cycle.
class BillPrintingTest : public test::DatabaseTest {
protected:
    // The base may skip the test, but that only leaves its own SetUp, so the skip is asked for
    // here before the database is used. A group number that is not positive fails the assertion,
    // and the test body then does not run.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_group = test::cycleDemoGroup(db(), environment().settings(), 4, 400);
        ASSERT_GT(m_group, 0);
    }

    // A failed emission is recorded with its message and the result is still returned, so the
    // caller's own checks run on and show how far it got.
    ResultadoEmissao print(reports::Documento documento, const reports::SelecaoEmissao& selecao)
    {
        ResultadoEmissao resultado;
        QString erro;
        EXPECT_TRUE(EmitirDocumentosPdf(db(), documento, selecao, m_empresa, pdf(), resultado, &erro))
            << erro.toStdString();
        return resultado;
    }

    // The fields are group, route range, connection and kind of copy. An empty range and
    // connection 0 set no limit, which leaves the group as the one condition.
    reports::SelecaoEmissao wholeGroup() const { return {m_group, {}, 0, reports::TipoVia::Todas}; }
    QString pdf() { return QDir(environment().dataFolder()).filePath("documentos.pdf"); }
    // The query must hold %1, which becomes the group number.
    int count(const QString& sql) { return scalar(sql.arg(m_group)).toInt(); }

    int m_group = 0;
    // The address is also part of the letters' text, where the notices test looks for it.
    const DadosEmpresa m_empresa{QStringLiteral("ÁGUAS DE TESTE"), QStringLiteral("Rua do Teste, 1")};
};

TEST_F(BillPrintingTest, EachStoredBillIsAPageWhoseTextAndBarcodeAreTheStoredOnes)
{
    const ResultadoEmissao resultado = print(reports::Documento::Contas, wholeGroup());
    const int bills = count("select count(*) from report_conta where rc_grupo = %1");
    ASSERT_GT(bills, 0);
    EXPECT_EQ(resultado.selecionados, bills);
    EXPECT_EQ(resultado.impressos, bills) << resultado.resumo().toStdString();
    // As many pages as bills: each takes exactly one page, which the page arithmetic below depends
    // on.
    EXPECT_EQ(test::pdfPages(pdf()), bills);

    // The first page is the first bill in group, route and sequence order.
    data::SqlQuery first(db(), "select rc_matricula, rc_nome, rc_valor_total, rc_barra, rc_controle_barra "
                               "from report_conta where rc_grupo = :g and rc_barra <> '' "
                               "order by rc_rota, rc_sequencia, rc_matricula");
    first.bind(":g", m_group).exec();
    ASSERT_TRUE(first.next());
    // Bills without a barcode are skipped by the query above but still take a page, so the chosen
    // bill need not be on page 1 and its page has to be worked out.
    int page = 0;
    {
        // Counts the bills up to and including this one in route, sequence and connection order.
        // With two bills before it the count is 3, which is its page, as pages are numbered from
        // 1. The order must stay the one the emission uses.
        data::SqlQuery position(db(), "select count(*) from report_conta where rc_grupo = :g and "
                                      "(rc_rota < :r or (rc_rota = :r and (rc_sequencia < :s or "
                                      "(rc_sequencia = :s and rc_matricula <= :m))))");
        data::SqlQuery key(db(), "select rc_rota, rc_sequencia from report_conta where rc_matricula = :m");
        key.bind(":m", first.toInt(0)).exec();
        ASSERT_TRUE(key.next());
        position.bind(":g", m_group)
            .bind(":r", key.toInt(0))
            .bind(":s", key.toInt(1))
            .bind(":m", first.toInt(0));
        page = position.scalar().toInt();
    }
    const QString text = test::pdfText(pdf(), page);
    EXPECT_TRUE(text.contains(QString::number(first.toInt(0)))) << text.toStdString();
    EXPECT_TRUE(text.contains(first.toText(1))) << text.toStdString();
    EXPECT_TRUE(text.contains(first.toText(4))) << text.toStdString();
    // The stored number is compared as a Brazilian reader sees it: 1234.5 is looked for as
    // 1.234,50.
    EXPECT_TRUE(
        text.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(first.toDouble(2), 'f', 2)));
    for (const char* caption : {"DISCRIMINAÇÃO DOS LANÇAMENTOS", "TOTAL À PAGAR", "HISTÓRICO DE CONSUMO",
                                "Data Próx. Leitura", "CONTROLE DE QUALIDADE DA ÁGUA PARA CONSUMO HUMANO - ",
                                "Coliformes Termotolerantes", "0,6 a 0,8 mg/l"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
    // These words mark a second copy, so an original bill must not carry them.
    EXPECT_FALSE(text.contains("Segunda Via"));

    // Scanned from the raster a 300 dpi printer would make, the bars are the stored digits.
    EXPECT_EQ(test::scanBarcodes(pdf(), page), QStringList{"I2/5:" + first.toText(3)});
}

TEST_F(BillPrintingTest, RetainedBillsOfRoutesTwoToFourAndNoOthers)
{
    const ResultadoEmissao resultado =
        print(reports::Documento::Contas, {m_group, {2, 4}, 0, reports::TipoVia::Retidas});
    // Retained bills are stored with rc_vias 3, and both ends of the range count: routes 2, 3 and
    // 4.
    const int retained = count("select count(*) from report_conta where rc_grupo = %1 and rc_vias = 3 "
                               "and rc_rota between 2 and 4");
    // Without a retained bill in the data, the comparisons would pass on zero and prove nothing.
    ASSERT_GT(retained, 0);
    EXPECT_EQ(resultado.selecionados, retained);
    EXPECT_EQ(test::pdfPages(pdf()), retained);

    // A connection alone, whatever its group.
    const int connection = count("select min(rc_matricula) from report_conta where rc_grupo = %1");
    // Group 0 sets no group condition, so the connection number alone selects the bill.
    EXPECT_EQ(print(reports::Documento::Contas, {0, {}, connection, reports::TipoVia::Todas}).selecionados,
              1);
    EXPECT_TRUE(test::pdfText(pdf(), 1).contains(QString::number(connection)));
}

TEST_F(BillPrintingTest, NoticesAndNotificationsAreTheirOwnLetters)
{
    const ResultadoEmissao avisos = print(reports::Documento::Avisos, wholeGroup());
    // Notices and notifications share the table debitos and differ in db_tipo, A for the first and
    // N for the second.
    EXPECT_EQ(avisos.selecionados,
              count("select count(*) from debitos where db_grupo = %1 and db_tipo = 'A'"));
    EXPECT_TRUE(avisos.deixados.empty()) << avisos.resumo().toStdString();
    QString text = test::pdfText(pdf(), 1);
    for (const char* line : {"AVISO DE DÉBITO", "Prezado Usuário.", "pendente(s) até esta data:",
                             "à Rua do Teste, 1.", "do banco conveniados.", "Atenciosamente,",
                             "ÁGUAS DE TESTE", "Quantidade de débito(s) existente(s):", "Referência: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_EQ(test::scanBarcodes(pdf(), 1).size(), 1);

    // Replaces the notices in the PDF, so the text is read again below.
    const ResultadoEmissao notificacoes = print(reports::Documento::Notificacoes, wholeGroup());
    EXPECT_EQ(notificacoes.selecionados,
              count("select count(*) from debitos where db_grupo = %1 and db_tipo = 'N'"));
    text = test::pdfText(pdf(), 1);
    for (const char* line :
         {"NOTIFICAÇÃO DE DÉBITO", "no prazo de 7 (sete) dias úteis, para negociar os débitos.",
          "portaria 4, de 13/03/98, do Ministério da Justiça."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

TEST_F(BillPrintingTest, SecondCopiesWithoutABarcodeAreLeftOutAndListed)
{
    const ResultadoEmissao resultado = print(reports::Documento::SegundasVias, wholeGroup());
    EXPECT_EQ(resultado.selecionados, count("select count(*) from segundas_vias where sv_grupo = %1"));
    // The commercial system sent some copies without a barcode: the reception stored zeros.
    const int zeros = count("select count(*) from segundas_vias where sv_grupo = %1 and "
                            "sv_codigo_barras = '00000000000000000000000000000000000000000000'");
    // The zeros must be the sole reason for leaving a copy out: any other refusal would make this
    // list longer than the count.
    ASSERT_EQ(static_cast<int>(resultado.deixados.size()), zeros);
    EXPECT_EQ(resultado.impressos, resultado.selecionados - zeros);
    // The demo data may have no such copy, and front() on an empty list is undefined.
    if (zeros > 0) {
        // A barcode of zeros reads as company 0000, and this is the check that names the reason.
        EXPECT_EQ(resultado.deixados.front().motivo,
                  "código da empresa 0000 no código de barras, esperado 0122");
    }
    EXPECT_TRUE(test::pdfText(pdf(), 1).contains("Segunda Via"));
    EXPECT_FALSE(test::pdfText(pdf(), 1).contains("Data Próx. Leitura"));
}

TEST_F(BillPrintingTest, ABillWhoseBarcodeWasAlteredIsLeftOutAndTheRunGoesOn)
{
    const int bills = count("select count(*) from report_conta where rc_grupo = %1");
    const int altered =
        count("select min(rc_matricula) from report_conta where rc_grupo = %1 and rc_barra <> ''");
    // Changes the fourth digit, the general check digit, and keeps the length: 8263... becomes
    // 8269..., and a 9 becomes 0, so the new digit always differs from the old one.
    data::SqlQuery alter(db(), "update report_conta set rc_barra = substr(rc_barra, 1, 3) || "
                               "case when substr(rc_barra, 4, 1) = '9' then '0' else '9' end || "
                               "substr(rc_barra, 5) where rc_matricula = :m");
    alter.bind(":m", altered).exec();

    const ResultadoEmissao resultado = print(reports::Documento::Contas, wholeGroup());
    // One bill less is printed and the others are not held back; the page count below confirms it
    // in the file itself.
    EXPECT_EQ(resultado.impressos, bills - 1);
    ASSERT_EQ(resultado.deixados.size(), 1u);
    EXPECT_EQ(resultado.deixados.front().matricula, altered);
    EXPECT_EQ(resultado.deixados.front().motivo, "dígito verificador geral do código de barras inválido");
    EXPECT_TRUE(resultado.resumo().contains(QString::number(altered)));
    EXPECT_EQ(test::pdfPages(pdf()), bills - 1);
}

TEST_F(BillPrintingTest, AnEmptySelectionIsOneBlankPage)
{
    // No bill belongs to this group number. The emission still succeeds, and the PDF has one page
    // with no text.
    const ResultadoEmissao resultado =
        print(reports::Documento::Contas, {m_group + 100, {}, 0, reports::TipoVia::Todas});
    EXPECT_EQ(resultado.selecionados, 0);
    EXPECT_EQ(test::pdfPages(pdf()), 1);
    EXPECT_EQ(test::pdfText(pdf(), 1).trimmed(), "");
}

} // namespace
} // namespace tarvelo::print
