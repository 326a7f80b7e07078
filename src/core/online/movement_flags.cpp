/*
 * Reads and changes the 'S'/'N' control flags that the movement database keeps for each route and
 * reference. Both listings settle the group and reference first and then share lerIndicadores,
 * differing only in the extra condition they pass. AlterarIndicadores writes the same columns, so
 * a change made there decides what the next listing returns.
 */
#include "movement_flags.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "movement_keys.h"

#include <QStringList>

namespace tarvelo::online {

using data::SqlQuery;

int IndicadoresRoteiro::rota() const
{
    return RotaDaChave(seqRoteiro);
}

namespace {

// `condicao` goes into the statement as SQL text, so it must be a fixed fragment starting with
// "and", or empty for no further restriction; values are bound instead. The schedule table is tied
// to the group through ACQ_GRUPO_REFERENCIA, and "distinct" folds repeats that this join may
// produce.
QList<IndicadoresRoteiro> lerIndicadores(data::Database& db, int grupo, const QString& codReferencia,
                                         const QString& condicao)
{
    SqlQuery q(
        db, QStringLiteral("select distinct C.seq_roteiro, C.cod_referencia, C.ind_enviado, C.ind_obtido, "
                           "C.ind_validado, C.ind_processado from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA C, "
                           "movimento.ACQ_GRUPO_REFERENCIA G where G.seq_roteiro = C.seq_roteiro "
                           "and G.cod_referencia = C.cod_referencia and G.seq_grupo_fatura = :g "
                           "and C.cod_referencia = :ref %1 order by C.seq_roteiro")
                .arg(condicao));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":ref"), codReferencia).exec();
    QList<IndicadoresRoteiro> lista;
    while (q.next())
        lista << IndicadoresRoteiro{q.toInt(0),  q.toText(1).trimmed(), q.toText(2),
                                    q.toText(3), q.toText(4),           q.toText(5)};
    return lista;
}

} // namespace

QList<IndicadoresRoteiro> IndicadoresDoGrupo(data::Database& db, int grupo,
                                             const std::optional<QString>& codReferencia)
{
    QString referencia;
    if (codReferencia) {
        referencia = *codReferencia;
    } else {
        // max() over no rows still yields one row, holding null. It reads as an empty string, so a
        // group unknown to the movement database ends in an empty list.
        SqlQuery q(db, QStringLiteral("select max(cod_referencia) from movimento.ACQ_GRUPO_REFERENCIA "
                                      "where seq_grupo_fatura = :g"));
        referencia = q.bind(QStringLiteral(":g"), grupo).scalar().toString();
        if (referencia.isEmpty())
            return {};
    }
    return lerIndicadores(db, grupo, referencia, {});
}

QList<IndicadoresRoteiro> RotasObtidas(data::Database& db, int grupo, const QString& codReferencia)
{
    // Once ind_validado is set to 'S', the route drops out of this list.
    return lerIndicadores(db, grupo, codReferencia,
                          QStringLiteral("and C.ind_obtido = 'S' and C.ind_validado = 'N'"));
}

int AlterarIndicadores(data::Database& db, int seqRoteiro, const QString& codReferencia,
                       const AlteracaoIndicadores& alteracao)
{
    QStringList colunas;
    // Each flag has three states: true writes 'S', false writes 'N', and no value leaves the
    // column out of the update. With enviado true and validado false the set clause becomes
    // "ind_enviado = 'S', ind_validado = 'N'".
    const auto marcar = [&](const char* coluna, const std::optional<bool>& valor) {
        if (valor)
            colunas << QStringLiteral("%1 = '%2'").arg(QLatin1String(coluna), *valor ? "S" : "N");
    };
    marcar("ind_enviado", alteracao.enviado);
    marcar("ind_obtido", alteracao.obtido);
    marcar("ind_validado", alteracao.validado);
    marcar("ind_processado", alteracao.processado);
    // With nothing to set, the update would have an empty set clause, which is not valid SQL.
    if (colunas.isEmpty())
        return 0;
    SqlQuery q(db, QStringLiteral("update movimento.ACQ_GRUPO_FATURA_CRONOGRAMA set %1 "
                                  "where seq_roteiro = :s and cod_referencia = :ref")
                       .arg(colunas.join(QStringLiteral(", "))));
    q.bind(QStringLiteral(":s"), seqRoteiro).bind(QStringLiteral(":ref"), codReferencia).exec();
    return q.rowsAffected();
}

} // namespace tarvelo::online
