/*
 * Paints one bill, or its second copy, as stacked blocks at fixed millimetre positions on an A4
 * page. PintarFatura sets the order: shared head and recipient block, then the readings, the
 * charges beside the consumption history, the tariff table, water quality and messages, and last
 * the payment stub. The blocks share no running y, so a block that is moved or made taller must be
 * checked against its neighbours' coordinates. The font lives in the FormPainter and carries over
 * from block to block, so a block picks its own before its first text.
 */
#include "bill_form.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
#include "core/reports/bill_print_rows.h"
#include "document_parts.h"
#include "form_painter.h"

namespace tarvelo::print {

namespace {

constexpr double kLargura = kLarguraFormulario;

// A missing value becomes empty text and prints as a blank cell; a zero still goes through the
// formatter.
QString volume(const std::optional<qint64>& v)
{
    return v ? billing::FormatarVolume(*v, app::localidadeBrasileira()) : QString();
}

// A second copy carries its month in a field of its own. The recipient block and the stub both use
// this, so the month above and below the cut line agrees.
QDate mesDaConta(const reports::FaturaImpressa& c)
{
    return c.segundaVia ? c.referenciaSegundaVia : c.referencia;
}

void leitura(FormPainter& f, const reports::FaturaImpressa& c)
{
    std::vector<std::pair<QString, QString>> campos = {
        {QStringLiteral("Data Leitura Ant."), TextoData(c.dataLeituraAnterior)},
        {QStringLiteral("Data Leitura"), TextoData(c.dataLeitura)}};
    // Second copies leave out the next reading date, which gives them five cells where a bill has
    // six.
    if (!c.segundaVia)
        campos.emplace_back(QStringLiteral("Data Próx. Leitura"), TextoData(c.proximaLeitura));
    campos.insert(campos.end(), {{QStringLiteral("Leitura Anterior"), volume(c.leituraAnterior)},
                                 {QStringLiteral("Leitura Atual"), volume(c.leituraAtual)},
                                 {QStringLiteral("Consumo"), volume(c.consumo)}});
    // The cells share the full width evenly: 190 / 6 is about 31.7 mm on a bill, 190 / 5 is 38 mm
    // on a second copy. The list must be complete before this division.
    const double largura = kLargura / static_cast<double>(campos.size());
    f.caixa(0, 48, kLargura, 13);
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const double x = i * largura;
        f.fonte(7);
        f.texto(x + 1, 48.5, largura - 2, 5, campos[i].first, Qt::AlignCenter);
        f.fonte(10, true);
        f.texto(x + 1, 54, largura - 2, 6, campos[i].second, Qt::AlignCenter);
    }
    f.fonte(9);
    QString dias = c.diasConsumo ? QString::number(*c.diasConsumo) : QString();
    // These two texts sit under the box, from 62 to 67 mm, clear of the charges box that starts at
    // 69.
    f.texto(0, 62, 30, 5, dias);
    f.texto(32, 62, 158, 5, c.ocorrencia);
}

void lancamentos(FormPainter& f, const reports::FaturaImpressa& c)
{
    f.caixa(0, 69, 122, 62);
    f.fonte(8, true);
    f.texto(2, 70, 118, 6, QStringLiteral("DISCRIMINAÇÃO DOS LANÇAMENTOS"));
    f.linha(0, 76, 122, 76);
    f.fonte(9);
    // Rows start under the rule at 76 and step 5 mm. The ninth ends at 77 + 9 * 5 = 122, just
    // above the total's rule at 123.
    double y = 77;
    for (const reports::Lancamento& l : c.lancamentos) {
        f.texto(2, y, 90, 5, l.texto);
        // A line without a value prints its text alone.
        if (l.valor)
            f.texto(92, y, 28, 5, TextoValor(*l.valor), Qt::AlignRight | Qt::AlignVCenter);
        y += 5;
    }
    f.linha(0, 123, 122, 123);
    f.fonte(9, true);
    f.texto(2, 124, 60, 6, QStringLiteral("TOTAL À PAGAR"));
    f.fonte(11, true);
    f.texto(62, 124, 58, 6, TextoValor(c.total), Qt::AlignRight | Qt::AlignVCenter);
}

void historico(FormPainter& f, const reports::FaturaImpressa& c)
{
    f.caixa(126, 69, 64, 62);
    f.fonte(8, true);
    f.texto(128, 70, 60, 6, QStringLiteral("HISTÓRICO DE CONSUMO"));
    f.linha(126, 76, 190, 76);
    f.fonte(9);
    // Same start and step as the charges, so the rows of the two boxes line up across the page.
    double y = 77;
    for (const reports::MesHistorico& h : c.historico) {
        f.texto(128, y, 20, 5, TextoMes(h.referencia));
        f.texto(150, y, 22, 5, volume(h.consumo), Qt::AlignRight | Qt::AlignVCenter);
        f.texto(176, y, 12, 5, h.ocorrencia, Qt::AlignCenter);
        y += 5;
    }
    f.linha(126, 123, 190, 123);
    f.fonte(8, true);
    f.texto(128, 124, 24, 6, QStringLiteral("MÉDIA"));
    f.fonte(10, true);
    f.texto(150, 124, 22, 6, volume(c.consumoMedio), Qt::AlignRight | Qt::AlignVCenter);
}

void quadroTarifario(FormPainter& f, const reports::FaturaImpressa& c)
{
    f.caixa(0, 134, kLargura, 44);
    const double largura = kLargura / 4;
    f.fonte(8, true);
    for (std::size_t i = 0; i < 4; ++i)
        f.texto(i * largura + 2, 135, largura - 4, 5, c.titulosQuadro[i],
                i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    f.linha(0, 140.5, kLargura, 140.5);
    f.fonte(9);
    // Seven rows end at 141 + 7 * 5 = 176, inside the box that closes at 178.
    double y = 141;
    for (const auto& linha : c.quadro) {
        for (std::size_t i = 0; i < 4; ++i)
            f.texto(i * largura + 2, y, largura - 4, 5, linha[i],
                    i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        y += 5;
    }
}

void qualidade(FormPainter& f, const reports::FaturaImpressa& c)
{
    f.caixa(0, 181, kLargura, 47);
    f.fonte(8, true);
    f.texto(2, 182, 186, 5,
            QStringLiteral("CONTROLE DE QUALIDADE DA ÁGUA PARA CONSUMO HUMANO - ") +
                (c.qualidade ? TextoMes(c.qualidade->data) : QString()));
    f.texto(2, 187, 90, 5, QStringLiteral("Parâmetros (Vide verso)"));
    f.texto(92, 187, 45, 5, QStringLiteral("MÉDIA"), Qt::AlignCenter);
    f.texto(139, 187, 49, 5, QStringLiteral("VMP"), Qt::AlignCenter);
    f.linha(0, 192.5, kLargura, 192.5);
    // Without quality data a default record is used, so the parameters and their limits still
    // print and the result cells take the record's default values.
    const reports::QualidadeImpressa q = c.qualidade.value_or(reports::QualidadeImpressa{});
    const std::pair<const char*, std::pair<QString, const char*>> linhas[] = {
        {"pH", {q.ph, "6,0 a 9,5 un.pH"}},
        {"Cor Aparente", {q.cor, "15 UH"}},
        {"Turbidez", {q.turbidez, "5,0 NTU"}},
        {"Cloro Residual Livre", {q.cloro, "0,2 a 2,0 mg/l"}},
        {"Fluoreto", {q.fluoreto, "0,6 a 0,8 mg/l"}},
        {"Coliformes Totais", {q.coliformesTotais, "AUSENTE"}},
        {"Coliformes Termotolerantes", {q.coliformesTermotolerantes, "AUSENTE"}}};
    f.fonte(8);
    // The seven rows end at 193 + 7 * 5 = 228, exactly the bottom edge of the box, so an eighth
    // parameter needs a taller box and room below it.
    double y = 193;
    for (const auto& [parametro, valores] : linhas) {
        f.texto(2, y, 90, 5, QString::fromUtf8(parametro));
        f.texto(92, y, 45, 5, valores.first, Qt::AlignCenter);
        f.texto(139, y, 49, 5, QString::fromUtf8(valores.second), Qt::AlignCenter);
        y += 5;
    }
}

// The group's messages above the stub.
void mensagens(FormPainter& f, const reports::FaturaImpressa& c)
{
    f.fonte(8);
    // Three lines reach 229 + 3 * 4 = 241, just above the dashed cut line the stub draws at 241.5.
    for (int i = 0; i < c.mensagens.size(); ++i)
        f.texto(0, 229 + i * 4, kLargura, 4, c.mensagens[i]);
    f.fonte(7);
    // These lie below the cut line. Three of them end at 242 + 3 * 3.5 = 252.5, just before the
    // stub's first text at 253.
    for (int i = 0; i < c.mensagensBarra.size(); ++i)
        f.texto(0, 242 + i * 3.5, kLargura, 3.5, c.mensagensBarra[i]);
}

} // namespace

void PintarFatura(FormPainter& form, const reports::FaturaImpressa& fatura, const DadosEmpresa& empresa)
{
    PintarCabecalho(form, empresa.nome, fatura.segundaVia ? QStringLiteral("Segunda Via") : QString(),
                    fatura.matricula);
    // The fields are filled by position, so their order must follow Destinatario. The invalid
    // QDate at the end leaves the issue date blank, because TextoData turns it into empty text.
    PintarDestinatario(form, {fatura.nome, fatura.endereco, fatura.numImovel, fatura.complemento,
                              fatura.entregaAlternativa, fatura.inscricao, fatura.numeroHd, fatura.natureza,
                              fatura.economias, mesDaConta(fatura), fatura.vencimento, QDate()});
    leitura(form, fatura);
    lancamentos(form, fatura);
    historico(form, fatura);
    quadroTarifario(form, fatura);
    qualidade(form, fatura);
    mensagens(form, fatura);
    PintarCanhoto(form, {empresa.nome, fatura.matricula, mesDaConta(fatura), fatura.vencimento, fatura.total,
                         fatura.linhaDigitavel, fatura.barra});
}

} // namespace tarvelo::print
