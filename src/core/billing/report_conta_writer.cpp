/*
 * Flattens a connection and its computed bill into one wide row of report_conta and hands it to a
 * bulk insert. The column list is built once, in the constructor, and inserir pushes values by
 * position, so the two sequences must keep the same order and length. A row is finished at once
 * unless juntar() was called; then rows gather until gravarJuntas() writes them.
 */
#include "report_conta_writer.h"

#include "core/data/sql_date.h"
#include "sql_values.h"

#include <QStringList>

#include <exception>
#include <vector>

namespace tarvelo::billing {

namespace {

QVariant inteiro(const std::optional<qint64>& v)
{
    return valorSql(v);
}

QVariant real(const std::optional<double>& v)
{
    return valorSql(v);
}

QVariant texto(const QString& v)
{
    // Qt's SQL layer binds a null QString as NULL, so a non-null text is substituted to keep these
    // columns from becoming NULL.
    return v.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(v);
}

// Null when missing or read as null.
QVariant textoOuNulo(const std::optional<QString>& v)
{
    // The null still carries the string type instead of being an untyped QVariant.
    return v && !v->isNull() ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
}

// "prefix1, prefix2, ..., prefixN".
QStringList numeradas(const QString& prefixo, int quantidade)
{
    QStringList colunas;
    for (int i = 1; i <= quantidade; ++i)
        colunas << prefixo + QString::number(i);
    return colunas;
}

// A column added, removed or moved here needs the same change in inserir, because values are
// matched to names by position alone.
QStringList colunas()
{
    QStringList c = {"rc_grupo",
                     "rc_setor",
                     "rc_rota",
                     "rc_sequencia",
                     "rc_matricula",
                     "rc_referencia",
                     "rc_nome",
                     "rc_endereco",
                     "rc_num_imovel",
                     "rc_complemento",
                     "rc_entrega_alternativa",
                     "rc_inscricao",
                     "rc_numero_hd",
                     "rc_data_vencto",
                     "rc_economia_res",
                     "rc_economia_com",
                     "rc_economia_ind",
                     "rc_economia_pub",
                     "rc_economia_soc",
                     "rc_economia_ea",
                     "rc_desc_natureza_ligacao",
                     "rc_consumo_medio",
                     "rc_data_leit_ant",
                     "rc_leitura_ant",
                     "rc_data_leitura",
                     "rc_leitura_ajustada",
                     "rc_proxima_leitura",
                     "rc_consumo",
                     "rc_dias_consumo",
                     "rc_desc_ocorrencia"};
    // Repeated fields are grouped by field, not by line: rc_servico1 to the last, then rc_valor1
    // to the last. The history follows the same pattern, which is why inserir walks the same
    // arrays several times.
    c << numeradas("rc_servico", kLinhasConta) << numeradas("rc_valor", kLinhasConta)
      << QStringList{"rc_valor_total", "rc_barra", "rc_controle_barra"} << numeradas("rc_mensagem_barra", 3)
      << numeradas("rc_hist_ref_", kMesesHistorico) << numeradas("rc_hist_cons_", kMesesHistorico)
      << numeradas("rc_hist_ocor_", kMesesHistorico);
    // The tariff table goes column by column, each title before its rows: rc_tarif_faixa_titulo,
    // rc_tarif_faixa_1, rc_tarif_faixa_2 and so on.
    for (const char* coluna : {"faixa", "cons", "tarifa", "valor"})
        c << QStringLiteral("rc_tarif_%1_titulo").arg(QLatin1String(coluna))
          << numeradas(QStringLiteral("rc_tarif_%1_").arg(QLatin1String(coluna)), kLinhasQuadro);
    c << QStringList{"rc_qa_data",
                     "rc_qa_turbidez",
                     "rc_qa_cloro",
                     "rc_qa_coliformes_totais",
                     "rc_qa_coliformes_termotolerantes",
                     "rc_qa_ph",
                     "rc_qa_cor",
                     "rc_qa_fluoreto"}
      << numeradas("rc_mensagem", 3) << QStringLiteral("rc_vias");
    return c;
}

} // namespace

ReportContaWriter::ReportContaWriter(data::Database& db)
    : m_linhas(db, QStringLiteral("report_conta"), colunas())
{
}

ReportContaWriter::~ReportContaWriter()
{
    // Once juntar() is called, gravarJuntas() must follow, even if no row was added. Destruction
    // while an exception unwinds is exempt, since the rows are then abandoned on purpose. The
    // check exists only where Qt assertions are enabled.
    Q_ASSERT_X(!m_juntando || std::uncaught_exceptions() > 0, "ReportContaWriter",
               "bill documents kept and never written");
}

void ReportContaWriter::gravarJuntas()
{
    // The flag is cleared only after finish() returns, so if it throws the rows still count as
    // unwritten.
    m_linhas.finish();
    m_juntando = false;
}

void ReportContaWriter::inserir(const Ligacao& l, const DadosConta& d)
{
    std::vector<QVariant> v = {l.grupo,
                               inteiro(l.setor),
                               l.rota,
                               inteiro(l.sequencia),
                               l.matricula,
                               data::dateToSql(l.referencia),
                               texto(l.nome),
                               texto(l.endereco),
                               texto(l.numImovel),
                               texto(l.complemento),
                               texto(d.entregaAlternativa),
                               texto(l.inscricao),
                               texto(l.numeroHidrometro),
                               data::dateToSql(l.dataVencimento)};
    // The categories must come in the order of the rc_economia_ columns: res, com, ind, pub, soc,
    // ea.
    for (int e : l.economias)
        v.push_back(e);
    v.insert(v.end(),
             {texto(d.descNatureza), inteiro(l.consumoMedio), data::dateToSql(l.dataLeituraAnterior),
              inteiro(l.leituraAnterior), data::dateTimeToSql(l.dataLeitura), inteiro(l.leituraAjustada),
              data::dateToSql(l.proximaLeitura), d.consumo, inteiro(l.diasConsumo), texto(d.descOcorrencia)});
    for (const LinhaConta& linha : d.linhas)
        v.push_back(texto(linha.texto));
    // Only a positive amount is stored; a line with 0 or a negative amount keeps its text but gets
    // a null value.
    for (const LinhaConta& linha : d.linhas)
        v.push_back(real(linha.valor > 0 ? std::optional<double>(linha.valor) : std::nullopt));
    v.insert(v.end(), {d.valorTotal, texto(d.codigo.barra), texto(d.codigo.linhaDigitavel)});
    // The column list reserves exactly three places for these texts, so the array must hold three.
    for (const QString& m : d.mensagensBarra)
        v.push_back(texto(m));
    // A month without history still pushes a value in each of the three passes; skipping it would
    // shift every later column.
    for (const auto& h : d.historico)
        v.push_back(h ? data::dateToSql(h->referencia) : data::dateToSql(QDate()));
    for (const auto& h : d.historico)
        v.push_back(inteiro(h ? h->consumo : std::nullopt));
    // Unlike the descriptive texts, a missing occurrence stays null.
    for (const auto& h : d.historico)
        v.push_back(textoOuNulo(h ? std::optional<QString>(h->ocorrencia) : std::nullopt));

    const QuadroTarifario& q = d.quadro;
    v.push_back(texto(q.titulos[0]));
    for (const LinhaQuadro& linha : q.linhas)
        v.push_back(texto(linha.faixa));
    v.push_back(texto(q.titulos[1]));
    for (const LinhaQuadro& linha : q.linhas)
        v.push_back(texto(linha.consumo));
    v.push_back(texto(q.titulos[2]));
    // A row without range text is an unused one, so its tariff and amount go in as null even if
    // they hold numbers.
    for (const LinhaQuadro& linha : q.linhas)
        v.push_back(real(linha.faixa.isEmpty() ? std::nullopt : linha.tarifa));
    v.push_back(texto(q.titulos[3]));
    for (const LinhaQuadro& linha : q.linhas)
        v.push_back(real(linha.faixa.isEmpty() ? std::nullopt : linha.valor));

    const std::optional<QualidadeAgua>& qa = d.qualidade;
    // Without a water quality record the eight rc_qa_ columns are still filled, with an invalid
    // date and seven nulls.
    v.push_back(data::dateToSql(qa ? qa->data : QDate()));
    // The member pointers are listed in the order of the rc_qa_ columns, so one loop can read each
    // field in turn.
    for (const QString QualidadeAgua::*campo :
         {&QualidadeAgua::turbidez, &QualidadeAgua::cloro, &QualidadeAgua::coliformesTotais,
          &QualidadeAgua::coliformesTermotolerantes, &QualidadeAgua::ph, &QualidadeAgua::cor,
          &QualidadeAgua::fluoreto})
        v.push_back(textoOuNulo(qa ? std::optional<QString>((*qa).*campo) : std::nullopt));
    for (const QString& m : d.mensagens)
        v.push_back(texto(m));
    v.push_back(inteiro(l.vias));

    // Outside a juntar() run the row is finished before returning; within one it waits in m_linhas
    // for gravarJuntas().
    m_linhas.add(std::move(v));
    if (!m_juntando)
        m_linhas.finish();
}

} // namespace tarvelo::billing
