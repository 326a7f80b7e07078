#pragma once

#include "bill_document.h"
#include "connection.h"

#include "core/data/bulk_insert.h"
#include "core/data/sql_query.h"

#include <memory>

namespace tarvelo::billing {

// Inserts bills' print data into `report_conta`: each row at once through
// one prepared statement, or, between juntar() and gravarJuntas(), all
// together in bulk (one COPY on PostgreSQL).
class ReportContaWriter {
public:
    explicit ReportContaWriter(data::Database& db);
    ~ReportContaWriter();
    void inserir(const Ligacao& ligacao, const DadosConta& dados);
    void juntar();
    // Writes the rows kept since juntar(); before the transaction commits.
    void gravarJuntas();

private:
    data::Database& m_db;
    data::SqlQuery m_insert;
    std::unique_ptr<data::BulkInsert> m_juntas;
};

} // namespace tarvelo::billing
