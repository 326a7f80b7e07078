#pragma once

#include "core/data/sql_query.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <unordered_map>
#include <utility>

namespace tarvelo::load {

// The current row of an executed query, its columns taken by name without
// regard to case (PostgreSQL folds names to lower case).
class QueryColumns {
public:
    // `query` must have been executed.
    explicit QueryColumns(data::SqlQuery& query);

    // Names written in lower case are found fastest.
    // Throws std::logic_error for a column the query does not return.
    QVariant operator()(const QString& name) const;

private:
    int indexOf(const QString& name) const;

    data::SqlQuery& m_query;
    QHash<QString, int> m_index;
    // The names asked for, by where their text lies: the record writers ask
    // with the same literals for every row. The name is kept and compared
    // as well, so another text in the same place is never taken for it.
    mutable std::unordered_map<const QChar*, std::pair<QString, int>> m_byPlace;
};

} // namespace tarvelo::load
