/*
 * Invents the debts, services, credits and second copies of bills for a demo group and writes them
 * to the commercial tables. Planning works in memory only: it walks the connections, appends to
 * the lists in plan.accounts and also sets debt fields on the connections themselves. The write
 * functions then turn those lists into bulk inserts without drawing random numbers, so the plan
 * must be filled before they run. Amounts stay in whole cents until money() converts them for a
 * row.
 */
#include "demo_accounts.h"

#include "core/data/bulk_insert.h"
#include "demo_barcode.h"
#include "demo_catalogue.h"
#include "demo_random.h"
#include "demo_values.h"

#include <algorithm>

namespace tarvelo::demo {

namespace {

// Prices are integers in cents, 4500 being 45.00, so sums stay exact. The descriptions are UTF-8
// and are decoded where they are used.
struct Charge {
    const char* description;
    int cents;
};
const Charge kCharges[] = {
    {"RELIGAÇÃO DE ÁGUA", 4500},  {"TAXA DE VISTORIA", 2000},       {"MULTA POR ATRASO", 420},
    {"JUROS DE MORA", 135},       {"AFERIÇÃO DE HIDRÔMETRO", 3800}, {"SUBSTITUIÇÃO DE HIDRÔMETRO", 9500},
    {"LIGAÇÃO DE ESGOTO", 12000},
};
// Credits granted in the field travel as negative services.
const char* const kRefunds[] = {"DEVOLUÇÃO PAGAMENTO EM DUPLICIDADE", "CRÉDITO DE CONSUMO FATURADO A MAIOR"};

// Cases every offer must show, each given to one connection that can take it.
enum MustHave {
    // The order counts: planAccounts hands the cases out in this sequence and treats those from
    // kFullCopy on as needing a connection with history. A new case that needs no history belongs
    // before kFullCopy.
    kLongDebt,
    kRefund,
    kNegativeCredit,
    kPositiveCredit,
    kFullCopy,
    kGappedCopy,
    kMustHaveCount
};

// Both parts are in cents, and billFor sets one of them to 0 for some natures.
struct BillAmounts {
    qint64 water = 0;
    qint64 sewer = 0;
};

// A rough bill of the connection for a month's consumption; enough for
// amounts that look like the utility's.
BillAmounts billFor(const DemoConnection& c, int consumption)
{
    // A connection without economies is billed as one. Each economy pays 2850 cents, which covers
    // 10 units of consumption, and each unit beyond costs 420: two economies using 25 units pay
    // 5700 + 5 * 420 = 7800.
    const int economies = std::max(1, c.totalEconomies());
    BillAmounts bill;
    bill.water = 2850LL * economies + std::max(0, consumption - 10 * economies) * 420LL;
    // Derived from the water amount before that can be cleared below; the integer division drops
    // any fraction of a cent.
    bill.sewer = bill.water * kSewerPerMille / 1000;
    if (c.nature == 1)
        bill.sewer = 0;
    // Must follow the sewer calculation, or nature 3 would lose its sewer charge along with the
    // water.
    if (c.nature == 3)
        bill.water = 0;
    return bill;
}

// The weights add up to 100 and so read as percentages. Three or more bills, the point from which
// addDebt treats a debt as heavy, come up in 15 + 12 + 8 = 35 percent of the draws.
int debtItemCount(DemoRandom& random)
{
    switch (random.weighted({40, 25, 15, 12, 8})) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return random.between(4, 6);
    default:
        return random.between(7, 12);
    }
}

// Expects at least one item, which planAccounts checks. The connection is changed too, so it must
// be the plan's own element and not a copy.
void addDebt(DemoPlan& plan, DemoConnection& c, int items, DemoRandom& random)
{
    DemoDebt debt;
    debt.cdc = c.cdc;
    // Several unpaid bills usually bring a notification, one or two a warning.
    const bool notification = items >= 3 ? random.percent(80) : random.percent(20);
    debt.kind = notification ? QStringLiteral("N") : QStringLiteral("A");
    debt.due = c.due;
    // Unpaid bills from two months back, now and then skipping a month that was paid.
    int monthsBack = 2 + random.below(2);
    // Moves back in time by one or two months a step: starting at 2 with a skip after the first
    // bill, three items fall 2, 4 and 5 months back. No month repeats within a debt.
    for (int i = 0; i < items; ++i) {
        // Varies the usual consumption between 80 and 120 percent in integer arithmetic: 15 at 90
        // percent gives 13.
        const BillAmounts bill = billFor(c, c.baseConsumption * random.between(80, 120) / 100);
        debt.items.push_back(
            {plan.calendar.month(monthsBack), std::max<qint64>(1000, bill.water + bill.sewer)});
        monthsBack += random.percent(20) ? 2 : 1;
    }
    // The loop collected the newest bill first; the items are stored oldest first.
    std::reverse(debt.items.begin(), debt.items.end());
    plan.accounts.debts.push_back(std::move(debt));

    // Uses the parameter because debt has just been moved from. The value equals the number of
    // items stored, which writeDebts reports as qtde_debitos.
    c.debtItems = items;
    // A cut needs at least three unpaid bills. The warning is set only if message1 is still free,
    // so an earlier message is kept.
    if (items >= 3 && random.percent(60)) {
        c.cut = QStringLiteral("S");
        if (c.message1.isEmpty())
            c.message1 = QStringLiteral("CONSTAM DÉBITOS EM ABERTO. EVITE A SUSPENSÃO DO FORNECIMENTO.");
    }
}

// Sequences start at 1 on every call, so a second call for the same connection would repeat them;
// planAccounts makes at most one.
void addServices(DemoPlan& plan, const DemoConnection& c, int count, bool withRefund, DemoRandom& random)
{
    for (int s = 1; s <= count; ++s) {
        DemoService service;
        service.cdc = c.cdc;
        service.sequence = s;
        // With withRefund the last service is certain to be a refund, while any other becomes one
        // by a 12 percent chance.
        if ((withRefund && s == count) || random.percent(12)) {
            service.description = QString::fromUtf8(random.pick(kRefunds));
            service.cents = -random.between(500, 8000);
        } else if (random.percent(20)) {
            // The number of instalments is drawn first and limits the current one, so 5/12 can
            // occur but 12/5 cannot.
            const int of = random.between(3, 12);
            service.description = QStringLiteral("PARCELAMENTO %1/%2").arg(random.between(1, of)).arg(of);
            service.cents = random.between(1500, 9000);
        } else {
            const Charge& charge = random.pick(kCharges);
            service.description = QString::fromUtf8(charge.description);
            service.cents = charge.cents;
        }
        plan.accounts.services.push_back(service);
    }
}

} // namespace

void planAccounts(DemoPlan& plan)
{
    // The draws share one sequence, so adding, removing or moving one changes what is planned
    // after it for the same seed.
    DemoRandom random(plan.seed, kAccountStream);
    int next = 0; // the next must-have case
    for (std::size_t i = 0; i < plan.connections.size(); ++i) {
        DemoConnection& c = plan.connections[i];
        // Connections without a bill of their own use up neither a draw nor a must-have case.
        if (!c.ownBill())
            continue;
        int mustHave = -1;
        // A connection takes at most one case. When the next case needs history and this
        // connection has none, the case waits for a later one and this connection is planned like
        // the rest.
        if (next < kMustHaveCount && (next < kFullCopy || c.hasHistory()))
            mustHave = next++;

        // The forced long debt uses the top range of debtItemCount; other connections have a 7
        // percent chance of a debt of any size.
        const int items = mustHave == kLongDebt ? random.between(7, 12)
                          : random.percent(7)   ? debtItemCount(random)
                                                : 0;
        if (items > 0)
            addDebt(plan, c, items, random);
        else
            c.debtCountSentNull = random.percent(5);

        if (mustHave == kRefund)
            addServices(plan, c, 2, true, random);
        else if (random.percent(5))
            addServices(plan, c, random.between(1, 3), false, random);

        // The amount is drawn as a positive number and gets its sign below: fixed for the two
        // credit cases, otherwise negative in 30 percent of the draws.
        if (mustHave == kNegativeCredit || mustHave == kPositiveCredit || random.percent(2)) {
            const int cents = random.between(500, 6000);
            const bool negative =
                mustHave == kNegativeCredit || (mustHave != kPositiveCredit && random.percent(30));
            plan.accounts.credits.push_back({c.cdc, negative ? -cents : cents});
        }

        // A copy refers to its connection by index, so plan.connections must not be reordered or
        // shortened before writeSecondCopies runs. Both forced copies are for one month back and
        // differ only in having gaps.
        if (mustHave == kFullCopy || mustHave == kGappedCopy) {
            plan.accounts.secondCopies.push_back({i, 1, mustHave == kGappedCopy});
        } else if (c.hasHistory() && random.percent(4)) {
            // Two copies cover one and two months back, each deciding separately whether it has
            // gaps.
            const int copies = random.between(1, 2);
            for (int k = 1; k <= copies; ++k)
                plan.accounts.secondCopies.push_back({i, k, random.percent(30)});
        }
    }
}

// The count and the total come from the items themselves, so they agree with what writeDebtItems
// inserts. The same total goes into the barcode.
void writeDebts(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(
        db, commercialTable("IDA_DEBITOS"),
        {"cdc", "grupo", "tipo", "qtde_debitos", "valor_total", "data_vencimento", "codigo_barras"});
    for (const DemoDebt& debt : plan.accounts.debts) {
        const qint64 total = debt.totalCents();
        insert.add({debt.cdc, plan.group, debt.kind, static_cast<int>(debt.items.size()), money(total),
                    date(debt.due), collectionBarcode(debt.cdc, total, debt.due, plan.calendar.reference)});
    }
    insert.finish();
}

// Rows carry only the connection and the group to tie them to their debt; the month tells the
// items of one debt apart.
void writeDebtItems(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_DEBITOS_ITENS"),
                            {"cdc", "grupo", "referencia", "valor"});
    for (const DemoDebt& debt : plan.accounts.debts)
        for (const DemoDebtItem& item : debt.items)
            insert.add({debt.cdc, plan.group, date(item.month), money(item.cents)});
    insert.finish();
}

// Refunds keep their negative sign in valor, with no separate mark for them.
void writeServices(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_SERVICOS"),
                            {"cdc", "grupo", "sequencia", "descricao", "valor"});
    for (const DemoService& service : plan.accounts.services)
        insert.add({service.cdc, plan.group, service.sequence, service.description, money(service.cents)});
    insert.finish();
}

// The sign of the amount is all that tells the two kinds of credit apart. The plan holds at most
// one credit for a connection.
void writeCredits(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_CREDITOS"), {"cdc", "grupo", "valor"});
    for (const DemoCredit& credit : plan.accounts.credits)
        insert.add({credit.cdc, plan.group, money(credit.cents)});
    insert.finish();
}

// The column list and the row values are built separately and must match in order and number: 11
// fixed values, a pair for each history month, a pair for each of the nine service lines and three
// closing values. A change to one needs the same change in the other.
void writeSecondCopies(data::Database& db, const DemoPlan& plan)
{
    QStringList columns = {"cdc",           "grupo",
                           "referencia",    "data_vencimento",
                           "data_leitura",  "data_leitura_anterior",
                           "leitura_atual", "leitura_anterior",
                           "dias_consumo",  "consumo_faturado",
                           "media"};
    for (int i = 1; i <= kHistoryMonths; ++i)
        columns << QStringLiteral("ref_cons_%1").arg(i) << QStringLiteral("cons_%1").arg(i);
    constexpr int kServiceLines = 9;
    // These numbers are padded to two digits, as in servico_01, unlike those of the history
    // columns.
    for (int i = 1; i <= kServiceLines; ++i)
        columns << QStringLiteral("servico_%1").arg(i, 2, 10, QLatin1Char('0'))
                << QStringLiteral("valor_%1").arg(i, 2, 10, QLatin1Char('0'));
    columns << QStringLiteral("valor_total") << QStringLiteral("codigo_barras")
            << QStringLiteral("ocorrencia");
    data::BulkInsert insert(db, commercialTable("IDA_SEGUNDAS_VIAS"), columns);

    const DemoCalendar& calendar = plan.calendar;
    for (const DemoSecondCopy& copy : plan.accounts.secondCopies) {
        const DemoConnection& c = plan.connections[copy.connection];
        const int k = copy.monthsBack;
        const QDate month = calendar.month(k);
        // QDate moves to the last day of a shorter month when needed, so one month before 31 March
        // is the end of February.
        const QDate due = c.due.addMonths(-k);
        // The billed period runs from the reading at k + 1 to the one at k, so both the reading
        // dates and the readings must reach one month further back than the bill.
        const QDate& read = calendar.readingDate(c.route, k);
        const QDate& previous = calendar.readingDate(c.route, k + 1);

        std::vector<QVariant> row = {c.cdc,
                                     plan.group,
                                     date(month),
                                     date(due),
                                     date(read),
                                     date(previous),
                                     c.reading[k],
                                     c.reading[k + 1],
                                     static_cast<int>(previous.daysTo(read)),
                                     c.consumption[k],
                                     c.average};
        // The bill's own history: the six months before it. A copy with gaps
        // lacks the oldest two, as bills of young connections do.
        for (int i = 1; i <= kHistoryMonths; ++i) {
            const bool gap = copy.withNulls && i > kHistoryMonths - 2;
            row.push_back(gap ? date(QDate()) : date(calendar.month(k + i)));
            // k can be 2, so the consumption history must reach index kHistoryMonths + 2.
            row.push_back(gap ? nullInteger() : QVariant(c.consumption[static_cast<std::size_t>(k + i)]));
        }

        // Lines with no amount are left out and the next ones move up: for nature 1, which has no
        // sewer charge, the fee below would take the second slot.
        const BillAmounts bill = billFor(c, c.consumption[k]);
        std::vector<std::pair<QString, qint64>> lines;
        if (bill.water > 0)
            lines.emplace_back(QStringLiteral("CONSUMO DE ÁGUA"), bill.water);
        if (bill.sewer > 0)
            lines.emplace_back(QStringLiteral("COLETA DE ESGOTO"), bill.sewer);
        // Depends on the connection and month instead of a draw: cdc 100 has the fee two months
        // back, as 102 divides by 3, but not one month back.
        if ((c.cdc + k) % 3 == 0)
            lines.emplace_back(QStringLiteral("TAXA DE EXPEDIENTE"), 250);
        qint64 total = 0;
        // Fills all nine pairs although at most three lines exist, because the columns are fixed.
        // Only real lines add to the total.
        for (int i = 0; i < kServiceLines; ++i) {
            if (i < static_cast<int>(lines.size())) {
                row.push_back(lines[static_cast<std::size_t>(i)].first);
                row.push_back(money(lines[static_cast<std::size_t>(i)].second));
                total += lines[static_cast<std::size_t>(i)].second;
            } else {
                // Unused slots are null in a copy with gaps, and empty text with a zero amount in
                // a full one.
                row.push_back(copy.withNulls ? text(QString()) : QVariant(QStringLiteral("")));
                row.push_back(copy.withNulls ? nullMoney() : money(0));
            }
        }
        row.push_back(money(total));
        // The barcode is built from the total and due date written in this same row; a copy with
        // gaps has none.
        row.push_back(copy.withNulls ? text(QString())
                                     : QVariant(collectionBarcode(c.cdc, total, due, month)));
        row.push_back(copy.withNulls ? nullInteger() : QVariant(c.occurrence[static_cast<std::size_t>(k)]));
        insert.add(std::move(row));
    }
    insert.finish();
}

} // namespace tarvelo::demo
