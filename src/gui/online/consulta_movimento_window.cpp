/*
 * Lets the user pick a reference, group and route, then fills one grid with the rows loaded for
 * them and another with the rows that came back. From there the data follows signals: a new
 * current row in the returned grid runs mostrarDetalhes(), which loads that connection's bill,
 * changes, services and photos, and a new bill row runs mostrarServicosFaturados(). The grids hold
 * display text, while m_dadosRetorno, m_dadosFatura and m_listaFotos keep the values behind them,
 * matched by row index. Prepara() has to open m_db before a query can run. Photos pass through a
 * temporary file, and an accepted close removes such files.
 */
#include "consulta_movimento_window.h"

#include "core/app/startup_folders.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/read_only_grid.h"
#include "gui/app/workstation.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>
#include <optional>
#include <utility>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" na Consulta Dados do Movimento On-line.");

// The rows as the inquiry shows them, titled by column name; the first row current.
void preencher(QTableWidget& g, const online::TabelaMovimento& tabela)
{
    {
        // Signals stay blocked while the grid is rebuilt, so the row handlers do not run on
        // half-filled contents. The block ends before setCurrentCell() below, whose signal has to
        // get through: a filled table reports a move from row -1 to row 0. An empty one reports
        // nothing, so code that empties a grid must clear what depends on it itself.
        const QSignalBlocker quieto(&g);
        g.setRowCount(0); // no current row left over: the first row below becomes current anew
        g.clear();
        g.setColumnCount(static_cast<int>(tabela.colunas.size()));
        g.setHorizontalHeaderLabels(tabela.colunas);
        g.setRowCount(static_cast<int>(tabela.linhas.size()));
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c) {
                auto* item = new QTableWidgetItem(tabela.texto(r, c));
                // The item shows text, but the raw value decides the alignment: numbers go to the
                // right. Strings are ruled out by type because QVariant also calls a string
                // convertible to double, so a text code such as "007" stays on the left, as does a
                // null.
                const QVariant v = tabela.linhas[r].value(c);
                if (v.typeId() != QMetaType::QString && v.canConvert<double>() && !v.isNull())
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g.setItem(r, c, item);
            }
        g.resizeColumnsToContents();
    }
    if (g.rowCount() > 0)
        g.setCurrentCell(0, 0);
}

// Reads a whole number from a field's text, ignoring spaces at the ends: " 12 " gives 12, while
// empty text, "12a" or a value too large for int gives nullopt, so a missing number is not
// confused with 0.
std::optional<int> numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The buddy makes the letter marked with & in the caption move the focus to the field. The label
// belongs to the parent, so nobody deletes it by hand.
QLabel* legenda(const QString& texto, QWidget* campo, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setBuddy(campo);
    return l;
}

} // namespace

TfrmConsultaMovimento::TfrmConsultaMovimento(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmConsultaMovimento"), parent)
    , m_referencia(new QComboBox(this))
    , m_grupo(new OpeningComboBox(this))
    , m_rota(new OpeningComboBox(this))
    , m_matricula(new QLineEdit(this))
    , m_logradouro(new QComboBox(this))
    , m_numeroImovel(new QLineEdit(this))
    , m_totalCarga(new QLabel(this))
    , m_totalRetorno(new QLabel(this))
    , m_paginas(new QTabWidget(this))
    , m_carga(readOnlyGrid(this, "grdCarga"))
    , m_retorno(readOnlyGrid(this, "grdRetorno"))
    , m_cliente(new QLabel(this))
    , m_fatura(readOnlyGrid(this, "grdFatura"))
    , m_servicosFaturados(readOnlyGrid(this, "grdServicosFaturados"))
    , m_alteracoes(readOnlyGrid(this, "grdAlteracoes"))
    , m_servicosSolicitados(readOnlyGrid(this, "grdServicosSolicitados"))
    , m_fotos(new QListWidget(this))
    , m_imagem(new QLabel(this))
{
    m_referencia->setObjectName(QStringLiteral("cmbReferencia"));
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_rota->setObjectName(QStringLiteral("cmbRota"));
    m_matricula->setObjectName(QStringLiteral("edtMatricula"));
    m_logradouro->setObjectName(QStringLiteral("cmbLogradouro"));
    m_numeroImovel->setObjectName(QStringLiteral("edtNumeroImovel"));
    m_totalCarga->setObjectName(QStringLiteral("lblCarga"));
    m_totalRetorno->setObjectName(QStringLiteral("lblDescarga"));
    m_paginas->setObjectName(QStringLiteral("pgcMovimento"));
    m_cliente->setObjectName(QStringLiteral("lblCliente"));
    m_fotos->setObjectName(QStringLiteral("lstFotos"));
    m_imagem->setObjectName(QStringLiteral("imgFoto"));
    // Keeps the connection number to non-negative values that fit in an int, the type numero()
    // reads it into.
    m_matricula->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_matricula));

    auto* busca = new QGridLayout;
    busca->addWidget(legenda(QStringLiteral("Re&ferência:"), m_referencia, this), 0, 0);
    busca->addWidget(m_referencia, 0, 1);
    busca->addWidget(legenda(QStringLiteral("&Grupo:"), m_grupo, this), 0, 2);
    busca->addWidget(m_grupo, 0, 3);
    busca->addWidget(legenda(QStringLiteral("R&oteiro:"), m_rota, this), 0, 4);
    busca->addWidget(m_rota, 0, 5);
    busca->addWidget(legenda(QStringLiteral("&Matrícula:"), m_matricula, this), 1, 0);
    busca->addWidget(m_matricula, 1, 1);
    busca->addWidget(legenda(QStringLiteral("&Logradouro:"), m_logradouro, this), 1, 2);
    busca->addWidget(m_logradouro, 1, 3);
    busca->addWidget(legenda(QStringLiteral("&Número:"), m_numeroImovel, this), 1, 4);
    busca->addWidget(m_numeroImovel, 1, 5);
    auto* pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisa->setObjectName(QStringLiteral("btnPesquisar"));
    busca->addWidget(pesquisa, 1, 6);
    busca->addWidget(m_totalCarga, 0, 7);
    busca->addWidget(m_totalRetorno, 1, 7);
    busca->setColumnStretch(3, 1);
    clientLayout()->addLayout(busca);

    m_paginas->addTab(m_carga, QStringLiteral("Dados Carga"));
    m_paginas->addTab(m_retorno, QStringLiteral("Dados Retorno"));
    auto* fatura = new QWidget(m_paginas);
    auto* faturaLayout = new QVBoxLayout(fatura);
    faturaLayout->addWidget(m_cliente);
    faturaLayout->addWidget(new QLabel(QStringLiteral("Dados Calculados:"), fatura));
    faturaLayout->addWidget(m_fatura, 2);
    faturaLayout->addWidget(new QLabel(QStringLiteral("Serviços faturados:"), fatura));
    faturaLayout->addWidget(m_servicosFaturados, 1);
    m_paginas->addTab(fatura, QStringLiteral("Fatura"));
    m_paginas->addTab(m_alteracoes, QStringLiteral("Alteração Cadastral"));
    m_paginas->addTab(m_servicosSolicitados, QStringLiteral("Serviço Solicitados"));
    auto* fotos = new QSplitter(Qt::Horizontal, m_paginas);
    fotos->addWidget(m_fotos);
    m_imagem->setAlignment(Qt::AlignCenter);
    m_imagem->setMinimumSize(160, 120);
    fotos->addWidget(m_imagem);
    fotos->setStretchFactor(1, 1);
    m_paginas->addTab(fotos, QStringLiteral("Fotos"));
    clientLayout()->addWidget(m_paginas, 1);
    pressOnEnter(pesquisa);

    connect(pesquisa, &QPushButton::clicked, this, &TfrmConsultaMovimento::pesquisar);
    // Groups and routes are read anew each time their list opens, so they follow the choices made
    // before them.
    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmConsultaMovimento::abrirGrupos);
    connect(m_rota, &OpeningComboBox::opening, this, &TfrmConsultaMovimento::abrirRotas);
    // What is shown always answers the choices on screen: any change closes it.
    connect(m_referencia, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing the list changes its index, and so runs fechar(), only if a route was selected;
        // the direct call covers a list that had none.
        m_rota->clear();
        fechar();
    });
    // The casts give the list a single element type. m_referencia is wired separately because it
    // also has to empty the routes.
    for (QComboBox* caixa : {static_cast<QComboBox*>(m_grupo), static_cast<QComboBox*>(m_rota), m_logradouro})
        connect(caixa, &QComboBox::currentIndexChanged, this, &TfrmConsultaMovimento::fechar);
    // textEdited comes from the user's typing only, not from a setText() in code.
    for (QLineEdit* campo : {m_matricula, m_numeroImovel})
        connect(campo, &QLineEdit::textEdited, this, &TfrmConsultaMovimento::fechar);
    // The signal also comes when just the column changes; comparing the rows avoids querying again
    // while moving sideways along one row.
    connect(m_retorno, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (linha != anterior)
            mostrarDetalhes();
    });
    connect(m_fatura, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (linha != anterior)
            mostrarServicosFaturados();
    });
    connect(m_fotos, &QListWidget::currentRowChanged, this, &TfrmConsultaMovimento::mostrarFoto);
    resize(900, 600);
}

// Defined here, where data::Database is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfrmConsultaMovimento::~TfrmConsultaMovimento() = default;

// Opens the connection and fills the two fixed lists. A database error at either step drops the
// connection, tells the user and returns false, so m_db is set only when the lists were read in
// full.
bool TfrmConsultaMovimento::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Consulta Dados do Movimento On-line"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0.0"));
    try {
        m_db = std::make_unique<data::Database>(
            online::ConexaoConsultaMovimento(workstation().session().settings()));
        // Filling the boxes changes their index, which would run fechar() for each; the single
        // call after the try block sets the empty state instead.
        const QSignalBlocker quietoReferencia(m_referencia);
        const QSignalBlocker quietoLogradouro(m_logradouro);
        m_referencia->addItems(online::ReferenciasMovimento(db()));
        // With no references the index is -1 and the text empty, which pesquisar() refuses.
        m_referencia->setCurrentIndex(m_referencia->count() > 0 ? 0 : -1);
        // The blank first entry allows a search with no street picked.
        m_logradouro->addItem(QString());
        m_logradouro->addItems(online::LogradourosMovimento(db()));
        m_logradouro->setCurrentIndex(0);
    } catch (const data::DatabaseError&) {
        m_db.reset();
        workstation().prompter().information(online::kMsgSemConexaoMovimento);
        return false;
    }
    fechar();
    m_paginas->setCurrentIndex(0);
    return TfrmBaseClient::Prepara();
}

void TfrmConsultaMovimento::closeEvent(QCloseEvent* event)
{
    TfrmBaseClient::closeEvent(event);
    // The base class may refuse to close; the photo files go only once the window is really
    // closing.
    if (event->isAccepted())
        apagarFotos();
}

// Refills the list while keeping the choice. Signals are blocked because clearing and refilling
// would otherwise run fechar() and wipe the results merely because the list was opened.
void TfrmConsultaMovimento::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    if (!m_db)
        return;
    try {
        for (int g : online::GruposMovimento(db(), m_referencia->currentText()))
            m_grupo->addItem(QString::number(g));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    // Finds the earlier choice by its text, since its position may have moved: with "12" chosen
    // and a new list of 3 and 12, the index becomes 1. A group no longer listed gives -1, no
    // selection.
    m_grupo->setCurrentIndex(m_grupo->findText(atual));
}

// Works as abrirGrupos() does, but routes exist only within a group, so without a readable group
// number the list stays empty.
void TfrmConsultaMovimento::abrirRotas()
{
    const QString atual = m_rota->currentText();
    const QSignalBlocker quieto(m_rota);
    m_rota->clear();
    const std::optional<int> grupo = numero(m_grupo->currentText());
    if (!m_db || !grupo)
        return;
    try {
        for (int r : online::RotasMovimento(db(), m_referencia->currentText(), *grupo))
            m_rota->addItem(QString::number(r));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    m_rota->setCurrentIndex(m_rota->findText(atual));
}

// Returns the window to the state before a search. Emptying the returned grid sends no row change,
// so the details are closed by a direct call.
void TfrmConsultaMovimento::fechar()
{
    m_dadosRetorno = {};
    preencher(*m_carga, {});
    preencher(*m_retorno, {});
    m_totalCarga->setText(QStringLiteral("Carga: 0"));
    m_totalRetorno->setText(QStringLiteral("Descarga: 0"));
    fecharDetalhes();
}

// Clears what belongs to one returned connection and leaves the two main grids alone. The last
// photo's file stays on disk; m_arquivoFoto still names it for a later removal.
void TfrmConsultaMovimento::fecharDetalhes()
{
    m_dadosFatura = {};
    m_cliente->setText(QStringLiteral("Cliente:"));
    for (QTableWidget* g : {m_fatura, m_servicosFaturados, m_alteracoes, m_servicosSolicitados})
        preencher(*g, {});
    m_listaFotos.clear();
    {
        // Without the block, losing the current row would call mostrarFoto() in the middle of the
        // clearing.
        const QSignalBlocker quieto(m_fotos);
        m_fotos->clear();
    }
    m_imagem->clear();
    m_imagem->hide();
}

// Runs the search from the fields. Reference, group and route are required; number and street only
// refine the filter, and a blank number goes in as 0.
void TfrmConsultaMovimento::pesquisar()
{
    const std::optional<int> grupo = numero(m_grupo->currentText());
    const std::optional<int> rota = numero(m_rota->currentText());
    if (!m_db || m_referencia->currentText().isEmpty() || !grupo || !rota) {
        workstation().prompter().error(online::kMsgFiltroObrigatorio);
        m_referencia->setFocus();
        return;
    }
    // Old results go before the queries, so a failure cannot leave them on screen beside new
    // choices. If only the second query fails, the loaded rows stay and the returned count remains
    // 0.
    fechar();
    online::FiltroMovimento filtro;
    filtro.codReferencia = m_referencia->currentText();
    filtro.grupo = *grupo;
    filtro.rota = *rota;
    filtro.matricula = numero(m_matricula->text()).value_or(0);
    filtro.logradouro = online::CodigoAposSeparador(m_logradouro->currentText());
    try {
        const online::TabelaMovimento carga = online::DadosCarga(db(), filtro);
        preencher(*m_carga, carga);
        m_totalCarga->setText(QStringLiteral("Carga: %1").arg(carga.linhas.size()));
        // Must be stored before the returned grid is filled, because filling it runs
        // mostrarDetalhes(), which reads this table.
        m_dadosRetorno = online::DadosRetorno(db(), filtro);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        return;
    }
    m_totalRetorno->setText(QStringLiteral("Descarga: %1").arg(m_dadosRetorno.linhas.size()));
    // Its first row becomes current, which shows that connection's details.
    preencher(*m_retorno, m_dadosRetorno);
}

// Reloads everything below the returned grid for its current row. The grid's row number indexes
// m_dadosRetorno directly, so the grid must keep the order of that table; sorting it on its own
// would show another connection's details.
void TfrmConsultaMovimento::mostrarDetalhes()
{
    fecharDetalhes();
    const int linha = m_retorno->currentRow();
    if (!m_db || linha < 0 || linha >= m_dadosRetorno.linhas.size())
        return;
    const QString referencia = m_dadosRetorno.valor(linha, QStringLiteral("referencia")).toString().trimmed();
    const int matricula = m_dadosRetorno.valor(linha, QStringLiteral("matricula")).toInt();
    const int seqRoteiro = m_dadosRetorno.valor(linha, QStringLiteral("seq_roteiro")).toInt();
    m_cliente->setText(QStringLiteral("Cliente: %1 - %2")
                           .arg(matricula)
                           .arg(m_dadosRetorno.valor(linha, QStringLiteral("nome")).toString().trimmed()));
    // The queries run in turn and the first failure ends the method: grids already filled stay,
    // while the bill grid and the photo list remain empty.
    try {
        m_dadosFatura = online::FaturaDoMovimento(db(), referencia, matricula);
        preencher(*m_alteracoes, online::AlteracoesDoMovimento(db(), matricula));
        preencher(*m_servicosSolicitados, online::ServicosSolicitados(db(), matricula));
        m_listaFotos = online::FotosDoMovimento(db(), matricula, referencia, seqRoteiro);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
        return;
    }
    preencher(*m_fatura, m_dadosFatura);
    mostrarServicosFaturados();
    // Signals are blocked so that selecting the first photo does not show it by itself; the one
    // call to mostrarFoto() below does. The list is filled in the order of m_listaFotos, which
    // mostrarFoto() indexes by row.
    const QSignalBlocker quieto(m_fotos);
    for (const online::FotoMovimento& foto : std::as_const(m_listaFotos))
        m_fotos->addItem(QString::number(foto.seqFoto));
    if (!m_listaFotos.isEmpty()) {
        m_fotos->setCurrentRow(0);
        mostrarFoto();
    }
}

void TfrmConsultaMovimento::mostrarServicosFaturados()
{
    const int linha = m_fatura->currentRow();
    // Stays empty with no bill row or after a failed query, and is put in the grid all the same,
    // so the services of the bill row shown before do not linger.
    online::TabelaMovimento servicos;
    if (m_db && linha >= 0 && linha < m_dadosFatura.linhas.size()) {
        try {
            servicos = online::ServicosFaturados(
                db(), m_dadosFatura.valor(linha, QStringLiteral("seq_roteiro")).toInt(),
                m_dadosFatura.valor(linha, QStringLiteral("seq_matricula")).toInt(),
                m_dadosFatura.valor(linha, QStringLiteral("cod_referencia")).toString().trimmed());
        } catch (const data::DatabaseError& e) {
            workstation().showDatabaseError(kOnde, e);
        }
    }
    preencher(*m_servicosFaturados, servicos);
}

QString TfrmConsultaMovimento::pastaFotos()
{
    return workstation().paths().toLocal(app::kPastaFotos);
}

// The name is forgotten even if the removal fails; apagarFotos() finds files by pattern, not by
// this field, and can still take it.
void TfrmConsultaMovimento::apagarFotoAnterior()
{
    if (!m_arquivoFoto.isEmpty())
        QFile::remove(m_arquivoFoto);
    m_arquivoFoto.clear();
}

// Writes the selected photo to a temporary file and loads the picture from there. The label is
// hidden and emptied first, so each early return leaves no picture instead of the previous one.
void TfrmConsultaMovimento::mostrarFoto()
{
    m_imagem->hide();
    m_imagem->clear();
    const int linha = m_fotos->currentRow();
    if (linha < 0 || linha >= m_listaFotos.size())
        return;
    const online::FotoMovimento& foto = m_listaFotos[linha];
    if (foto.matricula <= 0 || foto.seqFoto <= 0)
        return;
    apagarFotoAnterior();
    // A photo without a picture leaves no file behind.
    if (foto.imagem.isEmpty())
        return;
    // Connection 1234 with photo 2 gives FT12342.JPG, a name that the pattern in apagarFotos()
    // matches.
    const QString arquivo =
        QDir(pastaFotos()).filePath(QStringLiteral("FT%1%2.JPG").arg(foto.matricula).arg(foto.seqFoto));
    QDir().mkpath(pastaFotos());
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Noted as soon as the file exists, before the writing, so that a file written only in part is
    // also removed later.
    m_arquivoFoto = arquivo;
    // write() may only fill a buffer, so flush() is needed to learn of a full disk or similar
    // failure before the picture is loaded.
    const bool gravado = saida.write(foto.imagem) == foto.imagem.size() && saida.flush();
    saida.close();
    if (!gravado)
        return;
    const QPixmap figura(arquivo);
    if (figura.isNull())
        return;
    // The label may still be small when the picture is scaled, hence the lower bound. With a label
    // of 100 by 300 the box is 160 by 300, and a photo of 800 by 600 becomes 160 by 120, its
    // proportions kept.
    m_imagem->setPixmap(figura.scaled(m_imagem->size().expandedTo(QSize(160, 120)), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation));
    m_imagem->show();
}

void TfrmConsultaMovimento::apagarFotos()
{
    m_arquivoFoto.clear();
    // Each file is tried once: one that cannot be removed stays for the next closing.
    QDir pasta(pastaFotos());
    for (const QString& nome :
         pasta.entryList({QStringLiteral("FT*.jpg")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(pasta.filePath(nome));
}

} // namespace tarvelo::gui
