/*
 * Brings field results back for one group in two ways: directly for the routes listed as obtained,
 * or by importing collector files found on disk. Choosing a group runs escolherGrupo(), which
 * reads the reference date into m_data, lists the routes into m_obtidas and looks for files; what
 * those steps find decides which buttons are enabled. processar() then walks m_obtidas, while
 * importar() hands the group, folder and loader connection to the import. Both show the progress
 * panel for the length of the run and read the routes again after it.
 */
#include "retorno_online_window.h"

#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/online/movement_keys.h"
#include "core/online/online_return.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" no Retorno on-line.");

// Pads a route number for the grid: 7 becomes "007", while 1234 keeps its four digits because
// rightJustified() does not cut by default.
QString tres(int numero)
{
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

} // namespace

// Builds the two pages and the progress panel below them. The bar and both labels are children of
// m_painelProgresso, so showing or hiding the panel is enough for all three.
TfrmRetornoOnLine::TfrmRetornoOnLine(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmRetornoOnLine"), parent)
    , m_grupo(new OpeningComboBox(this))
    , m_referencia(new QLineEdit(this))
    , m_paginas(new QTabWidget(this))
    , m_rotas(new QTableWidget(this))
    , m_processar(new QPushButton(QStringLiteral("&Processar"), this))
    , m_arquivos(new QListWidget(this))
    , m_localizar(new QPushButton(QStringLiteral("&Localizar"), this))
    , m_importar(new QPushButton(QStringLiteral("&Importar os arquivos"), this))
    , m_processaJunto(
          new QCheckBox(QStringLiteral("Processa o retorno simultaneamente com a importação."), this))
    , m_painelProgresso(new QWidget(this))
    , m_barra(new QProgressBar(m_painelProgresso))
    , m_texto(new QLabel(m_painelProgresso))
    , m_status(new QLabel(m_painelProgresso))
    , m_progresso(m_barra, m_texto)
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_referencia->setObjectName(QStringLiteral("edtReferencia"));
    m_paginas->setObjectName(QStringLiteral("pgcRetorno"));
    m_rotas->setObjectName(QStringLiteral("grdRotas"));
    m_processar->setObjectName(QStringLiteral("btnProcessar"));
    m_arquivos->setObjectName(QStringLiteral("lstArquivos"));
    m_localizar->setObjectName(QStringLiteral("btnLocalizar"));
    m_importar->setObjectName(QStringLiteral("btnImportar"));
    m_processaJunto->setObjectName(QStringLiteral("chkProcessaJunto"));
    m_painelProgresso->setObjectName(QStringLiteral("pnlProgresso"));

    auto* escolha = new QGridLayout;
    auto* rotuloGrupo = new QLabel(QStringLiteral("&Grupo:"), this);
    rotuloGrupo->setBuddy(m_grupo);
    escolha->addWidget(rotuloGrupo, 0, 0);
    escolha->addWidget(m_grupo, 0, 1);
    escolha->addWidget(new QLabel(QStringLiteral("Referência:"), this), 0, 2);
    m_referencia->setReadOnly(true);
    escolha->addWidget(m_referencia, 0, 3);
    escolha->setColumnStretch(1, 1);
    escolha->setColumnStretch(3, 1);
    clientLayout()->addLayout(escolha);

    // Each page carries its own buttons, so they show only with it.
    auto* online = new QWidget(m_paginas);
    auto* onlineLayout = new QVBoxLayout(online);
    m_rotas->setColumnCount(3);
    m_rotas->setHorizontalHeaderLabels(
        {QStringLiteral("Rota"), QStringLiteral("Retorno"), QStringLiteral("Validado")});
    m_rotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rotas->horizontalHeader()->setStretchLastSection(true);
    m_rotas->verticalHeader()->hide();
    onlineLayout->addWidget(m_rotas, 1);
    auto* onlineBotoes = new QHBoxLayout;
    onlineBotoes->addStretch(1);
    onlineBotoes->addWidget(m_processar);
    onlineLayout->addLayout(onlineBotoes);
    m_paginas->addTab(online, QStringLiteral("On-Line"));

    auto* arquivos = new QWidget(m_paginas);
    auto* arquivosLayout = new QVBoxLayout(arquivos);
    // Only for the label that tells the user where files are expected; localizar() and importar()
    // pass on the kPastaOnLine folder itself. The parts in brackets are shown literally, as a
    // pattern.
    const QString pastaRetorno =
        QDir(workstation.paths().toLocal(app::kPastaOnLine)).filePath(QStringLiteral("Retorno"));
    auto* local =
        new QLabel(QStringLiteral("Local: ") +
                       QDir::toNativeSeparators(pastaRetorno + QStringLiteral("/[Ref]/[Grupo]/[Rota]")),
                   arquivos);
    local->setObjectName(QStringLiteral("lblLocal"));
    auto* arquivo = new QLabel(QStringLiteral("Arquivo: Tarvelo.sdf"), arquivos);
    arquivo->setObjectName(QStringLiteral("lblArquivo"));
    arquivosLayout->addWidget(local);
    arquivosLayout->addWidget(arquivo);
    arquivosLayout->addWidget(m_arquivos, 1);
    arquivosLayout->addWidget(m_processaJunto);
    auto* arquivosBotoes = new QHBoxLayout;
    arquivosBotoes->addStretch(1);
    arquivosBotoes->addWidget(m_localizar);
    arquivosBotoes->addWidget(m_importar);
    arquivosLayout->addLayout(arquivosBotoes);
    m_paginas->addTab(arquivos, QStringLiteral("Arquivos Tarvelo.sdf"));
    clientLayout()->addWidget(m_paginas, 1);

    auto* progresso = new QVBoxLayout(m_painelProgresso);
    progresso->setContentsMargins(0, 0, 0, 0);
    progresso->addWidget(m_status);
    progresso->addWidget(m_texto);
    progresso->addWidget(m_barra);
    clientLayout()->addWidget(m_painelProgresso);

    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmRetornoOnLine::abrirGrupos);
    // Both a user's choice and a change of index from code arrive here, so abrirGrupos() has to
    // block this signal while it refills the list.
    connect(m_grupo, &QComboBox::currentIndexChanged, this, &TfrmRetornoOnLine::escolherGrupo);
    connect(m_processar, &QPushButton::clicked, this, &TfrmRetornoOnLine::processar);
    connect(m_localizar, &QPushButton::clicked, this, &TfrmRetornoOnLine::localizar);
    connect(m_importar, &QPushButton::clicked, this, &TfrmRetornoOnLine::importar);
    resize(620, 440);
}

// Sets the starting state: everything that acts on a group is off until one is chosen. Without a
// loader connection the group box is off as well, so no group can be picked.
bool TfrmRetornoOnLine::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Retorno on-line"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    m_conexao = online::LerConexaoLoader(workstation().db());
    m_grupo->setEnabled(m_conexao.has_value());
    // Processing along with the import is the default; the box can be changed only once
    // localizar() has found a file.
    m_processaJunto->setChecked(true);
    m_processaJunto->setEnabled(false);
    m_processar->setEnabled(false);
    m_importar->setEnabled(false);
    m_painelProgresso->hide();
    return TfrmBaseClient::Prepara();
}

// The chosen group, or nullopt when nothing is selected. Callers test this rather than the index,
// as the number itself is what the queries need.
std::optional<int> TfrmRetornoOnLine::grupo() const
{
    bool ok = false;
    const int g = m_grupo->currentText().toInt(&ok);
    return ok ? std::optional<int>(g) : std::nullopt;
}

// Built afresh for each import, so it follows the paths and data folder in force at that moment.
online::Loader TfrmRetornoOnLine::loader()
{
    return online::LoaderInstalado(workstation().paths(), workstation().session().settings().dataFolder,
                                   online::kLimiteLoaderRetornoMs);
}

void TfrmRetornoOnLine::abrirGrupos()
{
    // Opening the list starts afresh: the reference and the routes come with the choice.
    {
        // Clearing the list and adding the first item both change the index, and each change would
        // run escolherGrupo() with its queries.
        const QSignalBlocker quieto(m_grupo);
        m_grupo->clear();
        try {
            for (int g : online::GruposRetornoOnLine(workstation().db()))
                m_grupo->addItem(QString::number(g));
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
        // Adding to an empty combo box selects its first item. Going back to -1 leaves no group
        // chosen, and picking any entry then counts as a change, even the same group as before.
        m_grupo->setCurrentIndex(-1);
    }
    m_painelProgresso->hide();
    // The blocked signals did not reach it, so it is called once here; with no group selected it
    // just empties the window.
    escolherGrupo();
}

// Everything tied to the previous group is cleared and switched off first, so an early return, for
// no group or a failed query, cannot leave the old group's routes or files ready to process.
void TfrmRetornoOnLine::escolherGrupo()
{
    m_data = {};
    m_referencia->clear();
    m_rotas->setRowCount(0);
    m_arquivos->clear();
    m_obtidas.clear();
    m_processar->setEnabled(false);
    m_importar->setEnabled(false);
    m_processaJunto->setEnabled(false);
    const std::optional<int> g = grupo();
    if (!g)
        return;
    try {
        m_data = online::ReferenciaRetornoOnLine(workstation().db(), *g);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        return;
    }
    // Shown as month and year, so a date in March 2024 reads "03/2024"; m_data keeps the full date
    // for the later calls.
    m_referencia->setText(m_data.toString(QStringLiteral("MM/yyyy")));
    // Needs m_data, read just above: with no valid date it lists no routes.
    listarRotas();
    localizar();
}

// Reads the routes again into m_obtidas and rebuilds the grid from it, one row per entry in the
// same order. A failed query leaves both empty, which also turns the process button off.
void TfrmRetornoOnLine::listarRotas()
{
    m_rotas->setRowCount(0);
    m_obtidas.clear();
    const std::optional<int> g = grupo();
    if (g && m_data.isValid()) {
        try {
            m_obtidas = online::RotasObtidas(workstation().db(), *g, online::CodigoReferencia(m_data));
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    m_rotas->setRowCount(static_cast<int>(m_obtidas.size()));
    for (int i = 0; i < m_obtidas.size(); ++i) {
        const online::IndicadoresRoteiro& r = m_obtidas[i];
        m_rotas->setItem(i, 0, new QTableWidgetItem(tres(r.rota())));
        m_rotas->setItem(i, 1, new QTableWidgetItem(r.obtido));
        m_rotas->setItem(i, 2, new QTableWidgetItem(r.validado));
    }
    m_processar->setEnabled(!m_obtidas.isEmpty());
}

// Looks for the group's collector files and lists the resulting lines. The import controls are
// switched off first and come back only if at least one file was located, so they remain off after
// an error.
void TfrmRetornoOnLine::localizar()
{
    m_importar->setEnabled(false);
    m_processaJunto->setEnabled(false);
    m_arquivos->clear();
    const std::optional<int> g = grupo();
    if (!g)
        return;
    m_progresso.restart();
    try {
        const online::ArquivosColetor encontrados = online::LocalizarArquivos(
            workstation().db(), *g, workstation().paths().toLocal(app::kPastaOnLine), &m_progresso);
        m_arquivos->addItems(encontrados.linhas);
        m_importar->setEnabled(encontrados.algumLocalizado);
        m_processaJunto->setEnabled(encontrados.algumLocalizado);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
}

// Imports the group's files through the loader tool and, if the box is checked, processes the
// return in the same run. Does nothing without a group or a loader connection.
void TfrmRetornoOnLine::importar()
{
    const std::optional<int> g = grupo();
    if (!g || !m_conexao)
        return;
    online::PedidoImportacao pedido;
    pedido.grupo = *g;
    pedido.processar = m_processaJunto->isChecked();
    pedido.pastaOnLine = workstation().paths().toLocal(app::kPastaOnLine);
    pedido.loader = loader();
    pedido.conexao = *m_conexao;

    HabilitaBotoes(false);
    m_progresso.restart();
    m_status->clear();
    m_painelProgresso->show();
    online::ResultadoImportacao resultado;
    try {
        resultado =
            online::ImportarColetores(workstation().db(), pedido, &m_progresso, &workstation().prompter());
    } catch (const data::DatabaseError& e) {
        // This exit must undo the same things as the normal one below, or the window would stay
        // with its buttons off and the panel open. The file list is left as localizar() filled it.
        HabilitaBotoes(true);
        m_painelProgresso->hide();
        workstation().showDatabaseError(kOnde, e);
        return;
    }
    HabilitaBotoes(true);
    m_painelProgresso->hide();
    m_arquivos->clear();
    // The result lines take the place of the files found, so the user sees what became of the
    // import.
    m_arquivos->addItems(resultado.linhas);
    // The import may have changed which routes count as obtained, so the grid is read again.
    listarRotas();
}

// Runs the return for each route in m_obtidas, one after the other, and takes them all, whatever
// row is selected in the grid.
void TfrmRetornoOnLine::processar()
{
    const std::optional<int> g = grupo();
    if (!g || m_obtidas.isEmpty())
        return;
    m_processar->setEnabled(false);
    m_paginas->setCurrentIndex(0);
    HabilitaBotoes(false);
    // Two steps per route: with 3 routes the bar runs from 0 to 6 and stands at 2 after the first
    // one.
    m_barra->setRange(0, static_cast<int>(m_obtidas.size()) * 2);
    m_barra->setValue(0);
    m_painelProgresso->show();
    // The loop occupies the interface thread, so pending events are handled after each new text;
    // otherwise the label and the bar would not repaint until the end.
    const auto mostrar = [this](const QString& texto) {
        m_texto->setText(texto);
        QCoreApplication::processEvents();
    };
    // A refusal of one route (its message) leaves the others to go on; only
    // something unexpected stops the run.
    try {
        for (const online::IndicadoresRoteiro& r : std::as_const(m_obtidas)) {
            m_status->setText(QStringLiteral("Processando roteiro: %1...").arg(r.seqRoteiro));
            mostrar(QStringLiteral("Executando retorno..."));
            // A refused route keeps its message to itself, as the files' import does.
            (void)online::RetornarOnLine(workstation().db(), *g, r.rota(), m_data, &workstation().prompter());
            m_barra->setValue(m_barra->value() + 1);
            mostrar(QStringLiteral("Valida retorno..."));
            m_barra->setValue(m_barra->value() + 1);
        }
    } catch (const std::exception&) {
        workstation().prompter().information(online::kMsgProcessamentoInterrompido);
    }
    // Reached after a full run and after an interrupted one alike, so the buttons and the panel
    // are restored in both cases.
    HabilitaBotoes(true);
    m_status->clear();
    m_texto->clear();
    m_painelProgresso->hide();
    // Has to wait until the loop is over, because it clears and refills m_obtidas, the list being
    // walked. It also turns the process button on again if routes remain, and shows how far an
    // interrupted run got.
    listarRotas();
}

} // namespace tarvelo::gui
