/*
 * Writes the audit rows of critiques to critica_log and reads them back, as records or as lines of
 * text. A row gets its bill state in one of two ways: the single insert reads it from the database
 * by subqueries, while the batch takes what the caller already put in each record. Both writers
 * follow one shared column list, and the reader selects the same columns by position, so a change
 * of columns must reach all three. The writers neither begin nor commit a transaction; their rows
 * stand or fall with the caller's.
 */
#include "critique_log.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

namespace tarvelo::critique {

using data::SqlQuery;

namespace {

QString flag(bool value)
{
    return QLatin1String(value ? data::kSim : data::kNao);
}

// The order is binding: the values of the single insert and of each batch row are matched to these
// names by position, the date first and the bill's state last.
const QStringList kColunas = {QStringLiteral("cl_data"),           QStringLiteral("cl_operador"),
                              QStringLiteral("cl_grupo"),          QStringLiteral("cl_rota"),
                              QStringLiteral("cl_referencia"),     QStringLiteral("cl_matricula"),
                              QStringLiteral("cl_leitura_antes"),  QStringLiteral("cl_ocorrencia_antes"),
                              QStringLiteral("cl_leitura_depois"), QStringLiteral("cl_ocorrencia_depois"),
                              QStringLiteral("cl_decisao"),        QStringLiteral("cl_ajustar"),
                              QStringLiteral("cl_nao_faturar"),    QStringLiteral("cl_conta_calculada"),
                              QStringLiteral("cl_valor_conta")};

// An absent earlier reading becomes a null of 64-bit integer type, so it stays distinct from a
// reading of 0 and LerRegistrosCritica gives it back as an unset optional.
QVariant leituraAntes(const RegistroCritica& r)
{
    return r.leituraAntes ? QVariant(*r.leituraAntes) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

void inTransaction::RegistrarCritica(data::Database& db, const RegistroCritica& r)
{
    // The bill's state is read inside the insert: one statement per critique.
    const QString keys = QStringLiteral("where %1_grupo = :g and %1_rota = :r and %1_matricula = :m");
    // Without a row in descarga the subquery is null, the comparison is not true and the else
    // branch stores kNao, so the flag is filled in either way.
    const QString calculada =
        QStringLiteral("case when (select dg_flag_calculada from descarga %1) = '%2' then '%2' else '%3' end")
            .arg(keys.arg(QLatin1String("dg")), QLatin1String(data::kSim), QLatin1String(data::kNao));
    // max() gives one value however many documents match: totals of 40.00 and 55.50 store 55.50,
    // and no document at all stores null.
    const QString valor = QStringLiteral("(select max(rc_valor_total) from report_conta %1)")
                              .arg(keys.arg(QLatin1String("rc")));
    const data::Dialect& d = db.dialect();
    SqlQuery insert(db, QStringLiteral("insert into critica_log (%1) values (%2, :operador, :g, :r, %3, :m, "
                                       ":leituraAntes, :ocorrenciaAntes, :leituraDepois, :ocorrenciaDepois, "
                                       ":decisao, :ajustar, :naoFaturar, %4, %5)")
                            .arg(kColunas.join(QStringLiteral(", ")), d.now(),
                                 d.timestampParameter(QStringLiteral(":ref")), calculada, valor));
    // The record's data, contaCalculada and valorConta are not bound, since the server's clock and
    // the two subqueries supply them. The keys :g, :r and :m are bound once though the subqueries
    // name them again.
    insert.bind(QStringLiteral(":operador"), r.operador)
        .bind(QStringLiteral(":g"), r.grupo)
        .bind(QStringLiteral(":r"), r.rota)
        .bind(QStringLiteral(":ref"), r.referencia)
        .bind(QStringLiteral(":m"), r.matricula)
        .bind(QStringLiteral(":leituraAntes"), leituraAntes(r))
        .bind(QStringLiteral(":ocorrenciaAntes"), r.ocorrenciaAntes)
        .bind(QStringLiteral(":leituraDepois"), QVariant(r.leituraDepois))
        .bind(QStringLiteral(":ocorrenciaDepois"), r.ocorrenciaDepois)
        .bind(QStringLiteral(":decisao"), r.decisao)
        .bind(QStringLiteral(":ajustar"), flag(r.ajustar))
        .bind(QStringLiteral(":naoFaturar"), flag(r.naoFaturar))
        .exec();
}

void inTransaction::RegistrarCriticas(data::Database& db, const std::vector<RegistroCritica>& registros)
{
    if (registros.empty())
        return;
    // The clock is read once, so all rows of the batch share the same cl_data and the reader's
    // order then falls back on route and connection.
    SqlQuery agora(db, QStringLiteral("select ") + db.dialect().now());
    const QVariant data = data::dateTimeToSql(agora.scalar().toDateTime());
    data::BulkInsert linhas(db, QStringLiteral("critica_log"), kColunas);
    // Here the bill's state comes from the record, so the caller must have filled contaCalculada
    // and valorConta before; an unset value is stored as a typed null.
    for (const RegistroCritica& r : registros)
        linhas.add({data, r.operador, r.grupo, r.rota, data::dateToSql(r.referencia), r.matricula,
                    leituraAntes(r), r.ocorrenciaAntes, QVariant(r.leituraDepois), r.ocorrenciaDepois,
                    r.decisao, flag(r.ajustar), flag(r.naoFaturar), flag(r.contaCalculada),
                    r.valorConta ? QVariant(*r.valorConta) : QVariant(QMetaType(QMetaType::Double))});
    linhas.finish();
}

std::vector<RegistroCritica> LerRegistrosCritica(data::Database& db, int grupo, std::optional<int> rota,
                                                 std::optional<int> matricula)
{
    // One statement serves all filters: a negative parameter makes its condition true for every
    // row. With route 3 and no connection, :r = 3 keeps only route 3 and :m = -1 lets any
    // connection through. Real route and connection numbers must therefore not be negative.
    SqlQuery q(db,
               QStringLiteral("select cl_data, cl_operador, cl_grupo, cl_rota, cl_referencia, cl_matricula, "
                              "cl_leitura_antes, cl_ocorrencia_antes, cl_leitura_depois, "
                              "cl_ocorrencia_depois, cl_decisao, cl_ajustar, cl_nao_faturar, "
                              "cl_conta_calculada, cl_valor_conta from critica_log where cl_grupo = :g "
                              "and (:r < 0 or cl_rota = :r) and (:m < 0 or cl_matricula = :m) "
                              "order by cl_data, cl_rota, cl_matricula"));
    q.bind(QStringLiteral(":g"), grupo)
        .bind(QStringLiteral(":r"), rota.value_or(-1))
        .bind(QStringLiteral(":m"), matricula.value_or(-1))
        .exec();
    std::vector<RegistroCritica> registros;
    while (q.next()) {
        RegistroCritica r;
        r.data = q.toDateTime(0);
        r.operador = q.toText(1);
        r.grupo = q.toInt(2);
        r.rota = q.toInt(3);
        r.referencia = q.toDate(4);
        r.matricula = q.toInt(5);
        // A null is tested before reading, so "no reading before" does not turn into a reading of
        // 0; the bill's value below is treated likewise.
        if (!q.isNull(6))
            r.leituraAntes = q.toInt64(6);
        r.ocorrenciaAntes = q.toInt(7);
        r.leituraDepois = q.toInt64(8);
        r.ocorrenciaDepois = q.toInt(9);
        r.decisao = q.toText(10);
        // Any text other than kSim reads as false.
        r.ajustar = q.toText(11) == QLatin1String(data::kSim);
        r.naoFaturar = q.toText(12) == QLatin1String(data::kSim);
        r.contaCalculada = q.toText(13) == QLatin1String(data::kSim);
        if (!q.isNull(14))
            r.valorConta = q.toDouble(14);
        registros.push_back(r);
    }
    return registros;
}

QString LinhaRegistro(const RegistroCritica& r)
{
    const QString antes = r.leituraAntes ? QString::number(*r.leituraAntes) : QStringLiteral("-");
    // Operator and decision are list items of their own, not arguments of a pattern, so a percent
    // sign in them is left as it stands.
    QStringList partes = {
        r.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        r.operador,
        QStringLiteral("grupo %1 rota %2 %3 CDC %4")
            .arg(r.grupo)
            .arg(r.rota)
            .arg(r.referencia.toString(QStringLiteral("MM/yyyy")))
            .arg(r.matricula),
        QStringLiteral("leitura %1 -> %2").arg(antes).arg(r.leituraDepois),
        QStringLiteral("ocorrência %1 -> %2").arg(r.ocorrenciaAntes).arg(r.ocorrenciaDepois),
        r.decisao};
    // The two marks and the value appear only when they apply, while the bill's state is always
    // written. A line thus has from seven to ten parts, and what follows the decision has no fixed
    // position.
    if (r.ajustar)
        partes << QStringLiteral("ajustado");
    if (r.naoFaturar)
        partes << QStringLiteral("não faturar");
    partes << (r.contaCalculada ? QStringLiteral("conta calculada") : QStringLiteral("conta não calculada"));
    if (r.valorConta)
        partes << QStringLiteral("valor ") +
                      billing::FormatarValor(*r.valorConta, app::localidadeBrasileira());
    return partes.join(QStringLiteral("; "));
}

} // namespace tarvelo::critique
