/*
 * A console that runs single steps of a route's life, from reception to transmission and their
 * undoing, on a typed group and route. A table in the constructor describes the buttons, and one
 * shared click handler runs the chosen operation, reports the outcome and refreshes the status
 * line. The operations read the fields at the moment of the click, so edits take effect without
 * any further step. Database errors count as a plain failure of the operation.
 */
#include "test_console_window.h"

#include "core/critique/finalization.h"
#include "core/data/database_error.h"
#include "core/data/route_summary.h"
#include "core/data/transaction.h"
#include "core/exchange/group_cleanup.h"
#include "core/exchange/reception.h"
#include "core/exchange/transmission.h"
#include "core/load/load_generation.h"
#include "core/return/return_folder.h"
#include "core/return/return_import.h"
#include "gui/app/progress_bar_sink.h"
#include "gui/app/workstation.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
const QString kPronto = QStringLiteral("Pronto!");
// Also shown when the group or route is not a number or the status could not be read.
const QString kInexistente = QStringLiteral("Roteiro inexistente ou Aguardando Recepção");
} // namespace

TfrmTeste::TfrmTeste(Workstation& workstation, QWidget* parent)
    : TfrmBaseClient(workstation, QStringLiteral("frmTeste"), parent)
    , m_grupo(new QLineEdit(this))
    , m_rota(new QLineEdit(this))
    , m_path(new QLineEdit(this))
    , m_arquivo(new QLineEdit(this))
    , m_status(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    m_status->setObjectName(QStringLiteral("lblStatus"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("GRUPO"), m_grupo);
    form->addRow(QStringLiteral("ROTA"), m_rota);
    form->addRow(QStringLiteral("PATH"), m_path);
    form->addRow(QStringLiteral("ARQUIVO"), m_arquivo);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(m_status);

    // Evaluated at each click rather than here. Text that is not a whole number becomes 0, which
    // is then passed on to the operation; unlike status(), these two do not check the conversion.
    const auto group = [this] { return m_grupo->text().trimmed().toInt(); };
    const auto route = [this] { return m_rota->text().trimmed().toInt(); };
    // The button operations keep a reference to this database, so it must outlive the window.
    data::Database& db = workstation.db();
    // Each button: the operation, and the message when it fails.
    const struct {
        const char* name;
        const char* caption;
        int row, column;
        // Null for a button that shows no message, whatever the outcome.
        const char* failure;
        // Returns whether the operation succeeded; the operations that can report progress pass
        // the sink on, the others ignore it.
        std::function<bool(data::ProgressSink&)> run;
    } buttons[] = {
        {"btnRecepcao", "Recepção", 0, 0, "Problemas na Recepção!",
         [&db, group](data::ProgressSink& p) { return exchange::Recepcao(db, group(), &p).ok; }},
        {"btnDesfazRecepcao", "Desfazer", 0, 1, "Problemas com Desfazer Recepção!",
         [&db, group](data::ProgressSink& p) { return exchange::DesfazRecepcao(db, group(), &p).ok; }},
        {"btnGerarCarga", "Gerar Carga", 1, 0, "Problemas na Carga!",
         [this, &db, group, route](data::ProgressSink& p) {
             // The load writes to, and the return below reads from, the same path and file fields,
             // so the file name must be changed between the two when they differ.
             return load::GerarRota(db, group(), route(), file(), false, &p).ok;
         }},
        {"btnDesfazCarga", "Desfazer", 1, 1, "Problemas no Desfazer Carga!",
         [&db, group, route](data::ProgressSink&) { return load::DesfazerRota(db, group(), route()).ok; }},
        {"btnDescarga", " Descarga", 2, 0, "Problemas na Descarga!",
         [this, &db, group, route](data::ProgressSink& p) {
             // Looked up at each click, for the user then working at the workstation.
             const bool special =
                 this->workstation().session().settings().isSpecialUser(this->workstation().userKey());
             return retorno::ImportarRetorno(db, {group(), route(), file(), special}, &p,
                                             &this->workstation().prompter())
                 .resultado.ok;
         }},
        {"btnDesfazDescarga", "Desfazer", 2, 1, "Problemas no Desfazer Descarga!",
         [&db, group, route](data::ProgressSink&) {
             return retorno::DesfazerRetorno(db, group(), route()).ok;
         }},
        {"btnFinalizar", "Finalizar", 3, 0, "Problemas no Finalizar Roteiro!",
         [&db, group, route](data::ProgressSink&) {
             return critique::FinalizarRoteiro(db, group(), route()).ok;
         }},
        {"btnTransmissao", "Transmissão", 4, 0, "Problemas na Transmissão!",
         [&db, group, route](data::ProgressSink& p) {
             return exchange::Transmitir(db, group(), route(), &p).ok;
         }},
        {"btnDesfazTransmissao", "Desfazer", 4, 1, "Problemas no Desfazer da Transmissão!",
         [&db, group, route](data::ProgressSink&) {
             return exchange::DesfazerTransmissao(db, group(), route()).ok;
         }},
        {"btnLimparBanco", "LimparBanco", 5, 0, nullptr,
         [&db, group](data::ProgressSink&) { return exchange::LimparBanco(db, group()).ok; }},
        {"btnStatus", "Status", 5, 1, nullptr, [](data::ProgressSink&) { return true; }},
    };
    auto* grid = new QGridLayout;
    // The position in the grid puts a step in column 0 and, where there is one, its undo beside it
    // in column 1. The last row holds the cleanup and the status button instead.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        grid->addWidget(button, b.row, b.column);
        // A button without a failure message reports nothing.
        const bool silent = !b.failure;
        // The null test comes first because the text is converted just for buttons that have one.
        const QString failure = silent ? QString() : QString::fromUtf8(b.failure);
        // Copied, since the table is local to the constructor and is gone by the time a button is
        // clicked.
        const auto run = b.run;
        // Shared by all the buttons. For "btnStatus" the operation does nothing and the useful
        // part is the status() call at the end.
        connect(button, &QPushButton::clicked, this, [this, failure, silent, run] {
            HabilitaBotoes(false);
            ProgressBarSink progress(m_progress);
            bool ok = false;
            try {
                ok = run(progress);
            } catch (const data::DatabaseError&) {
                // The error's details are dropped; the operator sees the button's own failure
                // text, or nothing for a silent one.
                ok = false;
            }
            // Done before the message box, so the window is usable again once the box closes. It
            // is reached after a DatabaseError too, because that is caught above.
            HabilitaBotoes(true);
            m_progress->reset();
            if (!silent)
                this->workstation().prompter().show(data::Prompter::Box::Plain, ok ? kPronto : failure);
            // Runs after failures as well, so the label shows the state the route was really left
            // in.
            status();
        });
    }
    clientLayout()->addLayout(grid);
    clientLayout()->addWidget(m_progress);
    resize(420, 420);
}

void TfrmTeste::press(const QString& button)
{
    // Searches by object name, such as "btnRecepcao", not by the visible caption, which several
    // undo buttons share. The name must exist, as the result is used without a check.
    findChild<QPushButton*>(button)->click();
}

QString TfrmTeste::file() const
{
    // filePath adds a separator where needed, so the path may end with a slash or not. An absolute
    // name in the file field is returned as it is and the path is ignored.
    return QDir(m_path->text()).filePath(m_arquivo->text());
}

bool TfrmTeste::Prepara()
{
    // Starting values that the operator can overwrite; they must be in place before status() reads
    // the fields below.
    m_grupo->setText(QStringLiteral("19"));
    m_rota->setText(QStringLiteral("244"));
    // Where the load window writes its files: the folder an operator testing a route has at hand.
    m_path->setText(workstation().paths().toLocal(workstation().session().parameters().loadFolder()) +
                    QLatin1Char('/'));
    m_arquivo->setText(QStringLiteral("C_VOREL.mcp"));
    status();
    setCaptionPanelTop(QStringLiteral("Acesso Rápido"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return TfrmBaseClient::Prepara();
}

void TfrmTeste::status()
{
    bool groupOk = false, routeOk = false;
    const int group = m_grupo->text().trimmed().toInt(&groupOk);
    const int route = m_rota->text().trimmed().toInt(&routeOk);
    // Stays empty when a number is invalid, when the lookup finds no description or when the
    // database fails; the three cases end in the same text.
    std::optional<QString> description;
    try {
        if (groupOk && routeOk)
            description = data::DescricaoStatusRoteiro(workstation().db(), group, route);
    } catch (const data::DatabaseError& e) {
        // Here the error is shown in full, unlike in the button handler, and the label is still
        // updated afterwards.
        workstation().showDatabaseError(QStringLiteral(" ao ler a situação do roteiro."), e);
    }
    m_status->setText(description.value_or(kInexistente));
    m_progress->reset();
}

} // namespace tarvelo::gui
