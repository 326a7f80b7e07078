#pragma once

#include "bill_document.h"
#include "connection.h"

#include "core/data/bulk_insert.h"

namespace tarvelo::billing {

// Inserts bills' print data into `report_conta` in bulk (COPY on
// PostgreSQL): each row at once, or, between juntar() and gravarJuntas(), all
// together.
class ReportContaWriter {
public:
    explicit ReportContaWriter(data::Database& db);
    ~ReportContaWriter();
    void inserir(const Ligacao& ligacao, const DadosConta& dados);
    void juntar() { m_juntando = true; }
    // Writes the rows kept since juntar(); before the transaction commits.
    void gravarJuntas();

private:
    data::BulkInsert m_linhas;
    bool m_juntando = false;
};

} // namespace tarvelo::billing
