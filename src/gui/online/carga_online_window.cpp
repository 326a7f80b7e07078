/*
 * Runs the on-line load for one group, with all its routes or a single one, and shows progress,
 * times and the outcome. Prepara sets the starting state and reads the loader's connection,
 * without which the action button is hidden. The group and route lists are read when their boxes
 * open, under the same filter of files-only and special user. processar collects the choices into
 * one request, calls the core and sorts a failure's message into information or error; the
 * progress sinks are given atualizarTempo as their callback.
 */
#include "carga_online_window.h"

#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/load/load_messages.h"
#include "core/online/online_load.h"
#include "gui/app/opening_combo_box.h"
#include "gui/app/workstation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {

const QString kOnde = QStringLiteral(" na Carga on-line.");

QString relogio(const QTime& hora)
{
    return hora.toString(QStringLiteral("hh:mm:ss"));
}

QString duracao(qint64 ms)
{
    // Adds the span to midnight and formats it as a clock time: 3,725,000 ms gives "01:02:05". It
    // suits spans below 24 hours, as QTime starts over at midnight.
    return relogio(QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

// Refusals the operator can act on are information; a failure of the load
// itself (the database's text, a folder) is an error.
bool informativa(const QString& mensagem, std::optional<int> grupo)
{
    // Messages are told apart by their text, so a new refusal counts as an error until its
    // constant is added here.
    const QStringList avisos{online::kMsgSelecionarGrupo, online::kMsgSelecionarRota,
                             online::kMsgLoaderAusente,   online::kMsgErroBusca,
                             online::kMsgRotasSemAgente,  online::kMsgErroArquivos};
    // The text for a group without routes depends on the number, so it is compared only when there
    // is a group; testing grupo first keeps *grupo from being read while empty.
    return avisos.contains(mensagem) || (grupo && mensagem == load::msgNenhumaRotaParaCarga(*grupo));
}

std::optional<int> numero(const QString& texto)
{
    bool ok = false;
    // Blank or non-numeric text gives nullopt instead of 0, so callers can tell a missing choice
    // from a number.
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

TfrmCargaOnLine::TfrmCargaOnLine(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmCargaOnLine"), parent)
    , m_grupo(new OpeningComboBox(this))
    , m_rota(new OpeningComboBox(this))
    , m_todas(new QCheckBox(QStringLiteral("Todos as rotas"), this))
    , m_apenasArquivos(new QCheckBox(QStringLiteral("Gerar apenas os arquivos na máquina local"), this))
    , m_painelTempo(new QWidget(this))
    , m_inicio(new QLabel(m_painelTempo))
    , m_decorrido(new QLabel(m_painelTempo))
    , m_termino(new QLabel(m_painelTempo))
    , m_barraPassos(new QProgressBar(this))
    , m_textoPassos(new QLabel(this))
    , m_barraRotas(new QProgressBar(this))
    , m_textoRotas(new QLabel(this))
    , m_status(new QLabel(this))
    , m_processar(new QPushButton(QStringLiteral("&Processar"), this))
    , m_passos(m_barraPassos, m_textoPassos, [this] { atualizarTempo(); })
    , m_rotas(m_barraRotas, m_textoRotas, [this] { atualizarTempo(); })
{
    m_grupo->setObjectName(QStringLiteral("cmbGrupo"));
    m_rota->setObjectName(QStringLiteral("cmbRota"));
    m_todas->setObjectName(QStringLiteral("chkTodasRotas"));
    m_apenasArquivos->setObjectName(QStringLiteral("chkApenasArquivos"));
    m_painelTempo->setObjectName(QStringLiteral("pnlTempo"));
    m_barraPassos->setObjectName(QStringLiteral("pbPassos"));
    m_barraRotas->setObjectName(QStringLiteral("pbRotas"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_processar->setObjectName(QStringLiteral("btnProcessar"));

    auto* escolha = new QGridLayout;
    auto* rotuloGrupo = new QLabel(QStringLiteral("&Grupo:"), this);
    rotuloGrupo->setBuddy(m_grupo);
    auto* rotuloRota = new QLabel(QStringLiteral("R&ota:"), this);
    rotuloRota->setBuddy(m_rota);
    escolha->addWidget(rotuloGrupo, 0, 0);
    escolha->addWidget(m_grupo, 0, 1);
    escolha->addWidget(m_apenasArquivos, 0, 2);
    escolha->addWidget(rotuloRota, 1, 0);
    escolha->addWidget(m_rota, 1, 1);
    escolha->addWidget(m_todas, 1, 2);
    escolha->setColumnStretch(1, 1);
    clientLayout()->addLayout(escolha);

    auto* tempo = new QHBoxLayout(m_painelTempo);
    tempo->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : {m_inicio, m_decorrido, m_termino})
        tempo->addWidget(l, 1);
    clientLayout()->addWidget(m_painelTempo);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_textoPassos, m_barraPassos, m_textoRotas, m_barraRotas, m_status})
        clientLayout()->addWidget(w);
    clientLayout()->addStretch(1);
    bottomLayout()->insertWidget(0, m_processar);
    pressOnEnter(m_processar);

    connect(m_grupo, &OpeningComboBox::opening, this, &TfrmCargaOnLine::abrirGrupos);
    connect(m_rota, &OpeningComboBox::opening, this, &TfrmCargaOnLine::abrirRotas);
    // A route belongs to its group, so a new group empties the route box; its list is read again
    // on opening.
    connect(m_grupo, &QComboBox::currentIndexChanged, m_rota, &QComboBox::clear);
    connect(m_todas, &QCheckBox::toggled, this, &TfrmCargaOnLine::todasAsRotas);
    // The box changes which groups are offered: the choice made under the other list goes.
    connect(m_apenasArquivos, &QCheckBox::toggled, this, [this] {
        m_grupo->clear();
        m_rota->clear();
    });
    connect(m_processar, &QPushButton::clicked, this, &TfrmCargaOnLine::processar);
    resize(560, 340);
}

bool TfrmCargaOnLine::usuarioEspecial()
{
    return workstation().session().settings().isSpecialUser(workstation().userKey());
}

bool TfrmCargaOnLine::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Carga on-line"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    m_painelTempo->hide();
    m_apenasArquivos->setChecked(false);
    m_todas->setChecked(true);
    // toggled is emitted only on a change, so with the box already ticked setChecked would leave
    // the route box as it was; the direct call covers that case.
    todasAsRotas(true);
    // For anyone but a special user the box stays ticked and locked, which also keeps the route
    // box disabled: they load whole groups.
    m_todas->setEnabled(usuarioEspecial());
    m_passos.restart();
    m_rotas.restart();
    // Without the loader's way to the movement database nothing can be processed.
    m_conexao = online::LerConexaoLoader(workstation().db());
    m_processar->setVisible(m_conexao.has_value());
    return TfrmBaseClient::Prepara();
}

void TfrmCargaOnLine::abrirGrupos()
{
    const QString atual = m_grupo->currentText();
    // Without the blocker, merely opening the list would emit currentIndexChanged and clear the
    // chosen route.
    const QSignalBlocker quieto(m_grupo);
    m_grupo->clear();
    try {
        for (int g : online::GruposCargaOnLine(workstation().db(),
                                               {m_apenasArquivos->isChecked(), usuarioEspecial()}))
            m_grupo->addItem(QString::number(g));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    m_grupo->setCurrentIndex(m_grupo->findText(atual));
}

void TfrmCargaOnLine::abrirRotas()
{
    const QString atual = m_rota->currentText();
    const QSignalBlocker quieto(m_rota);
    m_rota->clear();
    const std::optional<int> grupo = numero(m_grupo->currentText());
    // The old routes are already gone here: without a valid group the box stays empty and the
    // operator is told to choose one.
    if (!grupo) {
        workstation().prompter().information(online::kMsgSelecionarGrupo);
        return;
    }
    try {
        for (int r : online::RotasCargaOnLine(workstation().db(), *grupo,
                                              {m_apenasArquivos->isChecked(), usuarioEspecial()}))
            m_rota->addItem(QString::number(r));
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(kOnde, e);
    }
    m_rota->setCurrentIndex(m_rota->findText(atual));
}

void TfrmCargaOnLine::todasAsRotas(bool marcado)
{
    if (marcado)
        m_rota->clear();
    m_rota->setEnabled(!marcado);
}

void TfrmCargaOnLine::atualizarTempo()
{
    m_decorrido->setText(QStringLiteral("Tempo decorrido: ") + duracao(m_relogio.elapsed()));
}

void TfrmCargaOnLine::processar()
{
    m_passos.restart();
    m_rotas.restart();
    m_status->clear();
    m_relogio.start();
    m_inicio->setText(QStringLiteral("Início: ") + relogio(QTime::currentTime()));
    m_termino->setText(QStringLiteral("Término: Aguarde..."));
    atualizarTempo();
    m_painelTempo->show();

    const app::Settings& settings = workstation().session().settings();
    online::PedidoCargaOnLine pedido;
    // An empty box goes into the request as nullopt and is not refused here; refusals come back as
    // messages, which informativa sorts below.
    pedido.grupo = numero(m_grupo->currentText());
    pedido.todasAsRotas = m_todas->isChecked();
    if (!pedido.todasAsRotas)
        pedido.rota = numero(m_rota->currentText());
    pedido.apenasArquivos = m_apenasArquivos->isChecked();
    pedido.usuario = workstation().userKey();
    pedido.estado = settings.utilityState;
    pedido.pastaOnLine = workstation().paths().toLocal(app::kPastaOnLine);
    pedido.loader =
        online::LoaderInstalado(workstation().paths(), settings.dataFolder, online::kLimiteLoaderMs);
    // Prepara hides the button when there is no connection; value_or still gives a default one
    // instead of reading an absent optional.
    pedido.conexao = m_conexao.value_or(online::ConexaoLoader{});

    HabilitaBotoes(false);
    const online::ResultadoCargaOnLine resultado =
        online::CarregarOnLine(workstation().db(), pedido, &m_passos, &m_rotas);
    // Switched back before the outcome is looked at, so the early return on failure is covered
    // too.
    HabilitaBotoes(true);

    if (!resultado.resultado.ok) {
        const QString& mensagem = resultado.resultado.message;
        if (mensagem == online::kMsgErroArquivos)
            m_status->setText(online::kStatusErroArquivo);
        if (informativa(mensagem, pedido.grupo))
            workstation().prompter().information(mensagem);
        else
            workstation().prompter().error(mensagem);
        // On failure the group and route stay chosen for another attempt; success clears them
        // below.
        return;
    }
    m_passos.fill();
    m_rotas.fill();
    // Written after the load has ended, because atualizarTempo uses the same label and would
    // replace the total.
    m_decorrido->setText(QStringLiteral("Tempo total: ") + duracao(m_relogio.elapsed()));
    m_termino->setText(QStringLiteral("Término: ") + relogio(QTime::currentTime()));
    m_status->setText(resultado.resultado.message);
    m_grupo->clear();
    m_rota->clear();
}

} // namespace tarvelo::gui
