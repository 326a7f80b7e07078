/*
 * Writes the group's own row and the reference tables that accompany it. Each function opens a
 * bulk insert on one table, adds rows that start with the plan's group and then finishes the
 * insert; values must follow the order of the column list. Fixed content comes from the catalogue
 * or stands here, while tariffs, agents and water quality draw from separate streams. The
 * functions read only the plan and the catalogue, never each other's rows.
 */
#include "demo_reference.h"

#include "core/data/bulk_insert.h"
#include "demo_catalogue.h"
#include "demo_names.h"
#include "demo_random.h"
#include "demo_values.h"

#include <iterator>

namespace tarvelo::demo {

namespace {

// These names become column names, and their order is also that of the results pushed one by one
// in writeWaterQuality. Reordering or extending the list means changing those lines as well.
const char* const kQualityParameters[] = {
    "turbidez", "cloro", "coliformes_totais", "coliformes_termotolerantes", "ph", "cor", "fluoreto"};

// Writes hundredths with a decimal comma. The padding keeps the zero in 705, which becomes 7,05
// and not 7,5. Meant for values from 0 up.
QString decimal(int hundredths)
{
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void writeGroupRow(data::Database& db, const DemoPlan& plan)
{
    const DemoCalendar& calendar = plan.calendar;
    data::BulkInsert insert(db, commercialTable("IDA_GRUPOS"),
                            {"Grupo", "Referencia", "Data_Processamento", "Data_Retorno", "Data_Leitura",
                             "Data_Envio", "Data_Proxima_Leitura"});
    // Processing and return take an invalid QDate because the offer is still open.
    insert.add({plan.group, date(calendar.reference), date(QDate()), date(QDate()), date(calendar.reading),
                date(calendar.sent), date(calendar.nextReading)});
    insert.finish();
}

void writeTariffs(data::Database& db, const DemoPlan& plan)
{
    DemoRandom random(plan.seed, kTariffStream);
    // The newer version raises every price by the same yearly adjustment.
    const int adjustmentPerMille = 1000 + 50 + random.below(40);
    data::BulkInsert insert(db, commercialTable("IDA_TARIFAS"),
                            {"grupo", "categoria", "data_vigencia", "limite_consumo", "agua", "esgoto"});
    for (const DemoTariff& tariff : demoTariffs()) {
        for (const bool newer : {false, true}) {
            const QDate start = newer ? plan.calendar.newTariff : plan.calendar.oldTariff;
            // A limit of 0 ends a category with fewer than five tiers. The count is tested first,
            // so a full one stops before a sixth limit is read.
            for (int tier = 0; tier < 5 && tariff.limits[tier] > 0; ++tier) {
                qint64 water = tariff.waterCents[tier];
                if (newer)
                    water = (water * adjustmentPerMille + 500) / 1000;
                // Taken from the water price after its adjustment and rounding, so the sewer price
                // follows the newer version without an adjustment of its own.
                const qint64 sewer = (water * kSewerPerMille + 500) / 1000;
                insert.add({plan.group, tariff.category, date(start), tariff.limits[tier], money(water),
                            money(sewer)});
            }
        }
    }
    insert.finish();
}

void writeTaxes(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_IMPOSTOS"),
                            {"grupo", "data_inicial", "ir", "csll", "pis", "cofins"});
    insert.add({plan.group, date(plan.calendar.month(36)), 1.0, 1.0, 0.65, 3.0});
    // From four months before the reference only the ir rate changes, from 1.0 to 1.2.
    insert.add({plan.group, date(plan.calendar.month(4)), 1.2, 1.0, 0.65, 3.0});
    insert.finish();
}

void writeDiscounts(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_CLASSIFICACAO_IMOVEIS"),
                            {"grupo", "codigo", "percentual", "limite_inicial", "indicativo_desconto"});
    for (const DemoDiscount& d : demoDiscounts())
        insert.add({plan.group, d.code, d.percent, d.initialLimit, d.kind});
    insert.finish();
}

void writeOccurrences(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_OCORRENCIAS"),
                            {"grupo", "codigo", "descricao", "calculo", "mensagem", "acesso"});
    // planMonths draws from this same table, so the occurrence codes in the history have their
    // description here. Calculation and message are single characters and are sent as one-letter
    // text.
    for (const DemoOccurrence& o : demoOccurrences())
        insert.add({plan.group, o.code, QString::fromUtf8(o.description), QString(QLatin1Char(o.calculation)),
                    QString(QLatin1Char(o.message)), o.access});
    insert.finish();
}

void writeAgents(data::Database& db, const DemoPlan& plan)
{
    DemoRandom random(plan.seed, kAgentStream);
    data::BulkInsert insert(db, commercialTable("IDA_AGENTES"), {"grupo", "codigo", "nome", "senha"});
    // One reader per route and a couple of substitutes.
    for (int i = 1; i <= plan.routes + 2; ++i)
        insert.add({plan.group, 100 + i, agentName(random), QString::number(random.between(1000, 999999))});
    insert.finish();
}

void writeMessages(data::Database& db, const DemoPlan& plan)
{
    const DemoCalendar& calendar = plan.calendar;
    data::BulkInsert insert(db, commercialTable("IDA_MENSAGENS"),
                            {"grupo", "data_inicial", "mensagem1", "mensagem2", "mensagem3"});
    insert.add({plan.group, date(calendar.month(1)),
                QStringLiteral("PAGUE SUA CONTA EM DIA E EVITE MULTA E JUROS."),
                QStringLiteral("ECONOMIZE ÁGUA: FECHE A TORNEIRA AO ESCOVAR OS DENTES."),
                QStringLiteral("ATENDIMENTO AO CLIENTE: 0800 000 1195")});
    // Starts with the reference month and names the date of the newer tariff, so the calendar must
    // be complete. The explicit format keeps the date independent of the locale.
    insert.add({plan.group, date(calendar.reference),
                QStringLiteral("NOVA TARIFA EM VIGOR A PARTIR DE %1.")
                    .arg(calendar.newTariff.toString(QStringLiteral("dd/MM/yyyy"))),
                QStringLiteral("MANTENHA SEU CADASTRO ATUALIZADO."),
                QStringLiteral("CADASTRE SUA CONTA NO DÉBITO AUTOMÁTICO.")});
    insert.finish();
}

void writeWaterQuality(data::Database& db, const DemoPlan& plan)
{
    DemoRandom random(plan.seed, kWaterQualityStream);
    QStringList columns = {"grupo", "data"};
    for (const char* p : kQualityParameters)
        columns << QString::fromLatin1(p);
    // A second loop places the count pairs after all the results. That makes 2 + 7 + 14 = 23
    // columns, and each row below must have as many values.
    for (const char* p : kQualityParameters)
        columns << QStringLiteral("%1_Amostras").arg(QLatin1String(p))
                << QStringLiteral("%1_Nao_Conformes").arg(QLatin1String(p));
    data::BulkInsert insert(db, commercialTable("IDA_QUALIDADE_AGUA"), columns);

    // Two monthly analyses; the latest, which the reception keeps, lacks some
    // sample counts.
    for (const int monthsBack : {2, 1}) {
        const bool latest = monthsBack == 1;
        // The month starts on its first day, so 14 days later is the 15th.
        std::vector<QVariant> row = {plan.group, date(plan.calendar.month(monthsBack).addDays(14))};
        row.push_back(decimal(random.between(20, 95)) + QStringLiteral(" UT"));
        row.push_back(decimal(random.between(60, 180)) + QStringLiteral(" MG/L"));
        row.push_back(QStringLiteral("AUSENTE"));
        row.push_back(QStringLiteral("AUSENTE"));
        row.push_back(decimal(random.between(660, 760)));
        row.push_back(QString::number(random.between(1, 9)) + QStringLiteral(" UH"));
        row.push_back(decimal(random.between(60, 85)) + QStringLiteral(" MG/L"));
        for (std::size_t parameter = 0; parameter < std::size(kQualityParameters); ++parameter) {
            // Both counts are drawn even when they will be sent as null, so a gap does not shift
            // later draws. With at least 120 samples and at most 3 failures, the failures stay
            // below the samples.
            const int samples = random.between(120, 220);
            const int failed = random.percent(70) ? 0 : random.between(1, 3);
            // True for positions 1 and 4, cloro and ph, in the latest analysis only.
            const bool missing = latest && parameter % 3 == 1;
            row.push_back(missing ? nullInteger() : QVariant(samples));
            row.push_back(missing ? nullInteger() : QVariant(failed));
        }
        insert.add(std::move(row));
    }
    insert.finish();
}

void writeConsumerRoles(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_IDENT_CONSUMIDOR"), {"Grupo", "codigo", "descricao"});
    for (const DemoConsumerRole& role : demoConsumerRoles())
        insert.add({plan.group, role.code, QString::fromUtf8(role.description)});
    insert.finish();
}

} // namespace tarvelo::demo
