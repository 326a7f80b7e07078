/*
 * Checks the typed key and password against the database, optionally changes the password, and
 * only then records the operator and finishes the start-up. The work in confirmar has two stages:
 * before accept() a problem leaves the dialog open for another try, while after it a problem only
 * changes the dialog's result to Rejected. The caller must therefore judge by what exec() returns.
 * The menu callback comes last because it works for the operator stored just before.
 */
#include "login_window.h"

#include "core/app/login.h"
#include "core/app/menu_tree.h"
#include "core/app/messages.h"
#include "core/app/schema_version.h"
#include "core/data/database_error.h"
#include "style.h"
#include "upper_case_validator.h"
#include "workstation.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarvelo::gui {

namespace {

// Gives the four fields the same limit of 15 characters and the same validator, which the edit
// owns as its child.
QLineEdit* field(QWidget* parent, const char* name, bool secret)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(15);
    edit->setValidator(new UpperCaseValidator(edit));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void refocus(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

// Each "\r" stands for a line break in the system's messages, so the path starts on a line of its
// own, indented by 16 spaces.
QString missingLogo(const QString& logoPath)
{
    return QStringLiteral(" Não foi encontrado o arquivo \"LOGO.BMP\" no diretório \r") +
           QString(16, QLatin1Char(' ')) + QLatin1Char('"') + logoPath +
           QStringLiteral("\".\r\rPor favor coloque o logotipo  no diretório designado acima.");
}

} // namespace

TfrmLogin::TfrmLogin(Workstation& workstation, std::function<void()> buildMenu, QWidget* parent)
    : QDialog(parent)
    , m_workstation(workstation)
    , m_buildMenu(std::move(buildMenu))
    , m_chave(field(this, "edtChave", false))
    , m_senha(field(this, "edtSenha", true))
    , m_novaSenha(field(this, "edtNovaSenha", true))
    , m_repeticao(field(this, "edtRepeticao", true))
{
    setWindowTitle(kVersaoSistema);
    setFont(windowFont());
    // Wide enough for its title, which window managers would otherwise cut.
    setMinimumWidth(fontMetrics().horizontalAdvance(kVersaoSistema) + 160);
    m_chave->setText(workstation.userKey());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cha&ve:"), m_chave); // "&Confirma" has the C
    form->addRow(QStringLiteral("&Senha:"), m_senha);
    form->addRow(QStringLiteral("&Nova senha:"), m_novaSenha);
    form->addRow(QStringLiteral("R&epita a nova senha:"), m_repeticao);

    auto* confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    confirma->setObjectName(QStringLiteral("btnConfirma"));
    confirma->setDefault(true);
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirma);
    buttons->addWidget(sair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // textEdited comes from the user's typing and not from setText or clear. Changing the current
    // password discards a new one already typed, so the new one has to be entered after it.
    connect(m_senha, &QLineEdit::textEdited, m_novaSenha, &QLineEdit::clear);
    connect(m_senha, &QLineEdit::textEdited, m_repeticao, &QLineEdit::clear);
    connect(confirma, &QPushButton::clicked, this, &TfrmLogin::confirmar);
    connect(sair, &QPushButton::clicked, this, [this] {
        // Replaces the stored operator with an empty one before the dialog reports a cancel.
        m_workstation.setOperador({});
        reject();
    });
}

void TfrmLogin::confirmar()
{
    data::Prompter& prompter = m_workstation.prompter();
    try {
        const app::LoginCheck check =
            app::VerificarLogin(m_workstation.db(), m_chave->text(), m_senha->text());
        switch (check.outcome) {
        case app::LoginOutcome::ChaveNaoCadastrada:
            prompter.error(check.message);
            refocus(m_chave);
            return;
        case app::LoginOutcome::SenhaNaoConfere:
            prompter.error(check.message);
            refocus(m_senha);
            return;
        case app::LoginOutcome::UsuarioInativo:
            prompter.information(check.message);
            m_senha->clear();
            refocus(m_chave);
            return;
        case app::LoginOutcome::Aceito:
            break;
        }
        // A new password typed once could carry a slip nobody sees behind the asterisks.
        if (m_novaSenha->text() != m_repeticao->text()) {
            prompter.error(QStringLiteral("A nova senha e a sua repetição não conferem."));
            m_repeticao->clear();
            refocus(m_novaSenha);
            return;
        }
        // Two empty fields pass the comparison above and mean that no change is wanted. Answering
        // No keeps the old password and still goes on with the login.
        if (!m_novaSenha->text().isEmpty() && prompter.confirm(app::kMsgConfirmaAlteracaoSenha)) {
            const data::OperationResult changed =
                app::AlterarSenha(m_workstation.db(), m_chave->text(), m_novaSenha->text());
            // A failed change returns before the operator is stored, so the dialog stays open and
            // nobody is logged in by this attempt.
            if (!changed.ok) {
                prompter.error(changed.message);
                return;
            }
        }
    } catch (const data::DatabaseError& e) {
        m_workstation.showDatabaseError(QStringLiteral(" ao validar o usuário."), e);
        return;
    }

    // Stored before the menu is built, because the main window's callback reads the menu by the
    // workstation's user key.
    m_workstation.setOperador(
        app::IdentificarOperador(m_workstation.session().settings(), m_chave->text(), m_senha->text()));
    // This hides the dialog and sets its result, but exec() returns only once this method is back
    // in the event loop, so the setResult calls below can still turn the result into Rejected.
    accept();

    // The last start-up checks; a failure closes the window as a cancel and
    // the program ends, but the later checks still run, as they always did.
    const QString logo = m_workstation.session().parameters().logoPath();
    if (!QFileInfo::exists(m_workstation.paths().toLocal(logo))) {
        prompter.information(missingLogo(logo));
        setResult(QDialog::Rejected);
    }
    try {
        // An unusable version does not keep the menu from being built, while a database error here
        // skips it and goes to the first catch.
        if (!app::versionUsable(app::VerificarVersao(m_workstation.db()))) {
            prompter.information(app::kMsgVersaoDesatualizada);
            setResult(QDialog::Rejected);
        }
        m_buildMenu();
    } catch (const data::DatabaseError& e) {
        m_workstation.showDatabaseError(QStringLiteral(" ao montar o menu."), e);
        setResult(QDialog::Rejected);
    } catch (const app::ESMainMenu& e) {
        prompter.error(e.message());
        setResult(QDialog::Rejected);
    }
}

} // namespace tarvelo::gui
