/*
 * Lets an operator view and correct the four yes/no flags of a group's on-line routes. Opening the
 * group box reloads the groups; choosing one fills m_indicadores and the grid, where row i stands
 * for element i, and the current row decides what the choices show. Editing runs from altera to
 * confirma or cancela, and editar locks the group and the grid meanwhile. confirma writes the
 * flags and reads the group's list again; cancela restores the choices from m_indicadores.
 */
#include "altera_movimento_window.h"

#include "core/data/database_error.h"
#include "core/online/route_lists.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" nos Indicativos de Movimentação on-line.");
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

QString tres(int numero)
{
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

bool sim(const QString& indicador)
{
    // Blanks around the letter and its case do not matter: " s " counts as yes. Everything else,
    // an empty flag included, counts as no.
    return indicador.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// The flags of a route in the order of the choices and of the grid's columns after the route.
std::array<QString, 4> flagsOf(const online::IndicadoresRoteiro& r)
{
    return {r.enviado, r.obtido, r.validado, r.processado};
}

} // namespace

TfrmAlteraMovimento::TfrmAlteraMovimento(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmAlteraMovimento"), parent)
    , m_grupo(new OpeningComboBox(this))
    , m_rotas(new QTableWidget(this))
    , m_altera(new QPushButton(QStringLiteral("&Altera"), this))
    , m_confirma(new QPushButton(QStringLiteral("&Confirma"), this))
    , m_cancela(new QPushButton(QStringLiteral("C&ancela"), this))
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_rotas->setObjectName(QStringLiteral("grdRoteiros"));
    m_altera->setObjectName(QStringLiteral("btnAltera"));
    m_confirma->setObjectName(QStringLiteral("btnConfirma"));
    m_cancela->setObjectName(QStringLiteral("btnCancela"));

    auto* selecao = new QHBoxLayout;
    auto* rotuloGrupo = new QLabel(QStringLiteral("&Grupo:"), this);
    rotuloGrupo->setBuddy(m_grupo);
    selecao->addWidget(rotuloGrupo);
    selecao->addWidget(m_grupo, 1);
    selecao->addStretch(2);
    clientLayout()->addLayout(selecao);

    m_rotas->setColumnCount(5);
    m_rotas->setHorizontalHeaderLabels({QStringLiteral("Roteiro"), QStringLiteral("Enviado"),
                                        QStringLiteral("Retorno"), QStringLiteral("Validado"),
                                        QStringLiteral("Processado")});
    m_rotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rotas->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rotas->horizontalHeader()->setStretchLastSection(true);
    m_rotas->verticalHeader()->hide();
    clientLayout()->addWidget(m_rotas, 1);

    auto* edicao = new QGroupBox(this);
    auto* grade = new QGridLayout(edicao);
    // These names, the labels and the column headings follow the order of flagsOf, and confirma
    // passes the choices on by the same index, so a change of order must reach them all.
    const char* const nomes[] = {"cmbEnviado", "cmbObtido", "cmbValidado", "cmbProcessado"};
    const QStringList rotulos{QStringLiteral("Enviado ao Psion"), QStringLiteral("Retorno do Psion"),
                              QStringLiteral("Validação"), QStringLiteral("Processamento")};
    for (int i = 0; i < 4; ++i) {
        auto* escolha = new QComboBox(edicao);
        escolha->setObjectName(QLatin1String(nomes[i]));
        escolha->addItems({kSim, kNao});
        escolha->setEnabled(false);
        m_escolhas[static_cast<std::size_t>(i)] = escolha;
        grade->addWidget(new QLabel(rotulos[i], edicao), i / 2, (i % 2) * 2);
        grade->addWidget(escolha, i / 2, (i % 2) * 2 + 1);
    }
    clientLayout()->addWidget(edicao);

    for (QPushButton* b : {m_altera, m_confirma, m_cancela}) {
        // count() is read anew for each button, so all three land before the last two items and
        // keep their order: from a count of 2 they go to positions 0, 1 and 2.
        bottomLayout()->insertWidget(bottomLayout()->count() - 2, b);
        b->hide();
    }

    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmAlteraMovimento::abrirGrupos);
    // The lambda drops the index that the signal carries; connected directly, it would arrive as
    // rotaAtual and be taken for a route number.
    connect(m_grupo, &QComboBox::currentIndexChanged, this, [this] { listarRotas(); });
    connect(m_rotas, &QTableWidget::currentCellChanged, this, &TfrmAlteraMovimento::mostrarRota);
    connect(m_altera, &QPushButton::clicked, this, &TfrmAlteraMovimento::altera);
    connect(m_confirma, &QPushButton::clicked, this, &TfrmAlteraMovimento::confirma);
    connect(m_cancela, &QPushButton::clicked, this, &TfrmAlteraMovimento::cancela);
    resize(560, 420);
}

bool TfrmAlteraMovimento::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Indicativos de Movimentação on-line"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0.0"));
    editar(false);
    mostrarRota(); // no route yet: the choices stay blank
    return TfrmBaseClient::Prepara();
}

void TfrmAlteraMovimento::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    // Clearing and refilling would fire currentIndexChanged and make listarRotas rebuild the grid
    // just because the list was opened.
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    // Without the movement database the list stays empty.
    try {
        for (int g : online::GruposComIndicadores(workstation().db()))
            m_grupo->addItem(QString::number(g));
    } catch (const data::DatabaseError&) {
        return;
    }
    // Restores the earlier choice by its text. With none, findText returns -1 and undoes the
    // automatic selection of the first added item, so picking that group later still counts as a
    // change.
    m_grupo->setCurrentIndex(m_grupo->findText(atual));
}

void TfrmAlteraMovimento::listarRotas(int rotaAtual)
{
    // Emptied first, so that text that is no number, or a failed read, leaves no routes of the
    // former group behind.
    m_indicadores.clear();
    bool ok = false;
    const int grupo = m_grupo->currentText().toInt(&ok);
    if (ok) {
        try {
            m_indicadores = online::IndicadoresDoGrupo(workstation().db(), grupo);
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    int atual = -1;
    {
        // Blocked while rows and the current cell change, as currentCellChanged would call
        // mostrarRota on a half-filled grid; it is called once at the end instead.
        const QSignalBlocker quieto(m_rotas);
        m_rotas->clearSelection();
        m_rotas->setRowCount(static_cast<int>(m_indicadores.size()));
        for (int i = 0; i < m_indicadores.size(); ++i) {
            const online::IndicadoresRoteiro& r = m_indicadores[i];
            m_rotas->setItem(i, 0, new QTableWidgetItem(tres(r.rota())));
            const std::array<QString, 4> flags = flagsOf(r);
            for (int c = 0; c < 4; ++c)
                m_rotas->setItem(i, c + 1, new QTableWidgetItem(flags[static_cast<std::size_t>(c)]));
            if (r.rota() == rotaAtual)
                atual = i;
        }
        // If the wanted route is not among the rows, atual is still -1, which leaves no current
        // row and makes rotaAtual() return null.
        m_rotas->setCurrentCell(atual, 0);
    }
    mostrarRota();
}

// The pointer leads into m_indicadores and holds only until listarRotas replaces the list. Null
// means that no route is current.
const online::IndicadoresRoteiro* TfrmAlteraMovimento::rotaAtual() const
{
    const int linha = m_rotas->currentRow();
    return linha >= 0 && linha < m_indicadores.size() ? &m_indicadores[linha] : nullptr;
}

void TfrmAlteraMovimento::mostrarRota()
{
    const online::IndicadoresRoteiro* r = rotaAtual();
    for (QPushButton* b : {m_altera, m_confirma, m_cancela})
        b->setVisible(r != nullptr);
    if (!r) {
        for (QComboBox* escolha : m_escolhas)
            escolha->setCurrentIndex(-1);
        return;
    }
    const std::array<QString, 4> flags = flagsOf(*r);
    for (std::size_t i = 0; i < m_escolhas.size(); ++i)
        m_escolhas[i]->setCurrentText(sim(flags[i]) ? kSim : kNao);
}

void TfrmAlteraMovimento::editar(bool editando)
{
    // One of "&Altera" and "C&ancela" is enabled at a time, so Alt+A always means one of them.
    m_grupo->setEnabled(!editando);
    // A change of route would run mostrarRota and overwrite the choices being edited.
    m_rotas->setEnabled(!editando);
    for (QComboBox* escolha : m_escolhas)
        escolha->setEnabled(editando);
    m_altera->setEnabled(!editando);
    m_confirma->setEnabled(editando);
    m_cancela->setEnabled(editando);
}

void TfrmAlteraMovimento::altera()
{
    if (rotaAtual())
        editar(true);
}

void TfrmAlteraMovimento::confirma()
{
    const online::IndicadoresRoteiro* r = rotaAtual();
    if (!r)
        return;
    const auto escolhido = [this](int i) {
        return m_escolhas[static_cast<std::size_t>(i)]->currentText() == kSim;
    };
    // Copied out because listarRotas below clears the list that r points into.
    const int rota = r->rota();
    try {
        online::AlterarIndicadores(workstation().db(), r->seqRoteiro, r->codReferencia,
                                   {escolhido(0), escolhido(1), escolhido(2), escolhido(3)});
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        // Editing stays open after a failed write, with the choices as entered, so the operator
        // can confirm again or cancel.
        return;
    }
    editar(false);
    listarRotas(rota);
}

void TfrmAlteraMovimento::cancela()
{
    editar(false);
    // Editing leaves m_indicadores untouched, so showing the route again brings back the former
    // values without a read.
    mostrarRota();
}

} // namespace tarvelo::gui
