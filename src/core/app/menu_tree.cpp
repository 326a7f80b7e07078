/*
 * Reads the menu rows of `acesso`, either all of them or those granted to one key, and folds a
 * dataset of granted rows into nested nodes. The rows carry no parent id: nesting is rebuilt from
 * `nivel` and from the order in which the rows arrive, so the `order by ac_ordem` of the query is
 * part of the algorithm. MontarMenu finds its columns by the aliases that LerMenuDoUsuario gives
 * them, so the two must change together.
 */
#include "menu_tree.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::app {

data::RowSnapshot LerMenuDoUsuario(data::Database& db, const QString& chave)
{
    // Both the key and the grant must be active: switching off either `ch_status` or `ca_status`
    // takes the entry out of the menu.
    data::SqlQuery q(db, QStringLiteral("select ac_nivel as nivel, ac_caption as caption, ac_name as name, "
                                        "ac_onclick as onclick from chave, acesso, chave_acesso "
                                        "where ch_chave = :chave and ch_chave = ca_chave and ac_id = ca_id "
                                        "and ch_status = true and ca_status = true order by ac_ordem"));
    q.bind(QStringLiteral(":chave"), chave.toUpper()).exec();
    return data::CopiarParaMemoria(q);
}

std::vector<AcessoRow> LerAcesso(data::Database& db)
{
    data::SqlQuery q(
        db, QStringLiteral("select ac_id, ac_nivel, ac_caption, ac_name from acesso order by ac_ordem"));
    q.exec();
    std::vector<AcessoRow> rows;
    while (q.next())
        rows.push_back({q.toInt(0), q.toInt(1), q.toText(2), q.toText(3)});
    return rows;
}

std::vector<MenuNode> MontarMenu(const data::RowSnapshot& dataset)
{
    int found = 0;
    for (const data::SnapshotField& f : dataset.fields) {
        const QString upper = f.name.toUpper();
        if (upper == QLatin1String("NIVEL") || upper == QLatin1String("CAPTION") ||
            upper == QLatin1String("NAME") || upper == QLatin1String("ONCLICK"))
            ++found;
    }
    // Extra fields are ignored, but a repeat of a needed one beside the full four makes the count
    // 5 and is refused too.
    if (found != 4)
        throw ESMainMenu(
            QStringLiteral("MenuDataset não possue algum dos campos necessários para a montagem do Menu."));

    const int nivelField = dataset.fieldIndex(QStringLiteral("nivel"));
    const int captionField = dataset.fieldIndex(QStringLiteral("caption"));
    const int nameField = dataset.fieldIndex(QStringLiteral("name"));
    const int onclickField = dataset.fieldIndex(QStringLiteral("onclick"));

    std::vector<MenuNode> bar;
    // The path from the menu bar to the last item placed: path[k] is the item of level k.
    std::vector<MenuNode*> path;
    int lastLevel = -1;

    for (const std::vector<QVariant>& row : dataset.rows) {
        const int level = row[static_cast<std::size_t>(nivelField)].toInt();
        MenuNode node;
        node.caption = row[static_cast<std::size_t>(captionField)].toString();
        node.name = row[static_cast<std::size_t>(nameField)].toString();
        node.clickable = row[static_cast<std::size_t>(onclickField)].toBool();

        if (level == 0) {
            bar.push_back(std::move(node));
            path.assign(1, &bar.back());
            // Earlier pointers into `bar` may move; only the new path is kept.
            lastLevel = 0;
            continue;
        }
        // After a row of level 2, levels 1, 2 and 3 go on and level 4 is skipped. A skipped row
        // leaves `lastLevel` alone, so the next one is compared with the last row placed. Level 0
        // never gets here and can follow any level.
        if (lastLevel < 0 || level < lastLevel - 1 || level > lastLevel + 1)
            continue;
        MenuNode* parent = path[static_cast<std::size_t>(level - 1)];
        if (parent->clickable)
            continue;
        parent->items.push_back(std::move(node));
        // Cutting the path before adding to it drops the old pointer at this level, which the
        // push_back above may have invalidated. With a path of levels 0, 1, 2 and a new row of
        // level 1, one pointer is kept and the new item becomes path[1].
        path.resize(static_cast<std::size_t>(level));
        path.push_back(&parent->items.back());
        lastLevel = level;
    }
    return bar;
}

} // namespace tarvelo::app
