/*
 * Tests login and the handling of user keys on a database with the default installation data and
 * one extra key, MARIA. The tests change keys, passwords and grants, then observe the effect by
 * logging in, by rebuilding the menu as a list of captions, or by counting rows. The fixture sets
 * the same starting point before each test.
 */
#include "core/app/installation_data.h"
#include "core/app/login.h"
#include "core/app/menu_tree.h"
#include "core/app/user_keys.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace tarvelo::app {
namespace {

class LoginAndKeysTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A skip in the base set-up does not end this function, so it returns before touching
        // db().
        if (IsSkipped())
            return;
        InstalarDadosPadrao(db(), environment().settings());
        CriarChave(db(), {"MARIA", "Maria Souza", true}, "KWIRD");
    }

    // Flattens the menu built for a key into captions in depth-first order, with two spaces of
    // indent per level. A top-level caption has no indent, and an entry one level down reads like
    // "  &Recepção de Grupo".
    QStringList visibleMenu(const QString& key)
    {
        QStringList captions;
        // A std::function captured by reference, because a lambda has no name of its own to call
        // itself by.
        const std::function<void(const std::vector<MenuNode>&, const QString&)> walk =
            [&](const std::vector<MenuNode>& nodes, const QString& prefix) {
                for (const MenuNode& n : nodes) {
                    captions << prefix + n.caption;
                    walk(n.items, prefix + "  ");
                }
            };
        walk(MontarMenu(LerMenuDoUsuario(db(), key)), {});
        return captions;
    }
};

struct LoginCase {
    const char* chave;
    const char* senha;
    LoginOutcome outcome;
    const char* message;
};

TEST_F(LoginAndKeysTest, LoginChecksKeyThenPasswordThenStatus)
{
    // With MARIA inactive, a wrong password must still answer SenhaNaoConfere and only the right
    // one UsuarioInativo; this pair of cases fixes the order of the last two checks.
    exec("update chave set ch_status = false where ch_chave = 'MARIA'");
    const LoginCase cases[] = {
        {"NINGUEM", "KWIRD", LoginOutcome::ChaveNaoCadastrada, "Chave não cadastrada. Contate supervisor."},
        {"ADMIN", "ERRADA", LoginOutcome::SenhaNaoConfere, "Senha não confere."},
        {"ADMIN", "kwird", LoginOutcome::Aceito, ""},
        {"admin", "KWIRD", LoginOutcome::Aceito, ""},
        {"MARIA", "WRONG", LoginOutcome::SenhaNaoConfere, "Senha não confere."},
        {"MARIA", "KWIRD", LoginOutcome::UsuarioInativo, "Usuário inativo. Acesso não permitido."},
    };
    for (const LoginCase& c : cases) {
        const LoginCheck check = VerificarLogin(db(), c.chave, c.senha);
        EXPECT_EQ(check.outcome, c.outcome) << c.chave << "/" << c.senha;
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
}

TEST_F(LoginAndKeysTest, AChangedPasswordTakesEffectAtOnce)
{
    // Set in lower case and accepted below in upper case, so letter case plays no part in a
    // changed password either.
    EXPECT_TRUE(AlterarSenha(db(), "ADMIN", "nova").ok);
    EXPECT_EQ(VerificarLogin(db(), "ADMIN", "KWIRD").outcome, LoginOutcome::SenhaNaoConfere);
    EXPECT_EQ(VerificarLogin(db(), "ADMIN", "NOVA").outcome, LoginOutcome::Aceito);
}

TEST_F(LoginAndKeysTest, ANewKeyLogsInWithTheDefaultPasswordAndSeesOnlyTheTopLevelMenus)
{
    EXPECT_EQ(VerificarLogin(db(), "MARIA", "kwird").outcome, LoginOutcome::Aceito);
    const QStringList menu = visibleMenu("MARIA");
    EXPECT_FALSE(menu.isEmpty());
    // A leading space is visibleMenu's indent, so it would mean that an entry inside a submenu is
    // showing.
    for (const QString& caption : menu)
        EXPECT_FALSE(caption.startsWith(' ')) << caption.toStdString();
    // The new key has as many grant rows as acesso has entries, so entries are hidden by the state
    // of their grants and not by missing rows.
    EXPECT_EQ(scalar("select count(*) from chave_acesso where ca_chave = 'MARIA'").toInt(),
              scalar("select count(*) from acesso").toInt());
}

TEST_F(LoginAndKeysTest, GrantedEntriesAppearAtTheNextMenuBuild)
{
    const int recepcao = scalar("select ac_id from acesso where ac_name = 'frmRecepcao'").toInt();
    EXPECT_TRUE(GravarAcessos(db(), "MARIA", {{recepcao, true}}).ok);
    EXPECT_TRUE(LerAcessos(db(), "MARIA").value(recepcao));
    EXPECT_TRUE(visibleMenu("MARIA").contains("  &Recepção de Grupo"));
    // An entry that was not in the list passed to GravarAcessos stays hidden.
    EXPECT_FALSE(visibleMenu("MARIA").contains("  &Desfazer Recepção"));
}

TEST_F(LoginAndKeysTest, AnInactiveKeyGetsAnEmptyMenu)
{
    EXPECT_TRUE(AlterarChave(db(), {"MARIA", "Maria Souza", false}, "ADMIN").ok);
    EXPECT_TRUE(visibleMenu("MARIA").isEmpty());
    // ADMIN is the control: the empty menu above belongs to the inactive key and not to a menu
    // that is empty for everyone.
    EXPECT_FALSE(visibleMenu("ADMIN").isEmpty());
}

TEST_F(LoginAndKeysTest, DeletingAKeyRemovesItsGrantsOnly)
{
    const int adminGrants = scalar("select count(*) from chave_acesso where ca_chave = 'ADMIN'").toInt();
    // The key is given in lower case, while the rows to be removed are stored under MARIA.
    EXPECT_TRUE(ExcluirChave(db(), "maria", "ADMIN").ok);
    EXPECT_EQ(scalar("select count(*) from chave where ch_chave = 'MARIA'").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from chave_acesso where ca_chave = 'MARIA'").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from chave_acesso where ca_chave = 'ADMIN'").toInt(), adminGrants);
}

} // namespace
} // namespace tarvelo::app
