/*
 * Searches for a customer and shows the answer in three dependent steps. pesquisar() fills m_busca
 * and the main grid with the sets found, mostrarConjunto() reads the members of the current set
 * into m_conjunto, and mostrarMembro() shows the current member's data and loads the detail tabs.
 * Grid rows are used as indexes into those two stores, so a grid and its store have to change
 * together. Editing a search box calls reiniciar(), which empties it all; m_limpando marks changes
 * made by the code itself, so that they do not count as edits.
 */
#include "dados_cliente_window.h"

#include "core/data/database_error.h"
#include "core/planning/group_routes.h"
#include "core/reports/selection_lists.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/read_only_grid.h"
#include "gui/app/workstation.h"
#include "list_grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" nos Dados do Cliente.");
// The order is shared with m_detalhes, m_paginas and the fontes array in mostrarMembro(): index 3
// is "Leituras" in each of them. A new tab needs its place in all of these. The texts are UTF-8
// and are decoded with fromUtf8().
const char* const kAbasDetalhe[] = {"Históricos", "Serviço", "Documentos", "Leituras", "Valores"};

// A grid holding rows given as text.
void preencher(QTableWidget& g, const QStringList& titulos, const std::vector<QStringList>& linhas)
{
    // Without the blocker, clearing and resizing would move the current cell and run
    // mostrarConjunto() or mostrarMembro() on a half-filled grid. Callers select a row or refresh
    // the dependent grids themselves afterwards.
    const QSignalBlocker quieto(&g);
    g.clear();
    g.setColumnCount(static_cast<int>(titulos.size()));
    g.setHorizontalHeaderLabels(titulos);
    g.setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < linhas[static_cast<std::size_t>(r)].size(); ++c)
            g.setItem(r, c, new QTableWidgetItem(linhas[static_cast<std::size_t>(r)][c]));
    g.resizeColumnsToContents();
}

} // namespace

TfrmDadosCliente::TfrmDadosCliente(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmDadosCliente"), parent)
    , m_grupo(new OpeningComboBox(this))
    , m_rota(new OpeningComboBox(this))
    , m_matricula(new QLineEdit(this))
    , m_sequencia(new QLineEdit(this))
    , m_codigoBarras(new QLineEdit(this))
    , m_principal(readOnlyGrid(this, "grdPrincipal"))
    , m_membros(readOnlyGrid(this, "grdCDC"))
    , m_abas(new QTabWidget(this))
    , m_dados(readOnlyGrid(this, "grdDados"))
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_rota->setObjectName(QStringLiteral("cmbRota"));
    m_matricula->setObjectName(QStringLiteral("EdMatricula"));
    m_sequencia->setObjectName(QStringLiteral("EdSequencia"));
    m_codigoBarras->setObjectName(QStringLiteral("EdCodigoBarras"));
    m_abas->setObjectName(QStringLiteral("pgcDetalhes"));

    auto* busca = new QGridLayout;
    // The buddy lets the label's & shortcut move the focus to its field.
    const auto rotulo = [this](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        return l;
    };
    busca->addWidget(rotulo(QStringLiteral("&Grupo:"), m_grupo), 0, 0);
    busca->addWidget(m_grupo, 0, 1);
    busca->addWidget(rotulo(QStringLiteral("&Rota:"), m_rota), 0, 2);
    busca->addWidget(m_rota, 0, 3);
    busca->addWidget(rotulo(QStringLiteral("&CDC:"), m_matricula), 0, 4);
    busca->addWidget(m_matricula, 0, 5);
    busca->addWidget(rotulo(QStringLiteral("&Sequência:"), m_sequencia), 0, 6);
    busca->addWidget(m_sequencia, 0, 7);
    busca->addWidget(rotulo(QStringLiteral("Cód. &Barras:"), m_codigoBarras), 1, 0);
    busca->addWidget(m_codigoBarras, 1, 1, 1, 5);
    auto* pesquisa = new QPushButton(QStringLiteral("&Pesquisa"), this);
    pesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    busca->addWidget(pesquisa, 1, 6, 1, 2);
    clientLayout()->addLayout(busca);

    auto* listas = new QSplitter(Qt::Horizontal, this);
    listas->addWidget(m_principal);
    listas->addWidget(m_membros);
    clientLayout()->addWidget(listas, 1);
    m_abas->addTab(m_dados, QStringLiteral("Dados"));
    for (const char* titulo : kAbasDetalhe) {
        QTableWidget* g = readOnlyGrid(this, titulo);
        g->setObjectName(QStringLiteral("grd") + QString::fromUtf8(titulo));
        g->hide(); // until a member's details put it in its tab
        // The same grid goes into both lists: m_detalhes is used to fill it, m_paginas to put it
        // in a tab. The window is its parent, so it lives on while it is in no tab.
        m_detalhes.push_back(g);
        m_paginas.push_back(g);
    }
    clientLayout()->addWidget(m_abas, 2);
    pressOnEnter(pesquisa);

    connect(pesquisa, &QPushButton::clicked, this, &TfrmDadosCliente::pesquisar);
    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmDadosCliente::abrirGrupos);
    connect(m_rota, &OpeningComboBox::opening, this, &TfrmDadosCliente::abrirRotas);
    // The barcode and the other boxes exclude each other; any change starts afresh.
    connect(m_codigoBarras, &QLineEdit::textEdited, this, [this] {
        // Emptying the combo boxes emits currentIndexChanged even though the code does it. Unless
        // the flag is set, limparCodigo would run and erase the barcode as it is being typed.
        m_limpando = true;
        m_grupo->setCurrentIndex(-1);
        m_rota->clear();
        m_matricula->clear();
        m_sequencia->clear();
        m_limpando = false;
        reiniciar();
    });
    // Shared by the four other boxes: a change in one of them drops the barcode and the results on
    // show. clear() on the barcode box does not emit textEdited, so the handler above is not
    // called back.
    const auto limparCodigo = [this] {
        if (m_limpando)
            return;
        m_codigoBarras->clear();
        reiniciar();
    };
    connect(m_grupo, &QComboBox::currentIndexChanged, this, [this, limparCodigo] {
        // The listed routes belong to the previous group, so they go with it. Clearing them can
        // run limparCodigo through the route box first; running it again below changes nothing
        // more.
        if (!m_limpando)
            m_rota->clear();
        limparCodigo();
    });
    connect(m_rota, &QComboBox::currentIndexChanged, this, limparCodigo);
    connect(m_matricula, &QLineEdit::textEdited, this, limparCodigo);
    connect(m_sequencia, &QLineEdit::textEdited, this, limparCodigo);
    connect(m_principal, &QTableWidget::currentCellChanged, this, &TfrmDadosCliente::mostrarConjunto);
    connect(m_membros, &QTableWidget::currentCellChanged, this, &TfrmDadosCliente::mostrarMembro);
    resize(960, 620);
}

bool TfrmDadosCliente::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Dados do Cliente"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.3"));
    return TfrmBaseClient::Prepara();
}

void TfrmDadosCliente::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    // Refilling is not a new choice. With signals on, clear() and addItem() would reach
    // limparCodigo and wipe the barcode and the results just because the list was opened.
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    m_grupo->addItem(QString());
    try {
        for (int g : planning::GruposComRotas(workstation().db()))
            m_grupo->addItem(QString::number(g));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // The earlier group is found again by its text; if it is gone, findText() gives -1 and max()
    // selects the blank entry at 0.
    m_grupo->setCurrentIndex(std::max(0, m_grupo->findText(atual)));
}

void TfrmDadosCliente::abrirRotas()
{
    const QString atual = m_rota->currentText();
    // Blocked for the same reason as in abrirGrupos(): opening the list must leave the search on
    // show untouched.
    const QSignalBlocker quieto(m_rota);
    m_rota->clear();
    m_rota->addItem(QString());
    bool numero = false;
    const int grupo = m_grupo->currentText().toInt(&numero);
    // A blank group does not convert to a number, so the route list then holds just its blank
    // entry and no query is made.
    if (numero) {
        try {
            for (int r : reports::RotasAPartirDe(workstation().db(), grupo, 0))
                m_rota->addItem(QString::number(r));
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    m_rota->setCurrentIndex(std::max(0, m_rota->findText(atual)));
}

void TfrmDadosCliente::reiniciar()
{
    // The stores are emptied along with the grids that index them. preencher() keeps signals
    // quiet, so no display method runs in between. The search boxes are left alone, which lets
    // pesquisar() call this without losing what was typed.
    m_busca = {};
    m_conjunto.clear();
    preencher(*m_principal, {}, {});
    preencher(*m_membros, {}, {});
    preencher(*m_dados, {}, {});
    mostrarDetalhes(false);
    m_abas->setCurrentIndex(0);
}

void TfrmDadosCliente::mostrarDetalhes(bool visiveis)
{
    // removeTab() takes the page out without deleting it, so the grids can be added again later.
    // Removing index 1 until one tab is left keeps "Dados" at index 0, and doing it before adding
    // prevents duplicate tabs: from six tabs, five removals leave one.
    while (m_abas->count() > 1)
        m_abas->removeTab(1);
    if (!visiveis)
        return;
    for (std::size_t i = 0; i < m_paginas.size(); ++i)
        m_abas->addTab(m_paginas[i], QString::fromUtf8(kAbasDetalhe[i]));
}

void TfrmDadosCliente::pesquisar()
{
    reports::BuscaCliente busca;
    busca.grupo = m_grupo->currentText();
    busca.rota = m_rota->currentText();
    busca.matricula = m_matricula->text();
    busca.sequencia = m_sequencia->text();
    busca.codigoBarras = m_codigoBarras->text();
    // Done before the query, so that an error or a message leaves empty grids and not the previous
    // customer's data.
    reiniciar();
    try {
        m_busca = reports::BuscarCliente(workstation().db(), busca);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        return;
    }
    // A message means there is nothing to display; it is shown and the grids stay empty.
    if (!m_busca.mensagem.isEmpty()) {
        workstation().prompter().information(m_busca.mensagem);
        return;
    }
    if (m_busca.codigo) {
        // Here the flag protects the result: without it the combo changes would call reiniciar()
        // through limparCodigo and discard the m_busca that was just read, including the code used
        // below.
        m_limpando = true;
        m_grupo->setCurrentIndex(-1);
        m_rota->clear();
        m_matricula->clear();
        m_limpando = false;
        // setText() does not emit textEdited, so showing the code that was found does not start
        // the search afresh.
        m_codigoBarras->setText(m_busca.codigo->barra);
    }
    std::vector<QStringList> linhas;
    for (const reports::ConjuntoEncontrado& c : m_busca.conjuntos)
        linhas.push_back({QString::number(c.grupo), QString::number(c.rota),
                          c.referencia.toString(QStringLiteral("MM/yyyy")), QString::number(c.matricula),
                          QString::number(c.sequencia)});
    preencher(*m_principal,
              {QStringLiteral("Grupo"), QStringLiteral("Rota"), QStringLiteral("Referência"),
               QStringLiteral("CDC"), QStringLiteral("Sequência")},
              linhas);
    m_principal->setCurrentCell(0, 0);
    mostrarConjunto();
}

void TfrmDadosCliente::mostrarConjunto()
{
    const int linha = m_principal->currentRow();
    // Emptied first, so that with no current row, or after a failed read, the member grid and the
    // data below it come out empty too.
    m_conjunto.clear();
    if (linha >= 0 && linha < static_cast<int>(m_busca.conjuntos.size())) {
        try {
            m_conjunto = reports::MembrosDoConjunto(workstation().db(),
                                                    m_busca.conjuntos[static_cast<std::size_t>(linha)]);
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    // The name column takes the value of the third label and value pair in dados; a member with
    // fewer than three pairs gets a blank name.
    std::vector<QStringList> linhas;
    for (const reports::MembroConjunto& m : m_conjunto)
        linhas.push_back(
            {QString::number(m.matricula), m.papel, m.dados.size() > 2 ? m.dados[2].second : QString()});
    preencher(*m_membros, {QStringLiteral("CDC"), QStringLiteral("Tipo"), QStringLiteral("Nome")}, linhas);
    if (!m_conjunto.empty())
        m_membros->setCurrentCell(0, 0);
    mostrarMembro();
}

void TfrmDadosCliente::mostrarMembro()
{
    const int linha = m_membros->currentRow();
    // The detail tabs come back only at the end of this method. Until then they are hidden, so
    // that an early return or an error cannot leave another member's details beside the new data.
    mostrarDetalhes(false);
    if (linha < 0 || linha >= static_cast<int>(m_conjunto.size())) {
        preencher(*m_dados, {}, {});
        return;
    }
    const reports::MembroConjunto& m = m_conjunto[static_cast<std::size_t>(linha)];
    std::vector<QStringList> dados;
    for (const auto& [rotulo, valor] : m.dados)
        dados.push_back({rotulo, valor});
    preencher(*m_dados, {QStringLiteral("Campo"), QStringLiteral("Valor")}, dados);
    // When the search's barcode and the member's reference month give rise to a notice, it is
    // shown and the member is left with the "Dados" tab alone; no details are read.
    if (const auto aviso = reports::AvisoDeReferencia(m_busca.codigo, m.referencia)) {
        workstation().prompter().information(*aviso);
        return;
    }
    // Group and route come from the selected set, while the number comes from the member. A member
    // exists only if a set was found, so index 0 is valid when max() replaces a missing row.
    const reports::ConjuntoEncontrado& c =
        m_busca.conjuntos[static_cast<std::size_t>(std::max(0, m_principal->currentRow()))];
    try {
        const reports::DetalhesCliente d =
            reports::DetalharCliente(workstation().db(), c.grupo, c.rota, m.matricula);
        // These point into d, in the order of kAbasDetalhe, and are valid only while d is in
        // scope.
        const reports::FonteLista* fontes[] = {&d.historico, &d.servicos, &d.documentos, &d.leituras,
                                               &d.valores};
        for (std::size_t i = 0; i < m_detalhes.size(); ++i)
            preencherGrade(*m_detalhes[i], *fontes[i]);
        // Reached once all the grids are filled; a database error before this point leaves the
        // tabs out.
        mostrarDetalhes(true);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

} // namespace tarvelo::gui
