#pragma once

#include "core/data/sql_query.h"

#include <QHash>
#include <QString>
#include <QVariant>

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
    data::SqlQuery& m_query;
    QHash<QString, int> m_index;
};

} // namespace tarvelo::load
