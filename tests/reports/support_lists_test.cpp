/*
 * Checks the support lists from the choice in the window to the rows, text files and PDF they end
 * in. Choices are first validated into a selection, which MontarLista turns into a list whose rows
 * the tests read back through rowsOf. One fixture writes a few rows by hand for group 77, so that
 * exact cells and bytes can be compared; the other runs a demo group through its cycle and
 * compares row counts with direct queries on the same tables.
 */
#include "core/data/sql_query.h"
#include "core/reports/support_lists.h"
#include "print/list_report.h"
#include "support/demo_group.h"
#include "support/list_rows.h"
#include "support/pdf_reading.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>

namespace tarvelo::reports {
namespace {

using test::rowsOf;

QStringList captions(const FonteLista& lista)
{
    QStringList c;
    for (const ColunaLista& coluna : lista.colunas)
        c << coluna.titulo;
    return c;
}

TEST(ValidarLista, ChecksInTheWindowsOrder)
{
    // The reference is left unset here, which is what makes the measurement list in the last
    // refusal ask for it.
    const auto escolha = [](QString grupo, QString inicial, QString final, bool todas) {
        ListaEscolhida e;
        e.grupo = grupo;
        e.rotas = {inicial, final, todas};
        return e;
    };
    // A group that is not a number is refused like a missing one, even with valid routes, and the
    // interval from 4 to 2 is refused because it runs backwards.
    const struct {
        Rol rol;
        ListaEscolhida escolha;
        const char* mensagem;
    } recusas[] = {
        {Rol::ApoioAgente, escolha("", "", "", true), "Informar o grupo."},
        {Rol::OcorrenciasCampo, escolha("x", "1", "2", false), "Informar o grupo."},
        {Rol::ApoioAgente, escolha("5", "", "", false), "Selecionar a(s) rota(s)."},
        {Rol::EntregaConta, escolha("5", "4", "2", false), "Intervalo de Rotas inválido."},
        {Rol::Medicao, escolha("5", "", "", true), "Selecionar a referência."},
    };
    for (const auto& r : recusas) {
        const auto resultado = ValidarLista(r.rol, r.escolha);
        ASSERT_TRUE(std::holds_alternative<QString>(resultado)) << r.mensagem;
        EXPECT_EQ(std::get<QString>(resultado), QString::fromUtf8(r.mensagem));
    }
    // Asking for all routes overrides the typed interval: 3 to 4 becomes 0 to the highest possible
    // route.
    const auto todas = std::get<SelecaoLista>(ValidarLista(Rol::ApoioAgente, escolha("5", "3", "4", true)));
    EXPECT_EQ(todas.rotas.inicial, 0);
    EXPECT_EQ(todas.rotas.final, kUltimaRotaPossivel);
    // The measurement list needs no group: a month alone passes, and 03/2009 is stored as 1 March
    // 2009.
    ListaEscolhida mes;
    mes.referencia = "03/2009";
    EXPECT_EQ(std::get<SelecaoLista>(ValidarLista(Rol::Medicao, mes)).referencia, QDate(2009, 3, 1));
}

TEST(OcorrenciaDaOpcao, ReadsTheWindowsItems)
{
    EXPECT_EQ(OcorrenciaDaOpcao("TODOS").tipo, OcorrenciaEscolhida::Tipo::Todas);
    EXPECT_EQ(OcorrenciaDaOpcao("Exceto Leitura Normal (71)").tipo,
              OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal);
    // The code is read from after the dot. Code 0 is a choice of its own, so the type, not the
    // number, tells it from the item for all occurrences.
    const OcorrenciaEscolhida naoFaturado = OcorrenciaDaOpcao("Não Faturado · 0");
    EXPECT_EQ(naoFaturado.tipo, OcorrenciaEscolhida::Tipo::Codigo);
    EXPECT_EQ(naoFaturado.codigo, 0);
    EXPECT_EQ(OcorrenciaDaOpcao("HIDRÔMETRO QUEBRADO · 12").codigo, 12);
}

// Rows written by hand where a list's exact output matters.
class SupportListsTest : public test::DatabaseTest {
protected:
    // With no arguments the selection spans the whole route range; the delivery test narrows it to
    // show that rows outside are left out.
    SelecaoLista group77(int first = 0, int last = kUltimaRotaPossivel)
    {
        SelecaoLista s;
        s.grupo = 77;
        s.rotas = {first, last};
        return s;
    }
    // The columns not passed in are fixed: reference March 2009, meter HD1 and complement C1,
    // which the expected cells below rely on.
    void addConnection(int route, int sequence, int number, const QString& street, const QString& house,
                       const QString& name = "MARIA")
    {
        data::SqlQuery q(
            db(), "insert into carga (cg_grupo, cg_rota, cg_sequencia, cg_matricula, cg_matricula_pai, "
                  "cg_referencia, cg_endereco, cg_num_imovel, cg_nome, cg_numero_hd, cg_complemento) "
                  "values (77, :r, :s, :m, 0, '2009-03-01 00:00:00', :e, :n, :nome, 'HD1', 'C1')");
        q.bind(":r", route).bind(":s", sequence).bind(":m", number).bind(":e", street).bind(":n", house);
        q.bind(":nome", name).exec();
    }
    QString file(const char* name) { return QDir(environment().dataFolder()).filePath(name); }
};

TEST_F(SupportListsTest, AStreetTakenUpAgainIsARunOfItsOwn)
{
    exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia) values (77, 1, '2009-03-01 00:00:00')");
    addConnection(1, 1, 11, "RUA A", "10");
    addConnection(1, 2, 12, "RUA A", "12");
    addConnection(1, 3, 13, "RUA B", "5");
    addConnection(1, 4, 14, "RUA A", "14");
    addConnection(1, 5, 15, "RUA A", "16");
    addConnection(1, 6, 16, "RUA A", "18");
    // Sequences 1-2, 3 and 4-6 make three runs. Grouping by street name alone would merge the
    // first and last into one run from 10 to 18 with five connections.
    const FonteLista lista = MontarLista(db(), Rol::ApoioMonitor, group77());
    EXPECT_EQ(captions(lista), (QStringList{"Rota", "Agente", "Data de Leitura", "Endereço", "Nº Inicial",
                                            "Nº Final", "Seq. Inicial", "Seq. Final", "Lig."}));
    const std::vector<QStringList> rows = rowsOf(lista);
    ASSERT_EQ(rows.size(), 3u);
    // The first three cells, route, agent and date, are skipped; then come street, first and last
    // house number, first and last sequence, and the count of connections.
    EXPECT_EQ(rows[0].mid(3), (QStringList{"RUA A", "10", "12", "1", "2", "2"}));
    EXPECT_EQ(rows[1].mid(3), (QStringList{"RUA B", "5", "5", "3", "3", "1"}));
    EXPECT_EQ(rows[2].mid(3), (QStringList{"RUA A", "14", "18", "4", "6", "3"}));
    // Built again, the sheet replaces its rows rather than adding to them.
    MontarLista(db(), Rol::ApoioMonitor, group77());
    EXPECT_EQ(scalar("select count(*) from apoio_monitor where am_grupo = 77").toInt(), 3);
}

TEST_F(SupportListsTest, TheDeliveryFileIsTheSemicolonTextTheOfficeOpens)
{
    // Sequence 7 comes before 3 in the file because its alternative delivery is empty and sorts
    // first; route 5 lies outside the interval asked for.
    exec("insert into report_conta (rc_grupo, rc_rota, rc_sequencia, rc_matricula, rc_referencia, rc_nome, "
         "rc_endereco, rc_num_imovel, rc_complemento, rc_entrega_alternativa) values "
         "(77, 2, 7, 700, '2009-03-01 00:00:00', 'JOSÉ', 'RUA DA CONCEIÇÃO', '12', 'AP 1', ''), "
         "(77, 2, 3, 300, '2009-03-01 00:00:00', 'ANA', 'RUA B', '3', '', 'CAIXA POSTAL 9'), "
         "(77, 5, 1, 100, '2009-03-01 00:00:00', 'LUIS', 'RUA C', '1', '', '')");
    int asked = 0;
    // The path comes from a callback, and the counter shows whether it was called: once for this
    // file, not again for the empty interval below.
    const ResultadoArquivo gerado = GerarArquivoEntrega(db(), group77(1, 2), [&] {
        ++asked;
        return file("entrega.txt");
    });
    EXPECT_TRUE(gerado.gerado);
    EXPECT_EQ(gerado.mensagem, "Arquivo: " + file("entrega.txt") + "\ngerado com sucesso.");
    QFile written(file("entrega.txt"));
    // Opened without text mode, so the line endings and Latin-1 bytes are compared as written.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // By route, then the alternative delivery text, then sequence; Latin-1, CRLF.
    EXPECT_EQ(written.readAll(),
              QByteArray("Grupo;Rota;Referencia;Sequencia;CDC;Nome;Endere\xe7o;N\xfamero;Complemento;"
                         "Entrega Alternativa\r\n"
                         "77;2;03/2009;7;700;JOS\xc9;RUA DA CONCEI\xc7\xc3O;12;AP 1;\r\n"
                         "77;2;03/2009;3;300;ANA;RUA B;3;;CAIXA POSTAL 9\r\n"));

    // Routes 3 to 4 hold no rows, although group 77 has some in routes 2 and 5.
    const ResultadoArquivo vazio = GerarArquivoEntrega(db(), group77(3, 4), [&] {
        ++asked;
        return file("nada.txt");
    });
    EXPECT_FALSE(vazio.gerado);
    EXPECT_EQ(vazio.mensagem, "Não existem dados a serem gerados.");
    EXPECT_EQ(asked, 1); // no file asked for when there is nothing to write
    EXPECT_FALSE(QFile::exists(file("nada.txt")));
}

TEST_F(SupportListsTest, CadastralChangesAreLabelledAndShowTheRowBefore)
{
    addConnection(1, 1, 500, "RUA A", "7", "ANTIGO NOME");
    // Five change rows fold into two lines, one per connection. The type picks the column: 7 the
    // name, 1 the meter, 2 the house number, where 0012 loses its zeros, and 8 the last of the
    // five change columns.
    exec("insert into descarga_alteracoes (al_grupo, al_rota, al_matricula, al_tipo, al_descricao) values "
         "(77, 1, 500, 7, 'NOVO NOME'), (77, 1, 500, 2, '0012'), (77, 1, 500, 1, 'HDNOVO'), "
         "(77, 1, -3, 7, 'LIGACAO NOVA'), (77, 1, -3, 8, 'FUNDOS')");
    const std::vector<QStringList> rows = rowsOf(MontarLista(db(), Rol::AlteracoesCadastrais, group77()));
    ASSERT_EQ(rows.size(), 2u);
    // A negative connection number is labelled as an inclusion; with no row in carga its four
    // "before" cells stay empty.
    EXPECT_EQ(rows[0], (QStringList{"1", "-3", "INCLUSÃO DE REGISTRO", "LIGACAO NOVA", "", "", "", "FUNDOS",
                                    "", "", "", ""}));
    EXPECT_EQ(rows[1], (QStringList{"1", "500", "ALTERAÇÃO CADASTRAL", "NOVO NOME", "HDNOVO", "12", "", "",
                                    "ANTIGO NOME", "HD1", "7", "C1"}));
}

TEST_F(SupportListsTest, TheMeasurementSumsEachGroupAndDayOfTheMonth)
{
    exec("insert into medicao (md_grupo, md_rota, md_referencia, md_data_leitura, md_ligacoes, "
         "md_leitura_campo, "
         "md_analise, md_emitidas, md_emitidas_2_vezes, md_emitidas_2_vias, md_emitidas_aviso, "
         "md_nao_emitidas, "
         "md_alteracoes_cadastro, md_inclusao_cadastro) values "
         "(7, 1, '2009-03-01 00:00:00', '2009-03-15 00:00:00', 10, 9, 1, 8, 1, 2, 3, 1, 1, 0), "
         "(7, 2, '2009-03-01 00:00:00', '2009-03-15 00:00:00', 20, 18, 2, 16, 0, 1, 1, 2, 0, 1), "
         "(7, 3, '2009-03-01 00:00:00', '2009-03-16 00:00:00', 5, 5, 0, 5, 0, 0, 0, 0, 0, 0), "
         "(7, 1, '2009-02-01 00:00:00', '2009-02-14 00:00:00', 99, 99, 0, 99, 0, 0, 0, 0, 0, 0)");
    // Months are offered newest first, without repeating March for its three rows.
    EXPECT_EQ(ReferenciasDeMedicao(db()), (QStringList{"03/2009", "02/2009"}));
    SelecaoLista marco;
    marco.referencia = QDate(2009, 3, 1);
    const FonteLista lista = MontarLista(db(), Rol::Medicao, marco);
    EXPECT_EQ(lista.cabecalho.front().second, "03/2009");
    const std::vector<QStringList> rows = rowsOf(lista);
    ASSERT_EQ(rows.size(), 2u);
    // Routes 1 and 2 share the day and add up: 10 + 20 connections, 9 + 18 field readings, 1 + 2
    // in analysis. Route 3 was read a day later and keeps its own row, and February's 99s must not
    // enter the sums.
    EXPECT_EQ(rows[0], (QStringList{"7", "15/03/2009", "30", "27", "3", "24", "1", "3", "4", "3", "1", "1"}));
    EXPECT_EQ(rows[1], (QStringList{"7", "16/03/2009", "5", "5", "0", "5", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(SupportListsTest, CsvQuotesWhatNeedsItAndKeepsTheListsColumns)
{
    exec("insert into roteiros (rt_grupo, rt_rota, rt_referencia) values (77, 1, '2009-03-01 00:00:00')");
    addConnection(1, 1, 11, "RUA A, FUNDOS", "10", "BAR \"DO ZÉ\"");
    const FonteLista lista = MontarLista(db(), Rol::ApoioAgente, group77());
    QString erro;
    ASSERT_TRUE(EscreverCsv(lista, file("agente.csv"), &erro)) << erro.toStdString();
    QFile csv(file("agente.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on the line, so the expected texts end
    // in it.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_EQ(lines[0],
              "Rota,Agente,Data da Leitura,CDC,Endereço,Complemento,Nome do usuário,Hidrômetro,Natureza,"
              "Bloqueio,Res,Soc,Ind,Com,Púb,EA,Leitura,Ocorrência\r");
    // Street and number join into one address cell, quoted for its commas; quotes within the name
    // are doubled. The empty cells at the end keep the row at the header's 18 columns.
    EXPECT_EQ(lines[1], "1,,,11,\"RUA A, FUNDOS, 10\",C1,\"BAR \"\"DO ZÉ\"\"\",HD1,,,,,,,,,,\r");
}

// Lists of a group taken through its whole cycle.
class CycledListsTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_group = test::cycleDemoGroup(db(), environment().settings(), 4, 400);
        ASSERT_GT(m_group, 0);
    }
    SelecaoLista wholeGroup(OcorrenciaEscolhida ocorrencia = {})
    {
        SelecaoLista s;
        s.grupo = m_group;
        s.ocorrencia = ocorrencia;
        return s;
    }
    int count(const QString& sql) { return scalar(sql.arg(m_group)).toInt(); }
    int m_group = 0;
};

TEST_F(CycledListsTest, TheOccurrenceFiltersPickTheirRows)
{
    // The %1 stays in place until count fills it with the group, so conditions can be appended to
    // the text first.
    const QString base = "select count(*) from descarga where dg_grupo = %1 and dg_status >= 3 "
                         "and dg_ocorrencia is not null";
    using Tipo = OcorrenciaEscolhida::Tipo;
    const int normal = count(base + " and dg_ocorrencia = 71");
    // With no normal reading the filtered and unfiltered lists would be the same size, and the
    // next checks would prove nothing.
    ASSERT_GT(normal, 0);
    EXPECT_EQ(rowsOf(MontarLista(db(), Rol::OcorrenciasCampo, wholeGroup())).size(), size_t(count(base)));
    EXPECT_EQ(
        rowsOf(MontarLista(db(), Rol::OcorrenciasCampo, wholeGroup({Tipo::ExcetoLeituraNormal, 71}))).size(),
        size_t(count(base) - normal));
    const std::vector<QStringList> normais =
        rowsOf(MontarLista(db(), Rol::OcorrenciasCampo, wholeGroup({Tipo::Codigo, 71})));
    ASSERT_EQ(normais.size(), size_t(normal));
    EXPECT_TRUE(normais.front()[20].endsWith(" · 71")) << normais.front()[20].toStdString();

    const QStringList opcoes = OpcoesDeOcorrencia(db());
    EXPECT_EQ(opcoes.mid(0, 3), (QStringList{"TODOS", "Não Faturado · 0", "Exceto Leitura Normal (71)"}));
    // After the three fixed items the occurrences must already be in order; sorting a copy shows
    // it without naming them.
    QStringList resto = opcoes.mid(3);
    resto.sort();
    EXPECT_EQ(opcoes.mid(3), resto);
}

TEST_F(CycledListsTest, TheAgentSheetReadsBackFromItsPdfWithTheBlankColumns)
{
    SelecaoLista rotaUm = wholeGroup();
    rotaUm.rotas = {1, 1};
    const FonteLista lista = MontarLista(db(), Rol::ApoioAgente, rotaUm);
    const QString pdf = QDir(environment().dataFolder()).filePath("agente.pdf");
    QString erro;
    ASSERT_TRUE(print::writePdf(lista, pdf, &erro)) << erro.toStdString();
    // Only page 1 is read back, so what is looked for has to be printed there, the route's first
    // connection by sequence included.
    const QString text = test::pdfText(pdf, 1);
    for (const char* expected : {"Rol Apoio ao Agente Comercial", "Grupo:", "Referência:", "Leitura",
                                 "Ocorrência", "Nome do usuário", "Página: 1", "Rota: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString first =
        data::SqlQuery(db(), QString("select cg_matricula from carga where cg_grupo = %1 and cg_rota = 1 "
                                     "order by cg_sequencia, cg_matricula limit 1")
                                 .arg(m_group))
            .scalar()
            .toString();
    EXPECT_TRUE(text.contains(first));
    EXPECT_EQ(rowsOf(lista).size(),
              size_t(count("select count(*) from carga where cg_grupo = %1 and cg_rota = 1")));
}

TEST_F(CycledListsTest, EachListOffersTheRoutesItCanPrint)
{
    EXPECT_EQ(GruposDaLista(db(), Rol::ApoioAgente), std::vector<int>{m_group});
    EXPECT_EQ(RotasDaLista(db(), Rol::EntregaConta, m_group).size(), 4u);     // every route at 5 has bills
    EXPECT_TRUE(RotasDaLista(db(), Rol::ContasParaCritica, m_group).empty()); // none left at 3
    // How many routes have changes depends on the generated group, so the figure is taken from the
    // table; zero is a valid answer.
    const int withChanges =
        count("select count(distinct al_rota) from descarga_alteracoes where al_grupo = %1");
    EXPECT_EQ(RotasDaLista(db(), Rol::AlteracoesCadastrais, m_group).size(), size_t(withChanges));
}

} // namespace
} // namespace tarvelo::reports
