/*
 * Checks how the login dialog accepts or refuses a key, changes a password and reacts to a missing
 * logo. A helper fills the fields, confirms without running the dialog's event loop and hands back
 * the dialog result, while a callback records whether the menu was built. The tests combine that
 * result with the prompter's messages and questions, the workstation's user key and a fresh check
 * of the password against the database.
 */
#include "core/app/login.h"
#include "core/app/user_keys.h"
#include "gui/app/login_window.h"
#include "gui_fixture.h"

#include <QFile>
#include <QLineEdit>

#include <optional>

namespace tarvelo::gui {
namespace {

class LoginWindowTest : public GuiTest {
protected:
    // Types into the window and presses "&Confirma"; returns the dialog's result.
    int login(const QString& key, const QString& password, const QString& newPassword = {},
              std::optional<QString> repeated = std::nullopt)
    {
        // A test may log in more than once, so the mark from an earlier attempt is cleared before
        // the callback can set it again.
        menuBuilt = false;
        TfrmLogin dialog(*workstation, [this] { menuBuilt = true; });
        dialog.keyField()->setText(key);
        dialog.passwordField()->setText(password);
        dialog.newPasswordField()->setText(newPassword);
        // Leaving out the repetition means it was typed correctly: a new password of NOVA is
        // repeated as NOVA. Only a test about a slip passes its own value, such as NOVO.
        dialog.repeatedPasswordField()->setText(repeated.value_or(newPassword));
        dialog.confirmar();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        return dialog.result();
    }
    bool menuBuilt = false;
    QString focused;
};

TEST_F(LoginWindowTest, RefusesUnknownKeysWrongPasswordsAndInactiveKeys)
{
    // The key is created inactive but with a password that matches, so its refusal below can only
    // come from its state and not from the password.
    app::CriarChave(db(), {"PEDRO", "Pedro", false}, "KWIRD");
    struct Case {
        const char* key;
        const char* password;
        data::Prompter::Box box;
        const char* message;
    } cases[] = {
        {"NINGUEM", "KWIRD", data::Prompter::Box::Error, "Chave não cadastrada. Contate supervisor."},
        {"ADMIN", "ERRADA", data::Prompter::Box::Error, "Senha não confere."},
        {"PEDRO", "KWIRD", data::Prompter::Box::Information, "Usuário inativo. Acesso não permitido."},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that exactly one message, at position 0, belongs to the attempt
        // being checked.
        prompter.clear();
        EXPECT_NE(login(c.key, c.password), QDialog::Accepted) << c.key;
        ASSERT_EQ(prompter.shown.size(), 1u) << c.key;
        EXPECT_EQ(prompter.shown[0].first, c.box);
        EXPECT_EQ(prompter.shown[0].second, QString::fromUtf8(c.message));
        EXPECT_FALSE(menuBuilt);
    }
    // Checked after the whole loop: no refused attempt, not even the inactive key with the right
    // password, may leave an operator set on the workstation.
    EXPECT_TRUE(workstation->userKey().isEmpty());
}

TEST_F(LoginWindowTest, AcceptsAPasswordTypedInLowerCaseAndBuildsTheMenu)
{
    EXPECT_EQ(login("admin", "kwird"), QDialog::Accepted);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.messages().join('|').toStdString();
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(workstation->userKey(), "ADMIN");
}

TEST_F(LoginWindowTest, ChangesThePasswordOnlyWhenConfirmedAndKeepsTheTypedOne)
{
    // Answering no drops the change but not the login: the dialog is still accepted and KWIRD goes
    // on working. The second round depends on this, since it logs in with KWIRD again before
    // answering yes.
    prompter.confirmations = {false};
    EXPECT_EQ(login("ADMIN", "KWIRD", "NOVA"), QDialog::Accepted);
    EXPECT_EQ(prompter.questions, QStringList{"Confirma alteração da senha?"});
    EXPECT_EQ(app::VerificarLogin(db(), "ADMIN", "KWIRD").outcome, app::LoginOutcome::Aceito);

    prompter.confirmations = {true};
    EXPECT_EQ(login("ADMIN", "KWIRD", "NOVA"), QDialog::Accepted);
    EXPECT_EQ(app::VerificarLogin(db(), "ADMIN", "NOVA").outcome, app::LoginOutcome::Aceito);
    EXPECT_EQ(workstation->userKey(), "ADMIN");
}

// A slip behind the asterisks must not become the password nobody knows.
TEST_F(LoginWindowTest, ANewPasswordMustBeTypedTheSameTwice)
{
    EXPECT_NE(login("ADMIN", "KWIRD", "NOVA", QString("NOVO")), QDialog::Accepted);
    EXPECT_EQ(prompter.messages(), QStringList{"A nova senha e a sua repetição não conferem."});
    // The mismatch must be found before the confirmation is asked; otherwise the operator would be
    // asked to confirm a change that cannot be made.
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(app::VerificarLogin(db(), "ADMIN", "KWIRD").outcome, app::LoginOutcome::Aceito);
}

TEST_F(LoginWindowTest, AMissingLogoEndsTheProgramAfterTheLastChecks)
{
    // The fixture installs the logo during setup, so it has to be removed here to reach this path.
    ASSERT_TRUE(QFile::remove(logoFile()));
    const int result = login("ADMIN", "KWIRD");
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // Only the beginning and the end of the message are compared, because the text between them
    // depends on the installation's folder.
    EXPECT_TRUE(
        prompter.shown[0].second.startsWith(" Não foi encontrado o arquivo \"LOGO.BMP\" no diretório \r"));
    EXPECT_TRUE(
        prompter.shown[0].second.endsWith("\r\rPor favor coloque o logotipo  no diretório designado acima."));
    // The menu is built although the result is a rejection, which shows that the logo is looked
    // for after the callback. Moving that check earlier would break this expectation.
    EXPECT_TRUE(menuBuilt);
}

} // namespace
} // namespace tarvelo::gui
