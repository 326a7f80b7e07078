#pragma once

#include "core/reports/support_list.h"

#include <vector>

namespace tarvelo::test {

// Every row a list sends, as it would print.
inline std::vector<QStringList> rowsOf(const reports::FonteLista& list)
{
    std::vector<QStringList> rows;
    list.linhas([&rows](const QStringList& row) { rows.push_back(row); });
    return rows;
}

} // namespace tarvelo::test
