/*
 * Searches a small hand-made group the way the inquiry window does, by group, route, connection,
 * sequence or barcode, and reads the details of one connection. A search answers with a message or
 * with sets, each standing under its parent's number, and a set is then opened into its members. A
 * barcode is checked for length, check digit and company before the search, and its reference
 * month decides whether a notice about hidden details is due.
 */
#include "core/billing/barcode.h"
#include "core/data/sql_query.h"
#include "core/reports/customer_inquiry.h"
#include "support/list_rows.h"
#include "support/test_database.h"

namespace tarvelo::reports {
namespace {

using test::rowsOf;

// Group 5, route 1, December 2026: parent 100 with children 101 and 102, and 200 alone.
class CustomerInquiryTest : public test::DatabaseTest {
protected:
    // The rows go in after the base has set up the database, and not at all when it skipped the
    // test.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Connection 200 has the highest number but the lowest sequence, so sorting by number
        // would show up as a wrong order. Parent 100 names itself as its parent, and 0 marks a
        // connection outside a set.
        for (const auto& [number, parent, sequence] : std::vector<std::tuple<int, int, int>>{
                 {100, 100, 2}, {101, 100, 3}, {102, 100, 4}, {200, 0, 1}}) {
            data::SqlQuery q(
                db(), "insert into carga (cg_grupo, cg_rota, cg_matricula, cg_matricula_pai, cg_sequencia, "
                      "cg_referencia, cg_nome) values (5, 1, :m, :p, :s, '2026-12-01 00:00:00', :n)");
            q.bind(":m", number)
                .bind(":p", parent)
                .bind(":s", sequence)
                .bind(":n", QString("CLIENTE %1").arg(number));
            q.exec();
        }
        // One debit and one credit on the same connection, so that adding them up without regard
        // to the indicator would give 40,50.
        exec("insert into servicos (sr_grupo, sr_rota, sr_matricula, sr_sequencia, sr_descricao, sr_valor, "
             "sr_ind_credito) values (5, 1, 101, 1, 'RELIGAÇÃO', 30.5, 'N'), (5, 1, 101, 2, 'CRÉDITO', 10, "
             "'S')");
        exec(
            "insert into debitos (db_grupo, db_rota, db_matricula, db_tipo, db_qtde_debitos, db_valor_total, "
            "db_data_vencimento) values (5, 1, 101, 'N', 3, 99.9, '2026-12-20 00:00:00')");
    }

    // Amount and due date are fixed; connection, month and company are what the tests vary. 0122
    // is the company the search accepts.
    QString barcode(int connection, const QDate& month, const char* company = "0122")
    {
        return billing::GerarCodigoBarras("826", company, connection, 50.0, QDate(2026, 12, 27), month).barra;
    }

    ResultadoBusca search(const BuscaCliente& busca) { return BuscarCliente(db(), busca); }
};

TEST_F(CustomerInquiryTest, TheBarcodeIsCheckedBeforeAnythingIsSearched)
{
    const billing::CodigoBarras thisMonth =
        billing::GerarCodigoBarras("826", "0122", 101, 50.0, QDate(2026, 12, 27), QDate(2026, 12, 1));
    QString badDigit = thisMonth.barra;
    // The fourth character is the general check digit. It becomes 9, or 0 if it was 9 already, so
    // the code is sure to be wrong while its length stays right.
    badDigit[3] = QLatin1Char(badDigit[3] == QLatin1Char('9') ? '0' : '9');
    // Each code fails one check and passes those before it: the bad digit has the right length,
    // and company 0999 has a valid check digit because its barcode was generated whole.
    const struct {
        QString code;
        const char* message;
    } refusals[] = {
        {thisMonth.linhaDigitavel, "Tamanho do código de barras inválido."}, // 51 characters with blanks
        {thisMonth.barra.left(40), "Tamanho do código de barras inválido."},
        {badDigit, "Código de barras inválido. Dígito verificador inconsistente."},
        {barcode(101, QDate(2026, 12, 1), "0999"), "Empresa do código de barras inválida."},
    };
    for (const auto& r : refusals) {
        const ResultadoBusca found = search({"", "", "", "", r.code});
        EXPECT_EQ(found.mensagem, QString::fromUtf8(r.message)) << r.code.toStdString();
        EXPECT_TRUE(found.conjuntos.empty());
    }

    // The typed line without its blanks reads as the barcode.
    QString typed = thisMonth.linhaDigitavel;
    typed.remove(QLatin1Char(' '));
    const ResultadoBusca byLine = search({"", "", "", "", typed});
    // The code is optional, so it has to be there before it is read below.
    ASSERT_TRUE(byLine.codigo);
    EXPECT_EQ(byLine.codigo->barra, thisMonth.barra);
    EXPECT_EQ(byLine.codigo->referencia, QDate(2026, 12, 1));
    ASSERT_EQ(byLine.conjuntos.size(), 1u);
    EXPECT_EQ(byLine.conjuntos.front().matricula, 100); // the child's set, under its parent
    EXPECT_EQ(AvisoDeReferencia(byLine.codigo, QDate(2026, 12, 1)), std::nullopt);

    // Last month's bill: found, but its details stay hidden.
    const ResultadoBusca lastMonth = search({"", "", "", "", barcode(101, QDate(2026, 11, 1))});
    ASSERT_EQ(lastMonth.conjuntos.size(), 1u);
    EXPECT_EQ(
        AvisoDeReferencia(lastMonth.codigo, QDate(2026, 12, 1)).value_or(""),
        "A referência do código de barras é diferente da referência atual.\nNáo serão apresentados os dados "
        "referentes a Histórico, Serviços, Documento, Leituras e Valores.");
}

TEST_F(CustomerInquiryTest, SetsAreFoundByGroupOrByAChildsNumber)
{
    EXPECT_EQ(search({}).mensagem, "Selecionar o grupo e/ou informar o CDC ou o código de barras.");
    EXPECT_EQ(search({"", "", "999", "", ""}).mensagem,
              "Não foram encontrados os dados para o perfil selecionado.");

    // Four connections come back as two sets, the children being folded into 100.
    const ResultadoBusca group = search({"5", "", "", "", ""});
    ASSERT_EQ(group.conjuntos.size(), 2u);
    EXPECT_EQ(group.conjuntos[0].matricula, 200); // sequence 1
    EXPECT_EQ(group.conjuntos[1].matricula, 100);
    EXPECT_EQ(group.conjuntos[1].sequencia, 2);

    // A child's number opens its parent's set, and the members then start with the parent.
    const ResultadoBusca child = search({"", "", "102", "", ""});
    ASSERT_EQ(child.conjuntos.size(), 1u);
    EXPECT_EQ(child.conjuntos.front().matricula, 100);
    const std::vector<MembroConjunto> members = MembrosDoConjunto(db(), child.conjuntos.front());
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].matricula, 100);
    EXPECT_EQ(members[0].papel, "Principal");
    EXPECT_EQ(members[1].papel, "Filho");
    EXPECT_EQ(members[2].matricula, 102);
    EXPECT_EQ(search({"5", "1", "", "4", ""}).conjuntos.front().matricula, 100); // by sequence
}

TEST_F(CustomerInquiryTest, TheDetailsTotalTheServicesAndNameTheDocuments)
{
    // The arguments are group, route and connection. The services belong to child 101, not to its
    // set.
    const DetalhesCliente d = DetalharCliente(db(), 5, 1, 101);
    const std::vector<QStringList> services = rowsOf(d.servicos);
    ASSERT_EQ(services.size(), 2u);
    // Indicator N gives a plus, a charge, and S gives a minus, a credit.
    EXPECT_EQ(services[0], (QStringList{"1", "RELIGAÇÃO", "30,50", "+"}));
    EXPECT_EQ(services[1][3], "-");
    // Debits and credits are totalled apart, not netted to 20,50.
    EXPECT_EQ(d.servicos.fechamento, "Total de débitos: 30,50   Total de créditos: 10,00");
    const std::vector<QStringList> documents = rowsOf(d.documentos);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0], (QStringList{"Notificação", "3 débito(s)", "20/12/2026", "99,90"}));
}

} // namespace
} // namespace tarvelo::reports
