/*
 * Searches the billing summary for the chosen option and shows it as a grid or, for the general
 * option, also as a chart. The search validates the box texts, fills the grid and keeps the charts
 * in m_graficos; an empty m_graficos means that there is nothing to draw, and display and saving
 * both test it. The check box and the chart selector lead to mostrarGrafico, which alone decides
 * which page of the stack is seen. The reference list belongs to a group, so a change of group
 * empties it.
 */
#include "resumo_faturamento_window.h"

#include "core/data/database_error.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"
#include "list_grid.h"
#include "search_tabs.h"
#include "summary_chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
// Ends the sentence shown for a database error, hence the leading space.
const QString kOnde = QStringLiteral(" no Resumo do Faturamento.");
}

TfrmRelatorioResFat::TfrmRelatorioResFat(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmRelatorioResFat"), parent)
    , m_grupo(new OpeningComboBox(this))
    , m_referencia(new OpeningComboBox(this))
    , m_resultado(new QWidget(this))
    , m_grade(new QTableWidget(this))
    , m_verGrafico(new QCheckBox(QStringLiteral("VIsualizar Gráfico"), this))
    , m_qualGrafico(new QComboBox(this))
    , m_vista(new QStackedWidget(this))
    , m_grafico(new SummaryChart(this))
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_referencia->setObjectName(QStringLiteral("cmbReferencia"));
    m_grade->setObjectName(QStringLiteral("grdResumo"));
    m_verGrafico->setObjectName(QStringLiteral("chkGrafico"));
    m_qualGrafico->setObjectName(QStringLiteral("cmbGrafico"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Grupo:"), m_grupo);
    campos->addRow(QStringLiteral("&Referência:"), m_referencia);
    // The order of the options matters, because opcao() casts the number of the chosen one to
    // OpcaoResumo.
    m_abas =
        new SearchTabs({{QStringLiteral("Geral total das últimas 12 referências"), QStringLiteral("rbGeral")},
                        {QStringLiteral("Grupo total das últimas 12 referências"), QStringLiteral("rbGrupo")},
                        {QStringLiteral("Por grupo e rota em uma referência"), QStringLiteral("rbRota")}},
                       campos, m_resultado, this);
    m_abas->setObjectName(QStringLiteral("pgcResumo"));

    // These entries are matched to m_graficos by position: "Valores", index 2, draws
    // m_graficos[2]. GraficosResumo therefore has to deliver its charts in this order.
    m_qualGrafico->addItems(
        {QStringLiteral("Ligações"), QStringLiteral("Volumes"), QStringLiteral("Valores")});
    auto* salvar = new QPushButton(QStringLiteral("&Salvar Gráfico"), m_resultado);
    // pesquisar finds this button again by its object name, as no member holds it; a rename here
    // must be made there too.
    salvar->setObjectName(QStringLiteral("btnSalvarGrafico"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(m_verGrafico);
    barra->addWidget(m_qualGrafico);
    barra->addWidget(salvar);
    barra->addStretch(1);
    auto* resultado = new QVBoxLayout(m_resultado);
    resultado->addLayout(barra);
    // The first page added to a stacked widget becomes the current one, so the window starts with
    // the grid.
    m_vista->addWidget(m_grade);
    m_vista->addWidget(m_grafico);
    resultado->addWidget(m_vista, 1);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    clientLayout()->addWidget(m_abas, 1);

    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmRelatorioResFat::abrirGrupos);
    // References are listed per group, so one picked for the former group must not survive the
    // change.
    connect(m_grupo, &QComboBox::currentIndexChanged, this, [this] { m_referencia->clear(); });
    connect(m_referencia, &OpeningComboBox::opening, this, &TfrmRelatorioResFat::abrirReferencias);
    connect(m_abas->botaoPesquisar(), &QPushButton::clicked, this, &TfrmRelatorioResFat::pesquisar);
    connect(m_abas, &SearchTabs::opcaoMudou, this, &TfrmRelatorioResFat::mudarOpcao);
    connect(m_verGrafico, &QCheckBox::toggled, this, &TfrmRelatorioResFat::mostrarGrafico);
    connect(m_qualGrafico, &QComboBox::currentIndexChanged, this, &TfrmRelatorioResFat::mostrarGrafico);
    connect(salvar, &QPushButton::clicked, this, &TfrmRelatorioResFat::salvarGrafico);
    // Reads the option from m_abas, so the tabs must already exist.
    mudarOpcao();
    resize(820, 520);
}

bool TfrmRelatorioResFat::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Resumo do Faturamento"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return TfrmBaseClient::Prepara();
}

reports::OpcaoResumo TfrmRelatorioResFat::opcao() const
{
    return static_cast<reports::OpcaoResumo>(m_abas->opcao());
}

// Empties both boxes and opens those that the option needs: none for the general total, the group
// for a group's total, and group and reference for the routes.
void TfrmRelatorioResFat::mudarOpcao()
{
    m_grupo->clear();
    m_referencia->clear();
    m_grupo->setEnabled(opcao() != reports::OpcaoResumo::Geral);
    m_referencia->setEnabled(opcao() == reports::OpcaoResumo::RotasNaReferencia);
    // Drops the charts of the last search, so mostrarGrafico falls back to the grid and
    // salvarGrafico does nothing until a new general search.
    m_graficos.clear();
}

void TfrmRelatorioResFat::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    // Without the blocker, clearing and refilling would fire the group's currentIndexChanged
    // handler and empty the chosen reference each time the list is opened.
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    try {
        for (int g : reports::GruposMedidos(workstation().db()))
            m_grupo->addItem(QString::number(g));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // Restores the former choice; if it is no longer listed, or the query failed before reaching
    // it, findText gives -1 and nothing is selected.
    m_grupo->setCurrentIndex(m_grupo->findText(atual));
}

void TfrmRelatorioResFat::abrirReferencias()
{
    const QString atual = m_referencia->currentText();
    m_referencia->clear();
    bool numero = false;
    const int grupo = m_grupo->currentText().toInt(&numero);
    // With no group chosen the list just stays empty, without a message; pesquisar is where the
    // operator is told about a bad selection.
    if (!numero)
        return;
    try {
        m_referencia->addItems(reports::ReferenciasDoGrupo(workstation().db(), grupo));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    m_referencia->setCurrentIndex(m_referencia->findText(atual));
}

void TfrmRelatorioResFat::pesquisar()
{
    const auto selecao = reports::ValidarResumo(opcao(), m_grupo->currentText(), m_referencia->currentText());
    if (const QString* mensagem = std::get_if<QString>(&selecao)) {
        // The message doesn't say which box is at fault, so that is worked out here: the group if
        // the option uses one and it is empty, otherwise the reference.
        workstation().prompter().information(*mensagem);
        (opcao() != reports::OpcaoResumo::Geral && m_grupo->currentText().isEmpty() ? m_grupo : m_referencia)
            ->setFocus();
        return;
    }
    // Refers into the local variant, so it is valid only until this method returns.
    const auto& s = std::get<reports::SelecaoResumo>(selecao);
    try {
        const reports::ResumoFaturamento resumo = reports::ResumirFaturamento(workstation().db(), s);
        preencherGrade(*m_grade, reports::ListaResumo(resumo, s));
        const bool geral = s.opcao == reports::OpcaoResumo::Geral;
        // Charts exist for the general option alone; the other options store an empty list, which
        // also discards the charts of an earlier search.
        m_graficos = geral ? reports::GraficosResumo(resumo) : std::vector<reports::Grafico>{};
        // The braces mix widget types, so the list type is spelled out to convert each one to
        // QWidget*. findChild returns null for an unknown name, and the loop doesn't test for it.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_verGrafico, m_qualGrafico, m_resultado->findChild<QPushButton*>("btnSalvarGrafico")})
            w->setVisible(geral);
        if (!geral)
            m_verGrafico->setChecked(false);
        m_abas->mostrarResultado(resumo.aba);
        // Called directly since the check box signals only when its state changes. If it was
        // already ticked, a repeated general search would otherwise leave the old chart on view.
        mostrarGrafico();
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRelatorioResFat::mostrarGrafico()
{
    const bool grafico = m_verGrafico->isChecked() && !m_graficos.empty();
    // The selector's index is -1 when nothing is selected; max turns that into 0, the first chart.
    if (grafico)
        m_grafico->mostrar(m_graficos[static_cast<std::size_t>(std::max(0, m_qualGrafico->currentIndex()))]);
    // The cast gives both branches a common type, as the chart and the table are unrelated classes
    // derived from QWidget.
    m_vista->setCurrentWidget(grafico ? static_cast<QWidget*>(m_grafico) : m_grade);
}

void TfrmRelatorioResFat::salvarGrafico()
{
    if (m_graficos.empty())
        return;
    // Ticking the box runs mostrarGrafico before setChecked returns, so m_grafico already holds
    // the selected chart when it is saved below. The box stays ticked even if the operator then
    // cancels.
    if (!m_verGrafico->isChecked())
        m_verGrafico->setChecked(true);
    const QString arquivo = workstation().chooseSaveFile(this, QStringLiteral("Salvar Gráfico"),
                                                         QStringLiteral("Imagem PNG (*.png)"));
    // An empty name means that no file was chosen, so the method ends without a message.
    if (arquivo.isEmpty())
        return;
    if (!m_grafico->salvarPng(arquivo))
        workstation().prompter().error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

} // namespace tarvelo::gui
