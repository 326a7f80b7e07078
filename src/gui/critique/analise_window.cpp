/*
 * Lets the operator pick a group and a route, loads the rows of that route that await critique and
 * steps through them. A group choice empties the routes; a route choice calls abrirLista, which
 * stores m_lista and calls mover, which fills m_ligacoes and hands one connection to
 * mostrarLigacao. m_linha indexes m_lista and is -1 while no list is open. Prepara has to succeed
 * first, because it creates the m_sessao that previews and critiques use. Database reads here go
 * through consultar, which turns a failure into a message.
 */
#include "analise_window.h"

#include "calculation_data_box.h"
#include "core/critique/critique.h"
#include "core/critique/critique_session.h"
#include "core/data/database_error.h"
#include "core/lifecycle/status_codes.h"
#include "decision_panel.h"
#include "gui/app/workstation.h"
#include "gui/app/opening_combo_box.h"
#include "related_connections_grid.h"
#include "selected_connection_box.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvelo::gui {

namespace {

QPushButton* botao(const QString& texto, const QString& nome, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// Signals stay blocked while the items change, since clear(), the first addItem and
// setCurrentIndex can each move the current index and would run grupoEscolhido or rotaEscolhida as
// if the operator had chosen. Index -1 leaves nothing selected, so grupo() and rota() answer -1
// until a real choice. They read the code back from the item data, not from the text.
void preencher(QComboBox* lista, const std::vector<int>& codigos)
{
    const QSignalBlocker quiet(lista);
    lista->clear();
    for (int codigo : codigos)
        lista->addItem(QString::number(codigo), codigo);
    lista->setCurrentIndex(-1);
}

// The typed value, when it is a non-negative integer.
std::optional<int> valorDigitado(const QLineEdit* campo)
{
    // toInt clears ok for empty text, letters or a number too big for int. "0042" gives 42; "-3"
    // parses but is below zero, so it gives nullopt just as "abc" does.
    bool ok = false;
    const int valor = campo->text().trimmed().toInt(&ok);
    return ok && valor >= 0 ? std::optional<int>(valor) : std::nullopt;
}

void esvaziar(QComboBox* lista)
{
    preencher(lista, {});
}

} // namespace

TfrmAnalise::TfrmAnalise(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmAnalise"), parent)
    , m_grupos(new OpeningComboBox(this))
    , m_rotas(new OpeningComboBox(this))
    , m_sequencia(new QLineEdit(this))
    , m_cdc(new QLineEdit(this))
    , m_primeiro(botao(QStringLiteral("|<"), QStringLiteral("btnPrimeiro"), this))
    , m_anterior(botao(QStringLiteral("<"), QStringLiteral("btnAnterior"), this))
    , m_proximo(botao(QStringLiteral(">"), QStringLiteral("btnProximo"), this))
    , m_ultimo(botao(QStringLiteral(">|"), QStringLiteral("btnUltimo"), this))
    , m_contagem(new QLabel(this))
    , m_relacionadas(new RelatedConnectionsGrid(this))
    , m_dadosCdc(new SelectedConnectionBox(this))
    , m_dadosCalculo(new CalculationDataBox(this))
    , m_painel(new DecisionPanel(this))
    , m_calcular(botao(QStringLiteral("Cal&cular"), QStringLiteral("btnCalcular"), this))
    , m_lote(botao(QStringLiteral("x"), QStringLiteral("btnLote"), this))
    , m_anteriores(new QListWidget(this))
{
    m_grupos->setObjectName(QStringLiteral("cmbGrupo"));
    m_rotas->setObjectName(QStringLiteral("cmbRota"));
    m_sequencia->setObjectName(QStringLiteral("edSequencia"));
    m_cdc->setObjectName(QStringLiteral("edCDC"));
    m_contagem->setObjectName(QStringLiteral("lblParaAnalise"));
    for (QComboBox* lista : {static_cast<QComboBox*>(m_grupos), static_cast<QComboBox*>(m_rotas)})
        lista->setMinimumContentsLength(4);
    for (QLineEdit* campo : {m_sequencia, m_cdc}) {
        // Nine digits keep the largest entry, 999999999, below the int limit of 2147483647.
        campo->setMaxLength(9);
        campo->setMaximumWidth(90);
        // Without the filter, eventFilter would not see these fields lose the focus.
        campo->installEventFilter(this);
    }
    for (QPushButton* navegacao : {m_primeiro, m_anterior, m_proximo, m_ultimo})
        navegacao->setMaximumWidth(32);

    auto* selecao = new QHBoxLayout;
    selecao->addWidget(new QLabel(QStringLiteral("Grupo:"), this));
    selecao->addWidget(m_grupos);
    selecao->addWidget(new QLabel(QStringLiteral("Rota:"), this));
    selecao->addWidget(m_rotas);
    selecao->addSpacing(12);
    selecao->addWidget(new QLabel(QStringLiteral("Sequência:"), this));
    selecao->addWidget(m_sequencia);
    selecao->addWidget(new QLabel(QStringLiteral("CDC:"), this));
    selecao->addWidget(m_cdc);
    for (QPushButton* navegacao : {m_primeiro, m_anterior, m_proximo, m_ultimo})
        selecao->addWidget(navegacao);
    selecao->addStretch(1);
    selecao->addWidget(m_contagem);

    auto* relacionadas = new QGroupBox(QStringLiteral("CDC's Relacionados"), this);
    auto* colunaRelacionadas = new QVBoxLayout(relacionadas);
    colunaRelacionadas->addWidget(m_relacionadas);
    m_relacionadas->setMaximumHeight(100);

    auto* anteriores = new QGroupBox(QStringLiteral("Críticas anteriores"), this);
    auto* colunaAnteriores = new QVBoxLayout(anteriores);
    colunaAnteriores->addWidget(m_anteriores);
    m_anteriores->setObjectName(QStringLiteral("lstCriticasAnteriores"));
    m_anteriores->setFocusPolicy(Qt::NoFocus);
    // It takes what room is left: the window must still fit a 1366x768 screen.
    m_anteriores->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    colunaAnteriores->setContentsMargins(4, 2, 4, 2);

    auto* direita = new QVBoxLayout;
    direita->addWidget(m_dadosCalculo);
    direita->addWidget(m_painel);
    direita->addWidget(anteriores, 1);
    auto* dados = new QHBoxLayout;
    dados->addWidget(m_dadosCdc, 3);
    dados->addLayout(direita, 2);

    clientLayout()->addLayout(selecao);
    clientLayout()->addWidget(relacionadas);
    clientLayout()->addLayout(dados, 1);
    bottomLayout()->insertWidget(0, m_calcular);
    bottomLayout()->insertWidget(1, m_lote);
    // Stays hidden until Prepara has read the operator's lote flag.
    m_lote->setVisible(false);
    m_lote->setEnabled(false);
    // A click must not take the focus from the typed reading first: leaving
    // it would preview it once more before the critique does.
    m_calcular->setFocusPolicy(Qt::TabFocus);
    resize(1000, 680);

    connect(m_grupos, &OpeningComboBox::opening, this, &TfrmAnalise::abrirGrupos);
    connect(m_rotas, &OpeningComboBox::opening, this, &TfrmAnalise::abrirRotas);
    // Refills made by preencher do not reach these two slots, because it blocks the signals.
    connect(m_grupos, &QComboBox::currentIndexChanged, this, &TfrmAnalise::grupoEscolhido);
    connect(m_rotas, &QComboBox::currentIndexChanged, this, &TfrmAnalise::rotaEscolhida);
    connect(m_sequencia, &QLineEdit::returnPressed, this, [this] {
        localizar(m_sequencia, &critique::ItemCritica::sequencia, QStringLiteral("Sequência "),
                  QStringLiteral(" não encontrada !"));
    });
    connect(m_cdc, &QLineEdit::returnPressed, this, [this] {
        localizar(m_cdc, &critique::ItemCritica::matricula, QStringLiteral("CDC "),
                  QStringLiteral(" não encontrado!"));
    });
    // These four need no bounds check: mover ignores a row outside the list, such as the -1 that
    // size() - 1 gives when it is empty.
    connect(m_primeiro, &QPushButton::clicked, this, [this] { mover(0); });
    connect(m_anterior, &QPushButton::clicked, this, [this] { mover(m_linha - 1); });
    connect(m_proximo, &QPushButton::clicked, this, [this] { mover(m_linha + 1); });
    connect(m_ultimo, &QPushButton::clicked, this, [this] { mover(int(m_lista.size()) - 1); });
    // The third argument is the previous row. Moving between columns of one row must not show the
    // connection again, which would reset the decision panel; a row of -1 means the grid has no
    // current cell.
    connect(m_relacionadas, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (linha >= 0 && linha != anterior)
            mostrarLigacao(linha);
    });
    connect(m_painel, &DecisionPanel::previaPedida, this, [this] { previa(true); });
    // A preview on the screen follows "Ajustar".
    connect(m_dadosCalculo, &CalculationDataBox::ajustarAlterado, this, [this] {
        // Without a preview on the screen the tick is only read later, by the next call of previa.
        if (m_previa)
            previa(true);
    });
    connect(m_calcular, &QPushButton::clicked, this, &TfrmAnalise::calcular);
    connect(m_lote, &QPushButton::clicked, this, &TfrmAnalise::processarLote);
    // Runs last because it uses the widgets built above. It leaves both fields empty and the
    // navigation, the panel and Calcular disabled.
    fecharLista();
}

// Defined here, where critique_session.h is included: the header only declares SessaoCritica, and
// unique_ptr needs the complete type to delete it.
TfrmAnalise::~TfrmAnalise() = default;

// Runs the query and reports a DatabaseError to the operator; other exceptions pass through.
// Callers that ignore the result rely on their local containers staying empty when the query
// throws before assigning them.
bool TfrmAnalise::consultar(const std::function<void()>& consulta)
{
    try {
        consulta();
        return true;
    } catch (const data::DatabaseError& e) {
        workstation().prompter().error(e.text());
        return false;
    }
}

// Returns false, after a message, when the database fails or no group awaits critique. The session
// is created together with the first read, so it exists before a list can be opened; previa and
// criticar use m_sessao without a null check.
bool TfrmAnalise::Prepara()
{
    std::vector<int> grupos;
    if (!consultar([&] {
            grupos = critique::GruposParaCritica(workstation().db());
            m_sessao =
                std::make_unique<critique::SessaoCritica>(workstation().db(), workstation().operador());
        }))
        return false;
    if (grupos.empty()) {
        workstation().prompter().information(QStringLiteral("Não Existem Grupos para fazer a crítica."));
        return false;
    }
    preencher(m_grupos, grupos);
    setCaptionPanelTop(QStringLiteral("Crítica"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    m_lote->setVisible(workstation().operador().lote);
    m_lote->setEnabled(workstation().operador().lote);
    return TfrmBaseClient::Prepara();
}

void TfrmAnalise::showEvent(QShowEvent* event)
{
    TfrmBaseClient::showEvent(event);
    if (Fechar() || m_ativacaoLigada)
        return;
    // A window can be shown many times; the flag keeps a second show from connecting the signal
    // again.
    m_ativacaoLigada = true;
    if (auto* janela = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Starting with this window as the last active one keeps its first activation from running
        // aoAtivar in addition to the timer below.
        m_ultimaAtiva = janela;
        // Coming back from another window of the area counts as activation.
        connect(janela->mdiArea(), &QMdiArea::subWindowActivated, this, [this, janela](QMdiSubWindow* ativa) {
            // Qt sends null when no subwindow is active. Keeping m_ultimaAtiva then means that
            // returning straight to this window does not count as coming from another one.
            if (!ativa)
                return;
            if (ativa == janela && m_ultimaAtiva != janela)
                aoAtivar();
            m_ultimaAtiva = ativa;
        });
    }
    // Waits for the event loop, so the move and the focus change come after the current show event
    // has been handled.
    QTimer::singleShot(0, this, &TfrmAnalise::aoAtivar);
}

void TfrmAnalise::aoAtivar()
{
    // In the area it is the surrounding subwindow that has to move, not the form inside it.
    QWidget* janela = parentWidget() ? parentWidget() : this;
    janela->move(1, 1);
    fitInArea();
    m_grupos->setFocus();
}

bool TfrmAnalise::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the sequence or number field shows the current row again; a
    // message box taking the focus is not leaving.
    if ((watched == m_sequencia || watched == m_cdc) && event->type() == QEvent::FocusOut) {
        // The cast relies on the FocusOut test above. The event still goes on to the base class,
        // so the field handles its loss of focus as usual.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            mostrarPosicao();
    }
    return TfrmBaseClient::eventFilter(watched, event);
}

// Cancelling gives an empty string, which lerData turns into an invalid date. Being virtual, the
// question can be replaced by a subclass.
QString TfrmAnalise::perguntarDataLeitura()
{
    return QInputDialog::getText(this, QStringLiteral("Informar a data de leitura (dd/MM/aaaa): "),
                                 QStringLiteral("Informe Data de Leitura"), QLineEdit::Normal, QString());
}

// Choosing what to review

int TfrmAnalise::grupo() const
{
    // The index is tested first because currentData() is empty without a selection and toInt()
    // would give 0, which could pass for a code.
    return m_grupos->currentIndex() < 0 ? -1 : m_grupos->currentData().toInt();
}

int TfrmAnalise::rota() const
{
    return m_rotas->currentIndex() < 0 ? -1 : m_rotas->currentData().toInt();
}

// Reads the groups anew each time the list is about to open. The earlier choice is dropped with
// everything that hung on it, and a failed read leaves the list empty.
void TfrmAnalise::abrirGrupos()
{
    fecharLista();
    esvaziar(m_rotas);
    m_painel->limpar();
    std::vector<int> grupos;
    consultar([&] { grupos = critique::GruposParaCritica(workstation().db()); });
    preencher(m_grupos, grupos);
}

// Reads the routes and the abnormalities of the chosen group as the list opens. Both are emptied
// first, so nothing of an earlier group remains when no group is selected or the read fails.
void TfrmAnalise::abrirRotas()
{
    fecharLista();
    esvaziar(m_rotas);
    m_painel->setAnormalidades({});
    if (grupo() < 0) {
        workstation().prompter().information(QStringLiteral("Selecionar um grupo."));
        return;
    }
    std::vector<int> rotas;
    QStringList anormalidades;
    consultar([&] {
        rotas = critique::RotasParaCritica(workstation().db(), grupo());
        anormalidades = critique::Anormalidades(workstation().db(), grupo());
    });
    preencher(m_rotas, rotas);
    m_painel->setAnormalidades(anormalidades);
}

void TfrmAnalise::grupoEscolhido()
{
    // The routes shown belonged to the group before.
    fecharLista();
    esvaziar(m_rotas);
}

void TfrmAnalise::rotaEscolhida()
{
    // Starting from 0 lands on the first row whose sequence is not negative.
    if (grupo() >= 0 && rota() >= 0)
        abrirLista(0);
}

// The critique list

void TfrmAnalise::fecharLista()
{
    // The list and its index are reset together, before mostrarPosicao reads them to empty the
    // fields and disable the navigation.
    m_lista.clear();
    m_linha = -1;
    m_contagem->clear();
    m_ligacoes.clear();
    m_relacionadas->mostrar(m_ligacoes);
    limparLigacao();
    m_dadosCalculo->mostrarVariacao(QString());
    mostrarPosicao();
}

// Loads the route and goes to the first row, in list order, whose sequence is at least the one
// given. The new list is read into a local first, so a failed query leaves the old one on the
// screen.
void TfrmAnalise::abrirLista(int sequencia)
{
    std::vector<critique::ItemCritica> lista;
    if (!consultar([&] { lista = critique::ListaCritica(workstation().db(), grupo(), rota()); }))
        return;
    fecharLista();
    m_lista = std::move(lista);
    if (m_lista.empty())
        return;
    m_contagem->setText(QStringLiteral("Para análise: ") + QString::number(m_lista.size()));
    const auto seguinte =
        std::find_if(m_lista.begin(), m_lista.end(),
                     [sequencia](const critique::ItemCritica& i) { return i.sequencia >= sequencia; });
    // With sequences 10, 30 and 40, asking for 20 gives index 1, the row with 30; asking for 50
    // finds none and falls back to index 2, the last row.
    mover(seguinte == m_lista.end() ? int(m_lista.size()) - 1 : int(seguinte - m_lista.begin()));
}

// Makes a row current and loads its related connections. A row outside the list changes nothing.
// If the query fails, m_ligacoes ends up empty and no connection is shown, though the row stays
// current.
void TfrmAnalise::mover(int linha)
{
    if (linha < 0 || linha >= int(m_lista.size()))
        return;
    m_linha = linha;
    mostrarPosicao();
    std::vector<critique::LigacaoCritica> ligacoes;
    consultar([&] {
        ligacoes =
            critique::LigacoesRelacionadas(workstation().db(), grupo(), rota(), m_lista[linha].matricula);
    });
    m_ligacoes = std::move(ligacoes);
    m_relacionadas->mostrar(m_ligacoes);
    limparLigacao();
    m_dadosCalculo->mostrarVariacao(QString());
    if (m_ligacoes.empty())
        return;
    // Opens on the first related connection that is in critique, or on the first of all when none
    // is.
    const auto emCritica =
        std::find_if(m_ligacoes.begin(), m_ligacoes.end(), [](const critique::LigacaoCritica& l) {
            return l.status == data::ConnectionStatus::EmCritica;
        });
    const int posicao = emCritica == m_ligacoes.end() ? 0 : int(emCritica - m_ligacoes.begin());
    m_relacionadas->posicionar(posicao);
    // Has to follow limparLigacao, which empties this label through CalculationDataBox::limpar.
    // mostrarLigacao does not touch it, so the text remains the one for the connection chosen
    // here.
    m_dadosCalculo->mostrarVariacao(critique::TextoVariacaoConsumo(m_ligacoes[posicao], QLocale()));
    mostrarLigacao(posicao);
}

void TfrmAnalise::mostrarPosicao()
{
    const bool naLista = m_linha >= 0 && m_linha < int(m_lista.size());
    m_sequencia->setText(naLista ? QString::number(m_lista[m_linha].sequencia) : QString());
    m_cdc->setText(naLista ? QString::number(m_lista[m_linha].matricula) : QString());
    // With three rows, row 0 disables the two backward buttons and row 2 the two forward ones, as
    // 2 + 1 is not below 3. A single row disables all four.
    m_primeiro->setEnabled(naLista && m_linha > 0);
    m_anterior->setEnabled(naLista && m_linha > 0);
    m_proximo->setEnabled(naLista && m_linha + 1 < int(m_lista.size()));
    m_ultimo->setEnabled(naLista && m_linha + 1 < int(m_lista.size()));
}

// chave selects which member of ItemCritica is compared, so one search serves both fields. Text
// that is not a number, or an empty list, gives no message.
void TfrmAnalise::localizar(QLineEdit* campo, int critique::ItemCritica::*chave, const QString& antes,
                            const QString& depois)
{
    const QString digitado = campo->text().trimmed();
    if (const std::optional<int> valor = valorDigitado(campo); valor && !m_lista.empty()) {
        const auto it = std::find_if(m_lista.begin(), m_lista.end(),
                                     [&](const critique::ItemCritica& i) { return i.*chave == *valor; });
        if (it == m_lista.end())
            workstation().prompter().information(antes + digitado + depois);
        else
            mover(int(it - m_lista.begin()));
    }
    // Puts the current row's values back after a failed search, so the fields do not keep a number
    // that is not the row shown.
    mostrarPosicao();
}

} // namespace tarvelo::gui
