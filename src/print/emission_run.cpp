/*
 * Runs a print job: takes the selected documents one by one and either paints each on its own page
 * or records why it was left out. EmitirDocumentos picks the reader and the painting function by
 * document type, and both routes pass through Emissao::imprimir, which checks the barcode, starts
 * pages and counts. Page layout and resolution must be set on the device before the run, because
 * FormPainter opens its painter and fixes its scale when it is built.
 */
#include "emission_run.h"

#include "bill_form.h"
#include "core/app/installation_parameters.h"
#include "core/billing/barcode.h"
#include "core/reports/bill_print_rows.h"
#include "debt_letter_form.h"
#include "form_painter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

namespace tarvelo::print {

namespace {

// One page per document after the first, the barcode checked before it is drawn.
class Emissao {
public:
    // Keeps references to the form and the result, so both must outlive this object.
    Emissao(FormPainter& form, QString empresa, ResultadoEmissao& resultado)
        : m_form(form)
        , m_empresa(std::move(empresa))
        , m_resultado(resultado)
    {
    }

    // Serves bills and letters alike: Documento must offer barra, total, grupo, rota and
    // matricula, and pintar does the drawing.
    template <typename Documento, typename Pintar>
    void imprimir(const Documento& d, const QString& linhaDigitavel, Pintar pintar)
    {
        // A bill of no value has nothing to collect, so no barcode: it prints as it is.
        const bool semCobranca = d.barra.isEmpty() && qRound64(d.total * 100) == 0;
        // The total was rounded to cents, so 0.004 counts as nothing to collect and 0.01 does not.
        // An empty barcode with an amount due still goes to the check.
        const auto problema =
            semCobranca ? std::nullopt : billing::ProblemaCodigoBarras(d.barra, linhaDigitavel, m_empresa);
        if (problema) {
            m_resultado.deixados.push_back({d.grupo, d.rota, d.matricula, *problema});
            return;
        }
        // The device starts with a page ready, and only printed documents advance it: if the
        // second of three is left out, the job has two pages and no blank one between them.
        if (m_resultado.impressos > 0)
            m_form.novaPagina();
        pintar(d);
        ++m_resultado.impressos;
    }

private:
    FormPainter& m_form;
    QString m_empresa;
    ResultadoEmissao& m_resultado;
};

} // namespace

QString ResultadoEmissao::resumo() const
{
    QString texto =
        QStringLiteral("%1 documento(s) selecionado(s), %2 impresso(s).").arg(selecionados).arg(impressos);
    if (!deixados.empty()) {
        texto += QStringLiteral("\nDeixado(s) de fora por código de barras inválido:");
        // motivo is filled in last, so a percent sequence inside it is not taken for a
        // placeholder.
        for (const DocumentoDeixado& d : deixados)
            texto += QStringLiteral("\nGrupo %1, rota %2, CDC %3: %4")
                         .arg(d.grupo)
                         .arg(d.rota)
                         .arg(d.matricula)
                         .arg(d.motivo);
    }
    return texto;
}

// Must run before a painter opens on the device. The margins leave 190 by 277 mm, the area the
// forms' coordinates assume.
void PrepararPagina(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

ResultadoEmissao EmitirDocumentos(data::Database& db, reports::Documento documento,
                                  const reports::SelecaoEmissao& selecao, const DadosEmpresa& empresa,
                                  QPagedPaintDevice& device)
{
    // The code for the barcode check comes from the installation parameters; empresa goes to the
    // painting functions.
    const QString codigoEmpresa = app::LerParametros(db).empresa;
    ResultadoEmissao resultado;
    FormPainter form(device);
    Emissao emissao(form, codigoEmpresa, resultado);
    switch (documento) {
    case reports::Documento::Contas:
    case reports::Documento::SegundasVias: {
        const auto cada = [&](const reports::FaturaImpressa& f) {
            emissao.imprimir(f, f.linhaDigitavel,
                             [&](const reports::FaturaImpressa& d) { PintarFatura(form, d, empresa); });
        };
        resultado.selecionados = documento == reports::Documento::Contas
                                     ? reports::LerFaturas(db, selecao, cada)
                                     : reports::LerSegundasVias(db, selecao, cada);
        break;
    }
    // One reader serves both kinds of letter and is told by documento which to read. Letters have
    // no typed line, so the check gets an empty one.
    case reports::Documento::Avisos:
    case reports::Documento::Notificacoes:
        resultado.selecionados =
            reports::LerCartasDebito(db, documento, selecao, [&](const reports::CartaDebito& c) {
                emissao.imprimir(c, QString(),
                                 [&](const reports::CartaDebito& d) { PintarCartaDebito(form, d, empresa); });
            });
        break;
    }
    return resultado;
}

bool EmitirDocumentosPdf(data::Database& db, reports::Documento documento,
                         const reports::SelecaoEmissao& selecao, const DadosEmpresa& empresa,
                         const QString& arquivo, ResultadoEmissao& resultado, QString* erro)
{
    {
        // The inner block destroys the writer before the file is examined, so the PDF is finished
        // by then.
        QPdfWriter writer(arquivo);
        writer.setCreator(QStringLiteral("Tarvelo"));
        writer.setResolution(300);
        PrepararPagina(writer);
        resultado = EmitirDocumentos(db, documento, selecao, empresa, writer);
    }
    // Success is judged by a file that exists and is not empty. On false, resultado still holds
    // the run's counts; erro may be null.
    if (!QFileInfo(arquivo).isFile() || QFileInfo(arquivo).size() == 0) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo);
        return false;
    }
    return true;
}

} // namespace tarvelo::print
