/*
 * Tests how MontarMenu turns flat rows, each with a level, into a tree of MenuNode. The first
 * tests feed it small hand-made datasets and compare the tree, written out by describe(), with an
 * expected string; another spoils a field name and expects ESMainMenu. The last builds the default
 * menu and walks it to check the accelerators. The rows are held in memory as a RowSnapshot, so no
 * database is needed.
 */
#include "core/app/installation_data.h"
#include "core/app/menu_tree.h"

#include <QMap>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvelo::app {
namespace {

struct Row {
    int nivel;
    const char* caption;
    bool onclick;
};

// Builds the snapshot MontarMenu reads. The cells of a row follow the order of the field list, and
// only a clickable row gets a name.
data::RowSnapshot dataset(const std::vector<Row>& rows)
{
    data::RowSnapshot s;
    // These names are in mixed case and those of the DefaultMenu test in lower case; MontarMenu
    // has to accept both.
    for (const char* name : {"NIVEL", "Caption", "name", "onclick"})
        s.fields.push_back({QString::fromLatin1(name), QMetaType(QMetaType::QString), -1, false});
    for (const Row& r : rows)
        s.rows.push_back({r.nivel, QString::fromLatin1(r.caption),
                          r.onclick ? QStringLiteral("frm") : QString(), r.onclick});
    return s;
}

// The menu as text: "caption" for an entry, "caption[items]" for a submenu.
QString describe(const std::vector<MenuNode>& nodes)
{
    // A submenu without items is written as a bare caption, just like an entry: E in the first
    // case is not clickable, yet reads "E".
    QStringList parts;
    for (const MenuNode& n : nodes)
        parts << (n.items.empty() ? n.caption : n.caption + "[" + describe(n.items) + "]");
    return parts.join(",");
}

struct MenuCase {
    const char* what;
    std::vector<Row> rows;
    const char* menu;
};

class MenuBuildTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuBuildTest, BuildsTheBarFromRowsInDepthFirstOrder)
{
    EXPECT_EQ(describe(MontarMenu(dataset(GetParam().rows))), QString::fromUtf8(GetParam().menu))
        << GetParam().what;
}

// In the level jump case, X at level 3 is two below B at level 1 and is dropped. The last level
// stays 1, so C at level 2 still fits and lands inside B.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuBuildTest,
    ::testing::Values(
        MenuCase{"levels 0 1 2 1 0",
                 {{0, "A", false}, {1, "B", false}, {2, "C", true}, {1, "D", true}, {0, "E", false}},
                 "A[B[C],D],E"},
        MenuCase{
            "a first row of level 1 is skipped", {{1, "X", true}, {0, "A", false}, {1, "B", true}}, "A[B]"},
        MenuCase{"a level jump is skipped and the next row still fits",
                 {{0, "A", false}, {1, "B", false}, {3, "X", true}, {2, "C", true}},
                 "A[B[C]]"},
        MenuCase{"a child of a clickable entry is not shown",
                 {{0, "A", true}, {1, "X", true}, {0, "B", false}, {1, "C", true}},
                 "A,B[C]"},
        MenuCase{"a dropped row leaves the last level as it was",
                 {{0, "A", false}, {1, "B", true}, {2, "X", true}, {1, "C", true}},
                 "A[B,C]"},
        MenuCase{"climbing back two levels",
                 {{0, "A", false}, {1, "B", false}, {2, "C", false}, {3, "D", true}, {1, "E", true}},
                 "A[B[C[D]]]"},
        MenuCase{"no rows", {}, ""}));

TEST(MenuBuild, ADatasetWithoutTheFourFieldsIsRefused)
{
    data::RowSnapshot s = dataset({{0, "A", false}});
    // fields[3] is onclick. Renaming it leaves the number of fields and the rows as they were, so
    // the refusal rests on the name alone.
    s.fields[3].name = QStringLiteral("clique");
    try {
        MontarMenu(s);
        FAIL() << "expected ESMainMenu";
    } catch (const ESMainMenu& e) {
        EXPECT_EQ(e.message(),
                  "MenuDataset não possue algum dos campos necessários para a montagem do Menu.");
    }
}

// Within one menu each accelerator leads to one entry; a second one with the
// same letter would only ever be reached by pressing the key twice.
TEST(DefaultMenu, EachMenuUsesEachAcceleratorOnce)
{
    data::RowSnapshot rows;
    for (const char* name : {"nivel", "caption", "name", "onclick"})
        rows.fields.push_back({QString::fromLatin1(name), QMetaType(QMetaType::QString), -1, false});
    // In menu order, as the installation stores it.
    std::vector<const MenuEntry*> entries;
    // Pointers are kept instead of copies, which relies on defaultMenu() giving access to entries
    // that outlive this loop.
    for (const MenuEntry& e : defaultMenu())
        entries.push_back(&e);
    // Entries with an equal OrdemNoMenu keep their relative place in defaultMenu(), because the
    // sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [](const MenuEntry* a, const MenuEntry* b) {
        return OrdemNoMenu(*a) < OrdemNoMenu(*b);
    });
    for (const MenuEntry* e : entries)
        rows.rows.push_back(
            {e->level, QString::fromUtf8(e->caption), QString::fromUtf8(e->name), *e->name != 0});
    const std::function<void(const std::vector<MenuNode>&, const QString&)> check =
        [&](const std::vector<MenuNode>& nodes, const QString& menu) {
            // A fresh map for each call, so a letter may be used again in a submenu or another
            // menu, but not twice among siblings.
            QMap<QChar, QString> seen;
            for (const MenuNode& n : nodes) {
                const qsizetype amp = n.caption.indexOf(QLatin1Char('&'));
                // A failed ASSERT returns from this call of the lambda only: the rest of this menu
                // is left unchecked while the menus above it go on.
                ASSERT_GE(amp, 0) << n.caption.toStdString() << " has no accelerator";
                // Upper case makes "&Sair" and "&sobre" clash on S.
                const QChar letter = n.caption.at(amp + 1).toUpper();
                EXPECT_FALSE(seen.contains(letter)) << menu.toStdString() << ": " << n.caption.toStdString()
                                                    << " and " << seen.value(letter).toStdString();
                seen.insert(letter, n.caption);
                check(n.items, n.caption);
            }
        };
    check(MontarMenu(rows), QStringLiteral("menu bar"));
}

} // namespace
} // namespace tarvelo::app
