/*
 * Reads the findings already recorded for one group in `report_ocorrencia`; it runs no checks
 * itself and changes nothing.
 */
#include "reception_findings.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::reports {

std::vector<ReceptionFinding> OcorrenciasRecepcao(data::Database& db, int grupo)
{
    // Ordered by table, then connection, so a connection's findings sit together.
    data::SqlQuery q(db,
                     QStringLiteral("select ro_grupo, ro_referencia, ro_tabela, ro_matricula, ro_descricao "
                                    "from report_ocorrencia where ro_grupo = :g "
                                    "order by ro_referencia, ro_tabela, ro_matricula, ro_descricao"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    std::vector<ReceptionFinding> findings;
    // Columns are read by position, so the select list and these indexes must change together. A
    // null connection becomes an empty optional, distinct from connection 0.
    while (q.next())
        findings.push_back({q.toInt(0), q.toDate(1), q.toText(2),
                            q.isNull(3) ? std::nullopt : std::optional<int>(q.toInt(3)), q.toText(4)});
    return findings;
}

} // namespace tarvelo::reports
