/*
 * Builds the legend text for a table's codes from its rows in `tabelas`. The query sorts by
 * friendly column, then code, so one pass can open a heading at each change of column.
 */
#include "legend.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::app {

std::optional<QString> TextoLegenda(data::Database& db, const QString& tabela)
{
    data::SqlQuery q(db, QStringLiteral("select tb_campo_amigavel, tb_valor, tb_descricao from tabelas "
                                        "where tb_tabela = :tabela order by tb_campo_amigavel, tb_valor"));
    q.bind(QStringLiteral(":tabela"), tabela).exec();
    QString text;
    QString previousColumn;
    bool any = false;
    while (q.next()) {
        const QString column = q.toText(0);
        // any covers a first column that is blank: it equals the empty previousColumn and would
        // otherwise get no heading.
        if (!any || column != previousColumn) {
            if (!text.isEmpty())
                text += QStringLiteral("\n\n");
            text += column + QLatin1Char(':');
        }
        // The true argument cuts codes longer than three characters: 10 is padded with one blank,
        // 1234 would show as 123.
        text += QLatin1Char('\n') + q.toText(1).rightJustified(3, QLatin1Char(' '), true) +
                QStringLiteral(" - ") + q.toText(2);
        previousColumn = column;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return text;
}

QString semLegendas(const QString& tabelaAmigavel)
{
    return QLatin1Char('"') + tabelaAmigavel + QStringLiteral("\" não possue legendas cadastradas.");
}

} // namespace tarvelo::app
