/*
 * Fills the operations database with the rows the program relies on, in one transaction, adding
 * what is absent and leaving existing rows as they are apart from one menu caption.
 * InstalarDadosPadrao runs the steps in a fixed order: the menu and the administrator key come
 * before the grants, which pair `acesso` with `chave`. `sysversao` and `categorias` are filled
 * only while empty, whereas menu entries and code texts are tested one by one, so an upgrade can
 * add to them.
 */
#include "installation_data.h"

#include "core/data/database.h"
#include "core/data/schema/schema_installer.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "installation_parameters.h"
#include "password_hash.h"
#include "settings.h"

#include <algorithm>

namespace tarvelo::app {

namespace {

using data::SqlQuery;

bool isEmpty(data::Database& db, const QString& table)
{
    // The table name is spliced into the text because SQL placeholders stand for values only;
    // callers pass fixed names.
    SqlQuery q(db, QStringLiteral("select count(*) from %1").arg(table));
    return q.scalar().toInt() == 0;
}

void installVersionStamp(data::Database& db)
{
    // A stamp already present is kept, so this step does not raise the version of an older
    // database.
    if (!isEmpty(db, QStringLiteral("sysversao")))
        return;
    SqlQuery q(
        db, QStringLiteral("insert into sysversao (sv_versao, sv_date, sv_versao_psion, sv_versao_tarvelo) "
                           "values (:versao, %1, :psion, :build)")
                .arg(db.dialect().now()));
    q.bind(QStringLiteral(":versao"), data::kSchemaVersion)
        .bind(QStringLiteral(":psion"), data::kPsionVersion)
        .bind(QStringLiteral(":build"), QString::fromLatin1(data::kTarveloBuild))
        .exec();
}

void installMenu(data::Database& db)
{
    SqlQuery exists(db, QStringLiteral("select count(*) from acesso where ac_id = :id"));
    SqlQuery insert(
        db, QStringLiteral("insert into acesso (ac_id, ac_ordem, ac_nivel, ac_caption, ac_name, ac_onclick) "
                           "values (:id, :ordem, :nivel, :caption, :name, :onclick)"));
    // An entry's identifier is its place in the list, so it never moves.
    int id = 0;
    for (const MenuEntry& e : defaultMenu()) {
        ++id;
        // Tested by identifier, not by name: a stored entry keeps its name, order and caption even
        // if defaultMenu() now differs.
        if (exists.bind(QStringLiteral(":id"), id).scalar().toInt() > 0)
            continue;
        const QString name = QString::fromUtf8(e.name);
        // Submenu headings (empty name) and rights (rightOf set) are stored as not clickable.
        insert.bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":ordem"), OrdemNoMenu(e))
            .bind(QStringLiteral(":nivel"), e.level)
            .bind(QStringLiteral(":caption"), QString::fromUtf8(e.caption))
            .bind(QStringLiteral(":name"), name)
            .bind(QStringLiteral(":onclick"), QVariant(!name.isEmpty() && !e.rightOf))
            .exec();
    }
    // Captions an earlier program installed with an accelerator its menu
    // already used; a caption a site changed itself is left alone.
    SqlQuery fix(db, QStringLiteral("update acesso set ac_caption = :novo where ac_name = :name "
                                    "and ac_caption = :antigo"));
    // Matching the old caption as well as the name makes this change nothing once it has run.
    fix.bind(QStringLiteral(":novo"), QStringLiteral("Correção do &Movimento de Campo"))
        .bind(QStringLiteral(":name"), QStringLiteral("frmAlteraMovimento"))
        .bind(QStringLiteral(":antigo"), QStringLiteral("C&orreção do Movimento de Campo"))
        .exec();
}

void installCodeDescriptions(data::Database& db)
{
    SqlQuery exists(
        db, QStringLiteral("select count(*) from tabelas where tb_tabela = :tabela and tb_campo = :campo "
                           "and tb_valor = :valor"));
    SqlQuery insert(
        db, QStringLiteral("insert into tabelas (tb_tabela, tb_campo, tb_valor, tb_descricao, "
                           "tb_campo_amigavel) values (:tabela, :campo, :valor, :descricao, :amigavel)"));
    for (const CodeDescription& d : defaultCodeDescriptions()) {
        exists.bind(QStringLiteral(":tabela"), QString::fromUtf8(d.table))
            .bind(QStringLiteral(":campo"), QString::fromUtf8(d.column))
            .bind(QStringLiteral(":valor"), d.value);
        if (exists.scalar().toInt() > 0)
            continue;
        insert.bind(QStringLiteral(":tabela"), QString::fromUtf8(d.table))
            .bind(QStringLiteral(":campo"), QString::fromUtf8(d.column))
            .bind(QStringLiteral(":valor"), d.value)
            .bind(QStringLiteral(":descricao"), QString::fromUtf8(d.description))
            .bind(QStringLiteral(":amigavel"), QString::fromUtf8(d.friendlyColumn))
            .exec();
    }
}

void installCategories(data::Database& db)
{
    // While one category remains stored, none is added, so a category the site deleted does not
    // come back.
    if (!isEmpty(db, QStringLiteral("categorias")))
        return;
    SqlQuery insert(
        db, QStringLiteral("insert into categorias (ct_codigo, ct_descricao) values (:codigo, :descricao)"));
    for (const CodeDescription& d : defaultCodeDescriptions()) {
        if (qstrcmp(d.column, "cg_categoria") != 0)
            continue;
        insert.bind(QStringLiteral(":codigo"), d.value)
            .bind(QStringLiteral(":descricao"), QString::fromUtf8(d.description))
            .exec();
    }
}

// A database without any user key gets the administrator key; a site that
// removed it later does not get it back. The administrator holds every entry,
// including entries added since.
void installAdministrator(data::Database& db, const Settings& settings)
{
    if (isEmpty(db, QStringLiteral("chave"))) {
        SqlQuery insert(db, QStringLiteral("insert into chave (ch_chave, ch_nome, ch_senha, ch_status) "
                                           "values (:chave, :nome, :senha, :status)"));
        insert.bind(QStringLiteral(":chave"), kChaveAdministrador)
            .bind(QStringLiteral(":nome"), QStringLiteral("Administrador"))
            .bind(QStringLiteral(":senha"), hashPassword(settings.defaultPassword))
            .bind(QStringLiteral(":status"), QVariant(true))
            .exec();
    }
    // Inserts only the pairs not yet present, so a grant the site set to false stays false.
    // Without an ADMIN row in `chave` the select yields nothing and no row is added.
    SqlQuery grant(db,
                   QStringLiteral("insert into chave_acesso (ca_chave, ca_id, ca_status) "
                                  "select ch_chave, ac_id, true from chave, acesso where ch_chave = :chave "
                                  "and not exists (select 1 from chave_acesso where ca_chave = ch_chave "
                                  "and ca_id = ac_id)"));
    grant.bind(QStringLiteral(":chave"), kChaveAdministrador).exec();
}

// Entries added by a newer program get a grant row, not granted, for every
// key, so the rights window can grant them (a new key gets its rows when made).
void installMissingGrantRows(data::Database& db)
{
    // Pairs every key with every entry: 3 keys and one new entry give 3 rows. Existing rows,
    // granted or not, are untouched.
    SqlQuery(db, QStringLiteral("insert into chave_acesso (ca_chave, ca_id, ca_status) "
                                "select ch_chave, ac_id, false from chave, acesso where not exists "
                                "(select 1 from chave_acesso where ca_chave = ch_chave and ca_id = ac_id)"))
        .exec();
}

} // namespace

// Entries stand ten apart, which leaves room behind each one: place 12 gives 120, and the right
// that follows it gives 125.
int OrdemNoMenu(const MenuEntry& e)
{
    const std::vector<MenuEntry>& menu = defaultMenu();
    const char* after = e.rightOf ? e.rightOf : e.placedAfter;
    // The place comes from the entry's address, so e must be an element of defaultMenu() itself,
    // not a copy.
    if (!after)
        return int(&e - menu.data() + 1) * 10;
    const auto owner = std::find_if(menu.begin(), menu.end(),
                                    [after](const MenuEntry& m) { return qstrcmp(m.name, after) == 0; });
    // Two entries naming the same owner would share a value. A name not in the list leaves owner
    // at end(), which with 60 entries gives 615, behind all the others.
    return int(owner - menu.begin() + 1) * 10 + 5;
}

void InstalarDadosPadrao(data::Database& db, const Settings& settings)
{
    data::Transaction transaction(db);
    installVersionStamp(db);
    // Called for its side effect, the default row in an empty `parametros`; the values it returns
    // are not used here.
    LerParametros(db);
    installMenu(db);
    installCodeDescriptions(db);
    installCategories(db);
    // Must precede installMissingGrantRows: that step would otherwise store the administrator's
    // new entries as not granted, and the grant here skips pairs that already exist.
    installAdministrator(db, settings);
    installMissingGrantRows(db);
    transaction.commit();
}

} // namespace tarvelo::app
