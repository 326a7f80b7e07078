/*
 * Lists a group's routes and lets the user check, print, change or rebuild them through the
 * planning functions. Choosing a group fills m_rotas and m_statusGrupo; grid row i shows
 * m_rotas[i], and a change of row copies that route into the editors and works out again which
 * controls are enabled. Actions that change routes hand their result to concluir, which shows a
 * refusal or loads the group again. Prepara has to run first, because it reads the right that
 * habilitar depends on.
 */
#include "redimensionamento_window.h"

#include "core/app/user_keys.h"
#include "core/data/database_error.h"
#include "core/lifecycle/status_codes.h"
#include "core/planning/equipment_problems.h"
#include "core/planning/route_resizing.h"
#include "core/reports/route_summary.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/report_preview.h"
#include "gui/app/workstation.h"
#include "print/route_summary_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" no Redimensionamento.");

QPushButton* botao(QWidget* parent, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QSpinBox* numero(QWidget* parent, const char* nome)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(0, 999999);
    return s;
}

} // namespace

TfrmRedimensionamento::TfrmRedimensionamento(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmRedimensionamento"), parent)
    , m_grupos(new OpeningComboBox(this))
    , m_grade(new QTableWidget(0, 9, this))
    , m_agente(new QComboBox(this))
    , m_maleta(new QLineEdit(this))
    , m_chuva(new QCheckBox(QStringLiteral("C&huva"), this))
    , m_inicial(numero(this, "edtSeqInicial"))
    , m_final(numero(this, "edtSeqFinal"))
    , m_quantasRotas(numero(this, "edtRotas"))
    , m_pedacos(numero(this, "edtPedacos"))
    , m_validar(botao(this, QStringLiteral("&Validar"), "btnValidar"))
    , m_incluirAgentes(botao(this, QStringLiteral("&Incluir Agentes"), "btnIncluirAgentes"))
    , m_imprimir(botao(this, QStringLiteral("Im&primir"), "btnImprimir"))
    , m_alterar(botao(this, QStringLiteral("&Alterar"), "btnAlterar"))
    , m_redimensionar(botao(this, QStringLiteral("R&edimensionar"), "btnRedimensionar"))
    , m_dividir(botao(this, QStringLiteral("&Dividir"), "btnDividir"))
    , m_equilibrar(botao(this, QStringLiteral("E&quilibrar"), "btnEquilibrar"))
{
    m_grupos->setObjectName(QStringLiteral("cmbGrupo"));
    m_grade->setObjectName(QStringLiteral("grdRotas"));
    m_agente->setObjectName(QStringLiteral("cmbAgente"));
    m_maleta->setObjectName(QStringLiteral("edtMaleta"));
    m_maleta->setValidator(new QIntValidator(0, 999999, m_maleta));
    m_chuva->setObjectName(QStringLiteral("chkChuva"));
    m_grade->setHorizontalHeaderLabels(
        {"Rota", "Maleta", "Agente", "Nome", "Chuva", "Seq Inicial", "Seq Final", "Ligações", "Divergencia"});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    auto* topo = new QFormLayout;
    topo->addRow(QStringLiteral("&Grupo:"), m_grupos);
    clientLayout()->addLayout(topo);
    clientLayout()->addWidget(m_grade, 1);

    auto* editores = new QGridLayout;
    editores->addWidget(new QLabel(QStringLiteral("Agente:"), this), 0, 0);
    editores->addWidget(m_agente, 0, 1, 1, 3);
    editores->addWidget(new QLabel(QStringLiteral("Maleta:"), this), 1, 0);
    editores->addWidget(m_maleta, 1, 1);
    editores->addWidget(m_chuva, 1, 2);
    editores->addWidget(new QLabel(QStringLiteral("Seq. Inicial:"), this), 2, 0);
    editores->addWidget(m_inicial, 2, 1);
    editores->addWidget(new QLabel(QStringLiteral("Seq. Final:"), this), 2, 2);
    editores->addWidget(m_final, 2, 3);
    editores->addWidget(new QLabel(QStringLiteral("Redimensionar para:"), this), 3, 0);
    editores->addWidget(m_quantasRotas, 3, 1);
    editores->addWidget(new QLabel(QStringLiteral("rota(s)"), this), 3, 2);
    editores->addWidget(new QLabel(QStringLiteral("Quebrar rota em:"), this), 4, 0);
    editores->addWidget(m_pedacos, 4, 1);
    editores->addWidget(new QLabel(QStringLiteral("rota(s)"), this), 4, 2);
    clientLayout()->addLayout(editores);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b :
         {m_validar, m_incluirAgentes, m_imprimir, m_alterar, m_redimensionar, m_dividir, m_equilibrar})
        botoes->addWidget(b);
    clientLayout()->addLayout(botoes);

    // The group list is read from the database when the box announces its opening, so it follows
    // changes made since the last time.
    connect(m_grupos, &OpeningComboBox::opening, this, &TfrmRedimensionamento::abrirGrupos);
    // activated comes from a user's choice, not from code, so abrirGrupos can clear and refill the
    // box without reloading the routes.
    connect(m_grupos, &QComboBox::activated, this, &TfrmRedimensionamento::escolherGrupo);
    connect(m_grade, &QTableWidget::currentCellChanged, this, &TfrmRedimensionamento::mostrarRota);
    connect(m_validar, &QPushButton::clicked, this, &TfrmRedimensionamento::validar);
    connect(m_incluirAgentes, &QPushButton::clicked, this, &TfrmRedimensionamento::incluirAgentes);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmRedimensionamento::imprimir);
    connect(m_alterar, &QPushButton::clicked, this, &TfrmRedimensionamento::alterar);
    connect(m_redimensionar, &QPushButton::clicked, this, &TfrmRedimensionamento::redimensionar);
    connect(m_dividir, &QPushButton::clicked, this, &TfrmRedimensionamento::dividir);
    connect(m_equilibrar, &QPushButton::clicked, this, &TfrmRedimensionamento::equilibrar);
    // A change in the editors offers "Alterar" once the range can be a route's.
    const auto mudou = [this] {
        m_alterar->setEnabled(grupo().has_value() && m_inicial->value() >= 1 && m_final->value() > 0);
    };
    connect(m_agente, &QComboBox::activated, this, mudou);
    // textEdited, like activated and clicked, is not sent for values set by code, so mostrarRota
    // can fill these editors without offering "Alterar".
    connect(m_maleta, &QLineEdit::textEdited, this, mudou);
    connect(m_chuva, &QCheckBox::clicked, this, mudou);
    // valueChanged is also sent for setValue, so the focus test separates typing from the filling
    // done by mostrarRota.
    connect(m_inicial, &QSpinBox::valueChanged, this, [this, mudou] {
        if (m_inicial->hasFocus())
            mudou();
    });
    connect(m_final, &QSpinBox::valueChanged, this, [this, mudou] {
        if (m_final->hasFocus())
            mudou();
    });
    resize(900, 620);
}

bool TfrmRedimensionamento::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Redimensionamento"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    try {
        // With no group to work on, a message is shown and the preparation fails before the rights
        // are read or the base class is prepared.
        if (planning::GruposParaRedimensionamento(workstation().db()).empty()) {
            workstation().prompter().information(
                QStringLiteral("Não Existem Grupos para fazer o redimensionamento."));
            return false;
        }
        // The right is read once here and kept; a right granted or withdrawn later takes effect at
        // the next Prepara.
        m_permitido =
            app::TemDireito(workstation().db(), workstation().userKey(), app::kDireitoRedimensionar);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        return false;
    }
    habilitar();
    return TfrmBaseClient::Prepara();
}

std::optional<int> TfrmRedimensionamento::grupo() const
{
    // The blank entry is added without data, so it counts as no group, as does a box that has not
    // been filled yet.
    return m_grupos->currentData().isValid() ? std::optional(m_grupos->currentData().toInt()) : std::nullopt;
}

std::optional<int> TfrmRedimensionamento::rotaAtual() const
{
    const int linha = m_grade->currentRow();
    // The row is checked against the vector because escolherGrupo replaces m_rotas before it
    // resizes the grid, so for a moment the two can differ in length.
    return linha < 0 || linha >= int(m_rotas.size()) ? std::nullopt
                                                     : std::optional(m_rotas[std::size_t(linha)].rota);
}

void TfrmRedimensionamento::abrirGrupos()
{
    // Taken before clear, which would discard it, so that the same group can be chosen again once
    // the list is refilled.
    const QVariant atual = m_grupos->currentData();
    m_grupos->clear();
    m_grupos->addItem(QString());
    try {
        for (int g : planning::GruposParaRedimensionamento(workstation().db()))
            m_grupos->addItem(QString::number(g), g);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // findData gives -1 when the former group is no longer listed, and the maximum turns that into
    // 0, the blank entry.
    m_grupos->setCurrentIndex(std::max(0, m_grupos->findData(atual)));
}

void TfrmRedimensionamento::escolherGrupo()
{
    // Emptied before the queries, so the blank entry, or a failure while reading the routes,
    // leaves an empty grid instead of the previous group's rows.
    m_rotas.clear();
    m_agente->clear();
    m_statusGrupo = 0;
    if (const std::optional<int> g = grupo()) {
        try {
            m_rotas = planning::RotasParaPlanejamento(workstation().db(), *g);
            m_statusGrupo = planning::StatusMaisAvancado(workstation().db(), *g);
            // This entry carries no data; alterar recognises it by that and sets no agent.
            m_agente->addItem(QString());
            for (const planning::AgenteDaLista& a : planning::ListarAgentes(workstation().db(), *g))
                m_agente->addItem(QStringLiteral("%1 · %2").arg(a.codigo).arg(a.nome), a.codigo);
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    m_grade->setRowCount(int(m_rotas.size()));
    for (int i = 0; i < int(m_rotas.size()); ++i) {
        const planning::RotaPlanejamento& r = m_rotas[std::size_t(i)];
        // The cells follow the order of the header labels set in the constructor. An agent of 0
        // means none and is shown as an empty cell.
        const QStringList celulas = {QString::number(r.rota),
                                     QString::number(r.maleta),
                                     r.agente ? QString::number(r.agente) : QString(),
                                     r.nomeAgente,
                                     r.chuva,
                                     QString::number(r.sequenciaInicial),
                                     QString::number(r.sequenciaFinal),
                                     QString::number(r.ligacoes),
                                     QString::number(r.divergencia)};
        // The table takes ownership of the new item and deletes the one it replaces, so reloading
        // needs no cleanup.
        for (int c = 0; c < celulas.size(); ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // Starts the resize count at the present size: a group of 8 routes offers 8.
    m_quantasRotas->setValue(int(m_rotas.size()));
    if (!m_rotas.empty())
        m_grade->setCurrentCell(0, 0);
    // Called directly as well, because an empty group makes no cell current and so would not reach
    // habilitar through mostrarRota.
    habilitar();
}

void TfrmRedimensionamento::mostrarRota()
{
    const int linha = m_grade->currentRow();
    // A piece count typed for one route must not carry over to the next, so dividing needs a new
    // entry after a change of row.
    m_pedacos->setValue(0);
    if (linha < 0 || linha >= int(m_rotas.size()))
        return;
    const planning::RotaPlanejamento& r = m_rotas[std::size_t(linha)];
    m_maleta->setText(QString::number(r.maleta));
    // A route without an agent, or with one missing from the list, gives -1 here and falls back to
    // the blank entry.
    m_agente->setCurrentIndex(std::max(0, m_agente->findData(r.agente)));
    m_inicial->setValue(r.sequenciaInicial);
    m_final->setValue(r.sequenciaFinal);
    m_chuva->setChecked(r.chuva == QLatin1String("S"));
    // Comes last for two reasons: the end editor depends on the row now current, and setting a
    // spin box that has the focus may just have enabled "Alterar", which this turns off again.
    habilitar();
}

void TfrmRedimensionamento::habilitar()
{
    using data::RouteStatus::Recebido;
    const bool temGrupo = grupo().has_value();
    // m_statusGrupo holds the furthest status in the group, so a single route beyond Recebido
    // blocks rebuilding for the whole group, even for a user with the right.
    const bool reconstruir = m_permitido && m_statusGrupo == Recebido;
    // With 5 routes this is true on row 4. The end sequence of that last route stays locked, while
    // its start follows the right alone.
    const bool ultimaRota = !m_rotas.empty() && m_grade->currentRow() == int(m_rotas.size()) - 1;
    m_inicial->setEnabled(m_permitido);
    m_final->setEnabled(m_permitido && !ultimaRota && m_statusGrupo == Recebido);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_redimensionar, m_dividir, m_equilibrar, m_quantasRotas, m_pedacos})
        w->setEnabled(temGrupo && reconstruir);
    // Checking and assigning agents need a group but not the right. The print button is left alone
    // here, since imprimir answers a click without a group itself.
    for (QWidget* w : std::initializer_list<QWidget*>{m_validar, m_incluirAgentes})
        w->setEnabled(temGrupo);
    m_alterar->setEnabled(false); // until the editors change
}

void TfrmRedimensionamento::concluir(const data::OperationResult& resultado, std::optional<int> rota)
{
    // A refusal returns before the reload, so the values the user typed stay in the editors for
    // correction.
    if (!resultado.ok) {
        workstation().prompter().error(resultado.message);
        return;
    }
    escolherGrupo();
    // The reload makes the first row current, so the route just changed is looked up by its
    // number, not by its old row, which may have moved. If the number is gone, the first row stays
    // current.
    if (rota)
        for (int i = 0; i < int(m_rotas.size()); ++i)
            if (m_rotas[std::size_t(i)].rota == *rota)
                m_grade->setCurrentCell(i, 0);
}

void TfrmRedimensionamento::validar()
{
    const std::optional<int> g = grupo();
    if (!g)
        return;
    try {
        const planning::ValidacaoGrupo v = planning::ValidarGrupo(workstation().db(), *g);
        // Without divergences a plain message ends the check; otherwise the user picks the length
        // of the report, yes giving the summary and no the complete text.
        if (!v.divergente()) {
            workstation().prompter().information(planning::msgSemDivergencias(*g));
            return;
        }
        const bool resumo = workstation().prompter().confirm(planning::msgPerguntaDivergencias(*g));
        workstation().prompter().error(resumo ? v.resumo : v.completo);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRedimensionamento::incluirAgentes()
{
    // Called without a route, so after success the selection goes to the first row.
    if (const std::optional<int> g = grupo())
        concluir(planning::IncluirAgentes(workstation().db(), *g).resultado);
}

void TfrmRedimensionamento::imprimir()
{
    const std::optional<int> g = grupo();
    if (!g) {
        workstation().prompter().error(QStringLiteral("Selecionar o grupo."));
        m_grupos->setFocus();
        return;
    }
    try {
        // The report is built from a new query on the group, not from m_rotas, so it does not
        // depend on what the grid shows.
        showReportPreview(print::routeSummaryReport(*g, reports::ResumoRotas(workstation().db(), *g)), this);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

void TfrmRedimensionamento::alterar()
{
    const std::optional<int> g = grupo();
    const std::optional<int> rota = rotaAtual();
    if (!g || !rota)
        return;
    // rotaAtual returned a value, so the current row is a valid index here. The reference is good
    // until concluir reloads m_rotas and must not be used after that.
    const planning::RotaPlanejamento& atual = m_rotas[std::size_t(m_grade->currentRow())];
    planning::AlteracaoRota alteracao;
    alteracao.chuva = m_chuva->isChecked();
    alteracao.maleta = m_maleta->text().toInt();
    // With the blank entry chosen, the agent field keeps its default value.
    if (m_agente->currentData().isValid())
        alteracao.agente = m_agente->currentData().toInt();
    // Both ends are sent when either differs: for a route of 101 to 200 whose end is set to 180,
    // the request carries 101 and 180. If just the maleta, agent or rain flag changed, neither is
    // set.
    if (m_inicial->value() != atual.sequenciaInicial || m_final->value() != atual.sequenciaFinal) {
        alteracao.primeiraSequencia = m_inicial->value();
        alteracao.ultimaSequencia = m_final->value();
    }
    // Passing the route lets concluir return to it after the reload, so the user can go on editing
    // the same one.
    concluir(planning::AlterarRota(workstation().db(), workstation().userKey(), *g, *rota, alteracao), rota);
}

void TfrmRedimensionamento::redimensionar()
{
    // A count of 0 is ignored without a message. Any other count goes to the planning function,
    // even one equal to the present number of routes.
    if (const std::optional<int> g = grupo(); g && m_quantasRotas->value() > 0)
        concluir(planning::RedimensionarGrupo(workstation().db(), workstation().userKey(), *g,
                                              m_quantasRotas->value())
                     .resultado);
}

void TfrmRedimensionamento::dividir()
{
    const std::optional<int> g = grupo();
    const std::optional<int> rota = rotaAtual();
    if (!g || !rota)
        return;
    const int pedacos = m_pedacos->value();
    // One piece would leave the route whole, so the smallest accepted count is 2. As mostrarRota
    // resets the field to 0, a click without a new entry ends here, with the focus moved to the
    // field.
    if (pedacos <= 1) {
        workstation().prompter().error(planning::kMsgQuantidadeSuperiorA1);
        m_pedacos->setFocus();
        return;
    }
    // Asked after the count is checked, so the question shows a usable number; answering no leaves
    // the routes and the editors as they were.
    if (!workstation().prompter().confirm(
            QStringLiteral("Confirma a criação de %1 novas rotas ?").arg(pedacos)))
        return;
    concluir(
        planning::DividirRota(workstation().db(), workstation().userKey(), *g, *rota, pedacos).resultado);
}

void TfrmRedimensionamento::equilibrar()
{
    const std::optional<int> g = grupo();
    if (!g)
        return;
    // The full result is kept, not just its outcome, because the summary below is made from it.
    const planning::ResultadoRedimensionamento r =
        planning::EquilibrarGrupo(workstation().db(), workstation().userKey(), *g);
    // The grid is reloaded before the summary appears, so the new routes are already behind the
    // message. After a failure concluir has shown the error, and the test below prevents a second
    // message.
    concluir(r.resultado);
    if (r.resultado.ok)
        workstation().prompter().information(planning::ResumoRedimensionamento(r));
}

} // namespace tarvelo::gui
