#pragma once

#include "bill_document.h"
#include "connection.h"

#include "core/data/sql_query.h"

namespace tarvelo::billing {

// Inserts bills' print data into `report_conta` through one prepared statement.
class ReportContaWriter {
public:
    explicit ReportContaWriter(data::Database& db);
    void inserir(const Ligacao& ligacao, const DadosConta& dados);

private:
    data::SqlQuery m_insert;
};

} // namespace tarvelo::billing
