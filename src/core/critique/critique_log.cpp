#include "critique_log.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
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

} // namespace

void inTransaction::RegistrarCritica(data::Database& db, const RegistroCritica& r)
{
    // The bill's state is read inside the insert: one statement per critique.
    const QString keys = QStringLiteral("where %1_grupo = :g and %1_rota = :r and %1_matricula = :m");
    const QString calculada =
        QStringLiteral("case when (select dg_flag_calculada from descarga %1) = '%2' then '%2' else '%3' end")
            .arg(keys.arg(QLatin1String("dg")), QLatin1String(data::kSim), QLatin1String(data::kNao));
    const QString valor = QStringLiteral("(select max(rc_valor_total) from report_conta %1)")
                              .arg(keys.arg(QLatin1String("rc")));
    const data::Dialect& d = db.dialect();
    SqlQuery insert(
        db,
        QStringLiteral("insert into critica_log (cl_data, cl_operador, cl_grupo, cl_rota, cl_referencia, "
                       "cl_matricula, cl_leitura_antes, cl_ocorrencia_antes, cl_leitura_depois, "
                       "cl_ocorrencia_depois, cl_decisao, cl_ajustar, cl_nao_faturar, cl_conta_calculada, "
                       "cl_valor_conta) values (%1, :operador, :g, :r, %2, :m, :leituraAntes, "
                       ":ocorrenciaAntes, :leituraDepois, :ocorrenciaDepois, :decisao, :ajustar, "
                       ":naoFaturar, %3, %4)")
            .arg(d.now(), d.timestampParameter(QStringLiteral(":ref")), calculada, valor));
    insert.bind(QStringLiteral(":operador"), r.operador)
        .bind(QStringLiteral(":g"), r.grupo)
        .bind(QStringLiteral(":r"), r.rota)
        .bind(QStringLiteral(":ref"), r.referencia)
        .bind(QStringLiteral(":m"), r.matricula)
        .bind(QStringLiteral(":leituraAntes"),
              r.leituraAntes ? QVariant(*r.leituraAntes) : QVariant(QMetaType(QMetaType::LongLong)))
        .bind(QStringLiteral(":ocorrenciaAntes"), r.ocorrenciaAntes)
        .bind(QStringLiteral(":leituraDepois"), QVariant(r.leituraDepois))
        .bind(QStringLiteral(":ocorrenciaDepois"), r.ocorrenciaDepois)
        .bind(QStringLiteral(":decisao"), r.decisao)
        .bind(QStringLiteral(":ajustar"), flag(r.ajustar))
        .bind(QStringLiteral(":naoFaturar"), flag(r.naoFaturar))
        .exec();
}

std::vector<RegistroCritica> LerRegistrosCritica(data::Database& db, int grupo, std::optional<int> rota,
                                                 std::optional<int> matricula)
{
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
        if (!q.isNull(6))
            r.leituraAntes = q.toInt64(6);
        r.ocorrenciaAntes = q.toInt(7);
        r.leituraDepois = q.toInt64(8);
        r.ocorrenciaDepois = q.toInt(9);
        r.decisao = q.toText(10);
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
