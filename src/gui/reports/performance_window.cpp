/*
 * Runs the performance search: the chosen option decides which filter boxes are open, the boxes
 * fill from the database when they are opened, and the search turns their texts into a checked
 * selection, a result and a grid. The selection and the last result are kept as members, and both
 * the column views and the printed report work from them, not from the boxes. Changing the option
 * drops the selection, so views and printing do nothing until the next search succeeds in
 * validating one. Database errors are caught in each handler and shown to the operator.
 */
#include "performance_window.h"

#include "core/data/database_error.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "list_grid.h"
#include "print/list_report.h"
#include "search_tabs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {

// The leading space and closing full stop let this text end a sentence; each database error caught
// in this window is shown with it.
const QString kOnde = QStringLiteral(" na Performance.");
// The grid's identifying columns before the counters: route (or month, or
// month, group and route), agent, day, start and end.
int colunasFixas(reports::OpcaoPerformance opcao)
{
    // An agent's history has 3 + 4 = 7 fixed columns and the other options 1 + 4 = 5, so the first
    // counter is at grid column 7 or 5, counting from zero.
    return (opcao == reports::OpcaoPerformance::Agente ? 3 : 1) + 4;
}

// Refills a box while keeping the operator's choice. If the old text is not among the new items,
// findText gives -1 and the box ends up with nothing selected.
void encher(OpeningComboBox* caixa, const QStringList& itens)
{
    const QString atual = caixa->currentText();
    // Clearing and refilling would otherwise emit currentIndexChanged although the operator has
    // chosen nothing.
    const QSignalBlocker quieto(caixa);
    caixa->clear();
    caixa->addItems(itens);
    caixa->setCurrentIndex(caixa->findText(atual));
}

QStringList numeros(const std::vector<int>& lista)
{
    QStringList itens;
    for (int n : lista)
        itens << QString::number(n);
    // QString::number adds no digit grouping, so toInt can read a chosen item back, as abrirRotas
    // does with the group.
    return itens;
}

} // namespace

TfrmRelatorioPerformance::TfrmRelatorioPerformance(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmRelatorioPerformance"), parent)
    , m_referencia(new OpeningComboBox(this))
    , m_grupo(new OpeningComboBox(this))
    , m_rota(new OpeningComboBox(this))
    , m_agente(new OpeningComboBox(this))
    , m_imprimir(new QPushButton(QStringLiteral("&Imprimir"), this))
    , m_resultado(new QWidget(this))
    , m_visao(new QComboBox(this))
    , m_grade(new QTableWidget(this))
{
    m_referencia->setObjectName(QStringLiteral("cmbReferencia"));
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_rota->setObjectName(QStringLiteral("cmbRota"));
    m_agente->setObjectName(QStringLiteral("cmbAgente"));
    m_imprimir->setObjectName(QStringLiteral("btnImprimir"));
    m_visao->setObjectName(QStringLiteral("cmbVisao"));
    m_grade->setObjectName(QStringLiteral("grdPerformance"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Referência:"), m_referencia);
    campos->addRow(QStringLiteral("&Grupo:"), m_grupo);
    campos->addRow(QStringLiteral("R&ota:"), m_rota);
    campos->addRow(QStringLiteral("&Agente Comercial:"), m_agente);
    // The order of these texts matters: the option number that SearchTabs reports is cast straight
    // to OpcaoPerformance in opcao().
    const char* textos[] = {"Dados da Referência (Após Transmissão)", "Histórico da Rota nos últimos 6 meses",
                            "Histórico Agente Comercial nos últimos 6 meses", "Horários de Leitura",
                            "Dados da Referência (Após Recepção)"};
    std::vector<std::pair<QString, QString>> opcoes;
    for (int i = 0; i < 5; ++i)
        opcoes.emplace_back(QString::fromUtf8(textos[i]), QStringLiteral("rbOpcao%1").arg(i + 1));
    // Built here and not in the initializer list because it takes the finished option list, the
    // field layout and the result page.
    m_abas = new SearchTabs(opcoes, campos, m_resultado, this);
    m_abas->setObjectName(QStringLiteral("pgcPerformance"));

    m_visao->addItems(reports::VisoesPerformance());
    auto* resultado = new QVBoxLayout(m_resultado);
    auto* visao = new QFormLayout;
    visao->addRow(QStringLiteral("&Visualizar:"), m_visao);
    resultado->addLayout(visao);
    resultado->addWidget(m_grade, 1);
    clientLayout()->addWidget(m_abas, 1);
    bottomLayout()->insertWidget(0, m_imprimir);

    connect(m_referencia, &OpeningComboBox::opening, this, &TfrmRelatorioPerformance::abrirReferencias);
    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmRelatorioPerformance::abrirGrupos);
    connect(m_rota, &OpeningComboBox::opening, this, &TfrmRelatorioPerformance::abrirRotas);
    connect(m_agente, &OpeningComboBox::opening, this, &TfrmRelatorioPerformance::abrirAgentes);
    connect(m_abas->botaoPesquisar(), &QPushButton::clicked, this, &TfrmRelatorioPerformance::pesquisar);
    connect(m_abas, &SearchTabs::opcaoMudou, this, &TfrmRelatorioPerformance::mudarOpcao);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmRelatorioPerformance::imprimir);
    connect(m_visao, &QComboBox::currentIndexChanged, this, &TfrmRelatorioPerformance::aplicarVisao);
    // Sets the boxes for the initial option. It reads m_abas through opcao(), so it has to come
    // after the tabs are created.
    mudarOpcao();
    resize(900, 540);
}

bool TfrmRelatorioPerformance::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Performance"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.1"));
    return TfrmBaseClient::Prepara();
}

reports::OpcaoPerformance TfrmRelatorioPerformance::opcao() const
{
    return static_cast<reports::OpcaoPerformance>(m_abas->opcao());
}

// Empties all four boxes, since a value picked for one option may not fit the next, and opens just
// those the new option uses. For example, the reading times need a group and a route, while an
// agent's history needs the agent alone.
void TfrmRelatorioPerformance::mudarOpcao()
{
    using O = reports::OpcaoPerformance;
    const O o = opcao();
    for (OpeningComboBox* caixa : {m_referencia, m_grupo, m_rota, m_agente})
        caixa->clear();
    m_referencia->setEnabled(o == O::Referencia);
    m_grupo->setEnabled(o != O::Agente);
    m_rota->setEnabled(o == O::Rota || o == O::Horarios);
    m_agente->setEnabled(o == O::Agente);
    m_imprimir->setVisible(false);
    // Without a selection aplicarVisao and imprimir return at once, so the previous option's
    // result can't be printed under the new one.
    m_selecao.reset();
}

void TfrmRelatorioPerformance::abrirReferencias()
{
    try {
        encher(m_referencia, reports::ReferenciasDeMedicao(workstation().db()));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // The groups offered depend on the month, so the group has to be picked again after the month
    // list was opened, even if the month stays the same.
    m_grupo->clear();
}

void TfrmRelatorioPerformance::abrirGrupos()
{
    const QString referencia = m_referencia->currentText().trimmed();
    if (opcao() == reports::OpcaoPerformance::Referencia && referencia.isEmpty()) {
        workstation().prompter().information(QStringLiteral("Selecionar a referência."));
        return;
    }
    try {
        // The month is read by position from "MM/yyyy": "03/2024" gives QDate(2024, 3, 1). Under
        // the other options the reference box is empty, both numbers become 0 and an invalid date
        // is passed.
        encher(m_grupo, numeros(reports::GruposPerformance(
                            workstation().db(), opcao(),
                            QDate(referencia.mid(3, 4).toInt(), referencia.left(2).toInt(), 1))));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRelatorioPerformance::abrirRotas()
{
    bool numero = false;
    // An empty box fails the conversion, which tells "no group chosen" apart from a group numbered
    // 0.
    const int grupo = m_grupo->currentText().toInt(&numero);
    if (!numero) {
        workstation().prompter().information(QStringLiteral("Selecionar o grupo."));
        return;
    }
    try {
        encher(m_rota, numeros(reports::RotasPerformance(workstation().db(), opcao(), grupo)));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRelatorioPerformance::abrirAgentes()
{
    try {
        encher(m_agente, reports::AgentesPerformance(workstation().db()));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRelatorioPerformance::pesquisar()
{
    const auto selecao =
        reports::ValidarPerformance(opcao(), m_referencia->currentText(), m_grupo->currentText(),
                                    m_rota->currentText(), m_agente->currentText());
    // Validation yields either a message for the operator or a selection; with a message, the
    // database isn't touched and the last result stays.
    if (const QString* mensagem = std::get_if<QString>(&selecao)) {
        workstation().prompter().information(*mensagem);
        // The message text itself is the key to the box that gets the focus, so these strings must
        // match those of ValidarPerformance exactly. An unlisted message gives a null widget and
        // the focus stays where it is.
        const QHash<QString, QWidget*> foco = {{QStringLiteral("Selecionar o grupo."), m_grupo},
                                               {QStringLiteral("Selecionar a rota."), m_rota},
                                               {QStringLiteral("Selecionar a referência."), m_referencia},
                                               {QStringLiteral("Selecionar o agente comercial."), m_agente}};
        if (QWidget* w = foco.value(*mensagem))
            w->setFocus();
        return;
    }
    try {
        // Stored before the grid is filled because aplicarVisao, called below, takes the option
        // from m_selecao.
        m_selecao = std::get<reports::SelecaoPerformance>(selecao);
        m_ultimo = reports::PesquisarPerformance(workstation().db(), *m_selecao);
        preencherGrade(*m_grade, reports::GradePerformance(m_ultimo, *m_selecao));
        m_visao->setVisible(m_selecao->opcao != reports::OpcaoPerformance::Horarios);
        m_visao->setCurrentIndex(0);
        // Called directly because setCurrentIndex(0) emits no signal when the first view is
        // already current, and the new grid still needs its columns set.
        aplicarVisao();
        m_abas->mostrarResultado(m_ultimo.aba);
        m_imprimir->setVisible(true);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRelatorioPerformance::aplicarVisao()
{
    if (!m_selecao || m_selecao->opcao == reports::OpcaoPerformance::Horarios)
        return;
    // Views are numbered from 1, and view 1 shows every counter. With the third entry chosen,
    // index 2 becomes view 3, and a counter stays visible only if its visoes contains 3.
    const int visao = m_visao->currentIndex() + 1;
    const int fixas = colunasFixas(m_selecao->opcao);
    const auto& contadores = reports::ContadoresPerformance();
    for (std::size_t i = 0; i < contadores.size(); ++i) {
        const auto& visoes = contadores[i].visoes;
        const bool mostra = visao == 1 || std::find(visoes.begin(), visoes.end(), visao) != visoes.end();
        // Counters follow the fixed columns in the order of ContadoresPerformance: the third one,
        // i = 2, is column 9 for an agent's history and column 7 for a month or a route.
        m_grade->setColumnHidden(fixas + static_cast<int>(i), !mostra);
    }
}

void TfrmRelatorioPerformance::imprimir()
{
    if (!m_selecao)
        return;
    // Built from the stored result without a new query, so boxes changed since the search don't
    // affect the print.
    const reports::FonteLista relatorio = reports::RelatorioPerformance(m_ultimo, *m_selecao);
    showListPreview(relatorio, this);
}

} // namespace tarvelo::gui
