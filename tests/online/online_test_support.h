#pragma once

#include "core/data/database.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "core/online/online_load.h"
#include "support/demo_group.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace tarvelo::test {

// A stand-in loader tool for the office's side of the on-line load: a shell
// script that notes its arguments, one run per line, and sleeps `segundos`.
inline QString scriptLoader(const QString& pasta, int segundos = 0)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("TarveloLoader.exe"));
    QFile script(caminho);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/runs.txt\"\n");
    if (segundos > 0)
        script.write("exec sleep " + QByteArray::number(segundos) + "\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return caminho;
}

// Rows of every table of the field-movement database, by table.
inline QMap<QString, int> movementCounts(data::Database& db)
{
    QMap<QString, int> counts;
    for (const data::TableDefinition& table : data::movementTables()) {
        data::SqlQuery q(db, QStringLiteral("select count(*) from %1").arg(table.qualifiedName()));
        counts.insert(table.name, q.scalar().toInt());
    }
    return counts;
}

} // namespace tarvelo::test

#include "core/data/sql_date.h"
#include "core/online/field_results.h"
#include "core/online/movement_keys.h"
#include "core/return/return_file_reader.h"

namespace tarvelo::test {

// Writes one row of a result table of the field-movement database.
inline void writeMovementRow(data::Database& db, const QString& table, const online::LinhaTrv& row)
{
    QStringList names;
    for (auto it = row.begin(); it != row.end(); ++it)
        names << it.key();
    data::SqlQuery q(db, QStringLiteral("insert into movimento.%1 (%2) values (:%3)")
                             .arg(table, names.join(", "), names.join(", :")));
    for (auto it = row.begin(); it != row.end(); ++it)
        q.bind(":" + it.key(), it.value().typeId() == QMetaType::QDateTime
                                   ? data::dateTimeToSql(it.value().toDateTime())
                                   : it.value());
    q.exec();
}

// Puts what a return file holds into the field-movement database as the
// collection system would: the same results, as result rows of the route.
class ReturnFileToMovement : public retorno::ReturnRecordHandler {
public:
    ReturnFileToMovement(data::Database& db, int grupo, int rota, const QDate& referencia)
        : m_db(db)
        , m_seqRoteiro(online::ChaveRoteiro(grupo, rota))
        , m_referencia(online::CodigoReferencia(referencia))
    {
    }
    data::OperationResult header(const retorno::ReturnHeader&) override
    {
        return data::OperationResult::success();
    }
    data::OperationResult registroA(const retorno::RegistroA& a) override
    {
        const online::LinhasDeCampo linhas = online::LinhasDoRegistroA(a, m_seqRoteiro, m_referencia);
        writeMovementRow(m_db, "TRV_MOVIMENTO", linhas.movimento);
        for (const online::LinhaTrv& o : linhas.ocorrencias)
            writeMovementRow(m_db, "TRV_MOVIMENTO_OCORRENCIA", o);
        for (const online::LinhaTrv& f : linhas.faturas)
            writeMovementRow(m_db, "TRV_FATURA", f);
        if (linhas.impostos)
            writeMovementRow(m_db, "TRV_FATURA_IMPOSTO_PENTORA", *linhas.impostos);
        if (linhas.aviso)
            writeMovementRow(m_db, "TRV_AVISO_DEBITO", *linhas.aviso);
        return data::OperationResult::success();
    }
    data::OperationResult registroB(const retorno::RegistroB& b) override
    {
        const int nova = b.matricula == 0 ? ++m_novas : 0;
        for (const online::LinhaTrv& l : online::LinhasDoRegistroB(b, m_seqRoteiro, nova))
            writeMovementRow(m_db, "TRV_MATRICULA_ALTERACAO", l);
        return data::OperationResult::success();
    }

private:
    data::Database& m_db;
    int m_seqRoteiro;
    QString m_referencia;
    int m_novas = 0;
};

} // namespace tarvelo::test
