/*
 * Prints bills, second copies or debt letters, depending on the mode given at construction. The
 * mode fixes the window's name, its title, the radio buttons that exist and the result of
 * documento(). imprimir() gathers the picker, the number and the buttons into a choice, has it
 * validated, and then emits the documents from inside the print preview's callback. What the run
 * left out is reported after the preview returns.
 */
#include "emite_conta_window.h"

#include "core/data/database_error.h"
#include "core/reports/selection_lists.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "print/emission_run.h"
#include "route_range_picker.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {

// Bills and letters are printed for routes that have come back.
constexpr int kRotaRetornada = 3;

const QString kOnde = QStringLiteral(" na Emissão de Contas.");

// The box must have its layout before this is called, since the button is added to it. Radio
// buttons under the same parent exclude one another, so no button group is needed.
QRadioButton* opcao(QGroupBox* caixa, const QString& texto, const char* nome)
{
    auto* botao = new QRadioButton(texto, caixa);
    botao->setObjectName(QLatin1String(nome));
    caixa->layout()->addWidget(botao);
    return botao;
}

} // namespace

// The mode is part of the window name, so mode 2 is "frmEmiteConta2". The picker's lambdas hold a
// reference to the workstation, which has to outlive them.
TfrmEmiteConta::TfrmEmiteConta(Workstation& workstation, int modo, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmEmiteConta%1").arg(modo), parent)
    , m_modo(modo)
    , m_faixa(new RouteRangePicker(
          [&workstation] { return reports::GruposComRotasAPartirDe(workstation.db(), kRotaRetornada); },
          [&workstation](int g) { return reports::RotasAPartirDe(workstation.db(), g, kRotaRetornada); },
          this))
    , m_matricula(new QLineEdit(this))
{
    m_matricula->setObjectName(QStringLiteral("edtCDC"));
    clientLayout()->addWidget(m_faixa);
    auto* cdc = new QFormLayout;
    cdc->addRow(QStringLiteral("&CDC:"), m_matricula);
    clientLayout()->addLayout(cdc);

    // Mode 2 has no options. Buttons that a mode does not create keep their null pointers, and
    // imprimir() relies on that.
    if (m_modo == 1 || m_modo == 3) {
        auto* caixa = new QGroupBox(
            m_modo == 1 ? QStringLiteral("Emissão de Fatura") : QStringLiteral("Emissão"), this);
        caixa->setLayout(new QVBoxLayout);
        if (m_modo == 1) {
            m_todas = opcao(caixa, QStringLiteral("Todas"), "rbTodas");
            m_coletadas = opcao(caixa, QStringLiteral("Contas Coletadas"), "rbColetadas");
            m_retidas = opcao(caixa, QStringLiteral("Contas Retidas"), "rbRetidas");
            m_todas->setChecked(true);
        } else {
            m_avisos = opcao(caixa, QStringLiteral("Aviso de Débitos"), "rbAvisos");
            m_notificacoes = opcao(caixa, QStringLiteral("Notificações de débitos"), "rbNotificacoes");
            m_notificacoes->setChecked(true);
        }
        clientLayout()->addWidget(caixa);
    }
    clientLayout()->addStretch(1);

    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    bottomLayout()->insertWidget(0, imprimir);
    pressOnEnter(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &TfrmEmiteConta::imprimir);
    resize(420, 320);
}

bool TfrmEmiteConta::Prepara()
{
    static const QString titulos[] = {QStringLiteral("Emissão de Contas"),
                                      QStringLiteral("Emissão de 2ª Via"),
                                      QStringLiteral("Emissão de Avisos / Notificações")};
    // Modes count from 1 and the titles from 0: mode 2 takes index 1, "Emissão de 2ª Via". The
    // clamp keeps the index within the three titles.
    setCaptionPanelTop(titulos[std::clamp(m_modo, 1, 3) - 1]);
    setCaptionLabelVersion(QStringLiteral("Versão 8.1"));
    return TfrmBaseClient::Prepara();
}

reports::Documento TfrmEmiteConta::documento() const
{
    if (m_modo == 1)
        return reports::Documento::Contas;
    if (m_modo == 2)
        return reports::Documento::SegundasVias;
    // This line needs mode 3, the one in which the constructor creates m_avisos.
    return m_avisos->isChecked() ? reports::Documento::Avisos : reports::Documento::Notificacoes;
}

void TfrmEmiteConta::imprimir()
{
    reports::EmissaoEscolhida escolha;
    escolha.grupo = m_faixa->grupo();
    escolha.rotas = m_faixa->rotas();
    escolha.matricula = m_matricula->text();
    // The pointers are tested first because these buttons exist only in mode 1. With "Todas"
    // checked, or in another mode, via keeps the default it has in EmissaoEscolhida.
    if (m_coletadas && m_coletadas->isChecked())
        escolha.via = reports::TipoVia::Coletadas;
    else if (m_retidas && m_retidas->isChecked())
        escolha.via = reports::TipoVia::Retidas;
    // The result holds either a message for the operator or the validated selection. Returning on
    // the message is what makes the std::get in the callback valid.
    const auto selecao = reports::ValidarEmissao(escolha);
    if (const QString* mensagem = std::get_if<QString>(&selecao)) {
        workstation().prompter().information(*mensagem);
        return;
    }

    const app::Settings& settings = workstation().session().settings();
    const print::DadosEmpresa empresa{settings.utilityName, settings.serviceCounterAddress};
    print::ResultadoEmissao resultado;
    // Set by a failed run, so that if the preview calls the callback again it returns at once and
    // does not repeat the query and the error message.
    bool falhou = false;
    // The callback refers to this method's local variables, so it must not be kept beyond this
    // call. Each run assigns resultado anew, so the summary below covers the last completed run
    // and does not add up repeated ones.
    showPrintPreview(
        captionPanelTop(),
        [&](QPrinter& printer) {
            if (falhou)
                return;
            try {
                print::PrepararPagina(printer);
                resultado =
                    print::EmitirDocumentos(workstation().db(), documento(),
                                            std::get<reports::SelecaoEmissao>(selecao), empresa, printer);
            } catch (const data::DatabaseError& e) {
                falhou = true;
                workstation().showDatabaseError(kOnde, e);
            }
        },
        this);
    if (!resultado.deixados.empty())
        workstation().prompter().information(resultado.resumo());
}

} // namespace tarvelo::gui
