/*
 * Gives the report windows a common path from selection to output. A button calls montarLista(),
 * which asks selecao() for a validated choice; that in turn reads the fields through the
 * subclass's escolha(). The resulting list goes to the preview or to a CSV file, so both come from
 * the same source. The subclasses add their own fields and titles, and one mode also adds a button
 * that writes a text file. Database errors are caught in the button handlers, so montarLista() may
 * throw them.
 */
#include "list_report_window.h"

#include "core/data/database_error.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "route_range_picker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace tarvelo::gui {

namespace {
const QString kOnde = QStringLiteral(" ao gerar o relatório.");
}

// rol selects a predefined list. A subclass that passes nullopt has to override montarLista(),
// because the base version then returns nothing.
ListReportWindow::ListReportWindow(Workstation& workstation, const QString& name,
                                   std::optional<reports::Rol> rol, QWidget* parent)
    : TfrmBaseClient(workstation, name, parent)
    , m_rol(rol)
{
    QPushButton* imprimir = addButton(QStringLiteral("&Imprimir"), "btnImprimir");
    QPushButton* csv = addButton(QStringLiteral("&CSV"), "btnCsv");
    csv->setToolTip(QStringLiteral("Grava as mesmas linhas e colunas da lista em um arquivo CSV"));
    pressOnEnter(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &ListReportWindow::imprimir);
    connect(csv, &QPushButton::clicked, this, &ListReportWindow::exportarCsv);
    resize(440, 280);
}

QPushButton* ListReportWindow::addButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    // New buttons go in front of the last two items, which keeps them in the order of the calls:
    // with 2 items present, the first button goes to index 0, the second to 1 and a third to 2.
    // With fewer than two items the index is held at 0.
    bottomLayout()->insertWidget(bottomLayout()->count() - 2 >= 0 ? bottomLayout()->count() - 2 : 0, button);
    return button;
}

std::optional<reports::SelecaoLista> ListReportWindow::selecao()
{
    // A predefined list has its own validation; without one, just group and routes are checked.
    // Both return either a message or the selection.
    const auto validada =
        m_rol ? reports::ValidarLista(*m_rol, escolha()) : reports::ValidarGrupoERotas(escolha());
    if (const QString* mensagem = std::get_if<QString>(&validada)) {
        // The message is shown here, so callers treat nullopt as already reported and simply stop.
        workstation().prompter().information(*mensagem);
        return std::nullopt;
    }
    return std::get<reports::SelecaoLista>(validada);
}

std::optional<reports::FonteLista> ListReportWindow::montarLista()
{
    const auto s = selecao();
    if (!s || !m_rol)
        return std::nullopt;
    return reports::MontarLista(workstation().db(), *m_rol, *s);
}

void ListReportWindow::imprimir()
{
    // The preview is inside the try as well, since a list delivers its rows through a callback and
    // may still be reading while it is shown.
    try {
        if (const auto lista = montarLista())
            showListPreview(*lista, this);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void ListReportWindow::exportarCsv()
{
    try {
        // The list is built before a file name is asked for, so an invalid selection ends here
        // without opening the file dialog.
        const auto lista = montarLista();
        if (!lista)
            return;
        const QString arquivo =
            workstation().chooseSaveFile(this, QStringLiteral("Arquivo CSV"), QStringLiteral("CSV (*.csv)"));
        // An empty name means that no file was chosen, and the export ends without a message.
        if (arquivo.isEmpty())
            return;
        QString erro;
        if (!reports::EscreverCsv(*lista, arquivo, &erro))
            workstation().prompter().error(erro);
        else
            workstation().prompter().information(
                QStringLiteral("Arquivo: %1\ngerado com sucesso.").arg(arquivo));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

namespace {

// Pairs a predefined list with its window title, which is UTF-8 and is decoded in Prepara().
struct ModoApoio {
    reports::Rol rol;
    const char* titulo;
};
// The position is the window's number less one, so number 4 is EntregaConta. Reordering the
// entries changes which report a number opens.
const ModoApoio kModos[] = {
    {reports::Rol::ContasParaCritica, "Contas para Crítica"},
    {reports::Rol::ApoioAgente, "Rol de Apoio ao Agente"},
    {reports::Rol::ApoioMonitor, "Rol de Apoio ao Monitor"},
    {reports::Rol::EntregaConta, "Rol de Entrega Conta"},
    {reports::Rol::CortesCampo, "Cortes em campo"},
    {reports::Rol::FraudesCampo, "Identificação de Fraude em campo"},
    {reports::Rol::AlteracoesCadastrais, "Alterações cadastrais em campo"},
};

const ModoApoio& modo(int numero)
{
    // Numbers outside the range take the nearest entry: 0 gives the first and 9 the seventh. The 7
    // has to follow the number of entries in kModos.
    return kModos[std::clamp(numero, 1, 7) - 1];
}

// rol is copied into the lambdas, but the workstation is held by reference and must outlive the
// picker. The parent widget owns the picker.
RouteRangePicker* faixaDe(Workstation& workstation, reports::Rol rol, QWidget* parent)
{
    return new RouteRangePicker(
        [&workstation, rol] { return reports::GruposDaLista(workstation.db(), rol); },
        [&workstation, rol](int g) { return reports::RotasDaLista(workstation.db(), rol, g); }, parent);
}

} // namespace

// The base class needs the list before m_modo is set, so the constructor looks it up from its
// numero argument throughout.
TfrmRelatorioApoio::TfrmRelatorioApoio(Workstation& workstation, int numero, QWidget* parent)
    : ListReportWindow(workstation, QStringLiteral("frmRelatorioApoio%1").arg(numero), modo(numero).rol,
                       parent)
    , m_modo(numero)
    , m_faixa(faixaDe(workstation, modo(numero).rol, this))
{
    clientLayout()->addWidget(m_faixa);
    clientLayout()->addStretch(1);
    // Only number 4 gets this button, as gerarArquivo() produces the delivery file and has no
    // meaning for the other lists.
    if (modo(numero).rol == reports::Rol::EntregaConta) {
        QPushButton* arquivo = addButton(QStringLiteral("&Arquivo"), "btnArquivo");
        connect(arquivo, &QPushButton::clicked, this, &TfrmRelatorioApoio::gerarArquivo);
    }
}

bool TfrmRelatorioApoio::Prepara()
{
    setCaptionPanelTop(QString::fromUtf8(modo(m_modo).titulo));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return ListReportWindow::Prepara();
}

reports::ListaEscolhida TfrmRelatorioApoio::escolha() const
{
    reports::ListaEscolhida e;
    e.grupo = m_faixa->grupo();
    e.rotas = m_faixa->rotas();
    return e;
}

void TfrmRelatorioApoio::gerarArquivo()
{
    const auto s = selecao();
    if (!s)
        return;
    try {
        const reports::ResultadoArquivo resultado =
            reports::GerarArquivoEntrega(workstation().db(), *s, [this] {
                return workstation().chooseSaveFile(this, QStringLiteral("Arquivo Texto"),
                                                    QStringLiteral("Texto (*.txt)"));
            });
        // An empty message means there is nothing to tell the operator.
        if (!resultado.mensagem.isEmpty())
            workstation().prompter().information(resultado.mensagem);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

TfrmRelatorioOcorrencia::TfrmRelatorioOcorrencia(Workstation& workstation, QWidget* parent)
    : ListReportWindow(workstation, QStringLiteral("frmRelatorioOcorrencia"), reports::Rol::OcorrenciasCampo,
                       parent)
    , m_faixa(faixaDe(workstation, reports::Rol::OcorrenciasCampo, this))
    , m_ocorrencia(new QComboBox(this))
{
    m_ocorrencia->setObjectName(QStringLiteral("cmbOcorrencia"));
    clientLayout()->addWidget(m_faixa);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Ocorrência:"), m_ocorrencia);
    clientLayout()->addLayout(campos);
    clientLayout()->addStretch(1);
}

bool TfrmRelatorioOcorrencia::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Relatório de Ocorrências"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    // A failed read is reported, but the window still opens. The box is then empty and escolha()
    // passes an empty occurrence.
    try {
        m_ocorrencia->addItems(reports::OpcoesDeOcorrencia(workstation().db()));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    m_ocorrencia->setCurrentIndex(0); // "TODOS"
    return ListReportWindow::Prepara();
}

reports::ListaEscolhida TfrmRelatorioOcorrencia::escolha() const
{
    reports::ListaEscolhida e;
    e.grupo = m_faixa->grupo();
    e.rotas = m_faixa->rotas();
    e.ocorrencia = m_ocorrencia->currentText();
    return e;
}

TfrmRelatorioMedicao::TfrmRelatorioMedicao(Workstation& workstation, QWidget* parent)
    : ListReportWindow(workstation, QStringLiteral("frmRelatorioMedicao"), reports::Rol::Medicao, parent)
    , m_referencia(new OpeningComboBox(this))
{
    m_referencia->setObjectName(QStringLiteral("cmbReferencia"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Referência:"), m_referencia);
    clientLayout()->addLayout(campos);
    clientLayout()->addStretch(1);
    connect(m_referencia, &OpeningComboBox::opening, this, [this] {
        // The chosen month is kept by its text across the refill. The handler reaches the
        // workstation through this-> because the constructor's parameter of the same name would
        // hide the method.
        const QString atual = m_referencia->currentText();
        m_referencia->clear();
        try {
            m_referencia->addItems(reports::ReferenciasDeMedicao(this->workstation().db()));
        } catch (const data::DatabaseError& e) {
            this->workstation().showDatabaseError(kOnde, e);
        }
        // Adding items to an empty combo box selects the first one. This restores the earlier
        // choice instead, or leaves nothing selected (-1) if it is no longer listed, so a month is
        // not picked on the operator's behalf.
        m_referencia->setCurrentIndex(m_referencia->findText(atual));
    });
}

bool TfrmRelatorioMedicao::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Medição"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return ListReportWindow::Prepara();
}

reports::ListaEscolhida TfrmRelatorioMedicao::escolha() const
{
    // This report is chosen by month alone; group and routes keep their defaults.
    reports::ListaEscolhida e;
    e.referencia = m_referencia->currentText();
    return e;
}

} // namespace tarvelo::gui
