/*
 * Reads a route's result rows from the movement database, groups them by connection and replays
 * them into the store: first an A record for each movement row of the reference, then a B record
 * for each changed connection. The rows are held in memory, so the loops only look them up. One
 * line counter runs across both kinds of record, and the first record the store refuses ends the
 * routine with that result.
 */
#include "movement_return.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "core/return/return_record_store.h"
#include "field_results.h"
#include "movement_keys.h"

#include <QHash>
#include <QSqlRecord>

#include <map>

namespace tarvelo::online {

using data::OperationResult;
using data::SqlQuery;

namespace {

using LinhasPorLigacao = QHash<int, QList<LinhaTrv>>;

// The route's rows of one result table by connection, in the order `ordem` gives.
LinhasPorLigacao lerTabela(data::Database& db, const char* tabela, int seqRoteiro, const char* ordem)
{
    SqlQuery q(db, QStringLiteral("select * from movimento.%1 where seq_roteiro = :s order by %2")
                       .arg(QLatin1String(tabela), QLatin1String(ordem)));
    q.bind(QStringLiteral(":s"), seqRoteiro).exec();
    const QSqlRecord record = q.record();
    // Lower-case names let the lookups work whatever case the driver reports for a column.
    QStringList nomes;
    for (int i = 0; i < record.count(); ++i)
        nomes << record.fieldName(i).toLower();
    const auto matricula = nomes.indexOf(QStringLiteral("seq_matricula"));
    LinhasPorLigacao linhas;
    while (q.next()) {
        LinhaTrv linha;
        for (int i = 0; i < nomes.size(); ++i)
            linha.insert(nomes[i], q.value(i));
        // A table without seq_matricula would have its rows gathered under key 0.
        linhas[matricula < 0 ? 0 : q.value(matricula).toInt()] << linha;
    }
    return linhas;
}

} // namespace

OperationResult sp_retorno_movimento(data::Database& db, int grupo, const QDate& referencia, int seqRoteiro,
                                     retorno::ReturnRecordStore& store)
{
    (void)grupo; // the route key names the group already
    const QString codReferencia = CodigoReferencia(referencia);
    // Set before the first record and brought to day 1, so any day of the month gives the same
    // reference.
    store.mesDeReferencia(QDate(referencia.year(), referencia.month(), 1));

    // This list sets the order of the A records and limits them to the reference; lerTabela below
    // reads the route's rows of every reference.
    SqlQuery movimentos(db, QStringLiteral("select seq_matricula from movimento.TRV_MOVIMENTO "
                                           "where seq_roteiro = :s and cod_referencia = :ref "
                                           "order by seq_leitura, seq_matricula"));
    movimentos.bind(QStringLiteral(":s"), seqRoteiro).bind(QStringLiteral(":ref"), codReferencia).exec();
    QList<int> matriculas;
    while (movimentos.next())
        matriculas << movimentos.toInt(0);

    const LinhasPorLigacao movimento = lerTabela(db, "TRV_MOVIMENTO", seqRoteiro, "seq_matricula");
    const LinhasPorLigacao ocorrencias =
        lerTabela(db, "TRV_MOVIMENTO_OCORRENCIA", seqRoteiro, "seq_matricula, seq_ocorrencia");
    const LinhasPorLigacao faturas = lerTabela(db, "TRV_FATURA", seqRoteiro, "seq_matricula, cod_referencia");
    const LinhasPorLigacao impostos =
        lerTabela(db, "TRV_FATURA_IMPOSTO_PENTORA", seqRoteiro, "seq_matricula");
    const LinhasPorLigacao avisos = lerTabela(db, "TRV_AVISO_DEBITO", seqRoteiro, "seq_matricula");

    qint64 linha = 0;
    for (int matricula : matriculas) {
        // The route key carries no month, so a connection can have movement rows of several
        // references. Only a row of this reference is taken, and the last one wins if more than
        // one matches.
        LinhasDeCampo campo;
        for (const LinhaTrv& m : movimento.value(matricula))
            if (m.value(QStringLiteral("cod_referencia")).toString().trimmed() == codReferencia)
                campo.movimento = m;
        campo.ocorrencias = ocorrencias.value(matricula);
        campo.faturas = faturas.value(matricula);
        if (const QList<LinhaTrv> i = impostos.value(matricula); !i.isEmpty())
            campo.impostos = i.front();
        if (const QList<LinhaTrv> a = avisos.value(matricula); !a.isEmpty())
            campo.aviso = a.front();
        retorno::RegistroA registro = RegistroADasLinhas(campo);
        registro.linha = ++linha;
        // Records already handed over are not taken back here; undoing them is left to the
        // caller's transaction.
        if (const OperationResult r = store.registroA(registro); !r.ok)
            return r;
    }

    // Changes by connection; those of connections found in the field by
    // their number within the route.
    const LinhasPorLigacao alteracoes =
        lerTabela(db, "TRV_MATRICULA_ALTERACAO", seqRoteiro, "seq_matricula, seq_ligacao_nova, seq_item");
    // QHash has no fixed order, so the sorted map keeps the sequence of records, and with it their
    // line numbers, the same on each run. Connections found in the field share one seq_matricula
    // when it is 0 or null, and the second number keeps them apart: (0, 1) and (0, 2) become two
    // records.
    std::map<std::pair<int, int>, QList<LinhaTrv>> porLigacao;
    for (const QList<LinhaTrv>& linhas : alteracoes)
        for (const LinhaTrv& l : linhas)
            porLigacao[{l.value(QStringLiteral("seq_matricula")).toInt(),
                        l.value(QStringLiteral("seq_ligacao_nova")).toInt()}]
                << l;
    for (const auto& [chave, linhas] : porLigacao) {
        retorno::RegistroB registro = RegistroBDasLinhas(linhas);
        registro.linha = ++linha;
        if (const OperationResult r = store.registroB(registro); !r.ok)
            return r;
    }
    return OperationResult::success();
}

} // namespace tarvelo::online
