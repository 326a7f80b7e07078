/*
 * Plans every connection's consumption, counted in months back from the reference, and later
 * writes six of those months as history rows. planConsumption makes three passes over the plan,
 * because a parent's base needs its children's bases and the months need the final base. Its draws
 * share one stream, so an added or removed draw changes the values after it. writeHistory draws
 * nothing and expects the calendar and readings to be planned already.
 */
#include "demo_history.h"

#include "core/data/bulk_insert.h"
#include "demo_catalogue.h"
#include "demo_random.h"
#include "demo_values.h"

#include <cmath>

namespace tarvelo::demo {

namespace {

// One more than the highest reading of a register: 5 digits give 100000.
int capacity(int digits)
{
    int value = 1;
    for (int i = 0; i < digits; ++i)
        value *= 10;
    return value;
}

int baseConsumption(const DemoConnection& c, DemoRandom& random)
{
    if (c.category == 7)
        return random.between(350, 1800);
    // Each economy draws its own amount: two residential and one commercial give 20 to 89. Without
    // economies the sum stays 0 and planConsumption raises it to 1.
    int base = 0;
    for (int i = 0; i < c.economies[kResidential]; ++i)
        base += random.between(6, 22);
    for (int i = 0; i < c.economies[kCommercial]; ++i)
        base += random.between(8, 45);
    for (int i = 0; i < c.economies[kIndustrial]; ++i)
        base += random.between(40, 300);
    for (int i = 0; i < c.economies[kPublic]; ++i)
        base += random.between(15, 150);
    for (int i = 0; i < c.economies[kSocial]; ++i)
        base += random.between(4, 12);
    return base;
}

const DemoOccurrence& occurrenceDraw(DemoRandom& random)
{
    const auto all = demoOccurrences();
    auto find = [&](int code) -> const DemoOccurrence& {
        for (const DemoOccurrence& o : all)
            if (o.code == code)
                return o;
        return all.front();
    };
    const int kind = random.weighted({88, 4, 8});
    if (kind == 0)
        return find(kNormalReading);
    if (kind == 1)
        return find(kConfirmedReading);
    // Any of the others; the two normal codes sit at the end of the table.
    return all[static_cast<std::size_t>(random.below(static_cast<int>(all.size()) - 2))];
}

void planMonths(DemoConnection& c, DemoRandom& random)
{
    if (!c.hasHistory()) {
        c.average = c.baseConsumption;
        return;
    }
    std::array<int, kPlannedMonths + 2> advance{}; // how far the register moved in each month
    for (int k = 1; k <= kPlannedMonths; ++k) {
        const DemoOccurrence& o = occurrenceDraw(random);
        // Access 3 is always read, access 1 about half of the time, and other values never.
        const bool read = o.access == 3 || (o.access == 1 && random.percent(50));
        const int measured = c.baseConsumption * random.between(80, 120) / 100;
        if (read) {
            // A stopped or broken meter keeps its reading and is billed by the average.
            const bool byAverage = o.calculation == '2';
            advance[k] = byAverage ? 0 : measured;
            c.consumption[k] = byAverage ? c.baseConsumption : measured;
        } else {
            // Unread months carry an estimated reading, or none at all for the minimum.
            advance[k] = c.consumption[k] = o.calculation == '8' ? 0 : c.baseConsumption;
        }
        c.occurrence[k] = o.code;
        c.readInField[k] = read;
    }
    int sum = 0;
    // Only the six months that are sent count, not the two older planned ones. A sum of 100 gives
    // 16.67, rounded to 17.
    for (int k = 1; k <= kHistoryMonths; ++k)
        sum += c.consumption[k];
    c.average = static_cast<int>(std::lround(static_cast<double>(sum) / kHistoryMonths));

    int moved = 0; // from the oldest planned reading to the latest
    // The advance of the oldest month is left out: it leads up to the reading where the planned
    // series starts.
    for (int k = 1; k < kPlannedMonths; ++k)
        moved += advance[k];
    // Adds digits until the planned movement and a reserve of three months fit in half the
    // register. With a base of 10000 and 70000 moved, 100010 exceeds the 50000 of 5 digits but not
    // the 500000 of 6.
    while (c.digits < 7 && moved + 3 * c.baseConsumption + 10 > capacity(c.digits) / 2)
        ++c.digits;
    const int top = capacity(c.digits) - 1;

    int oldest = -1;
    if (c.nearCapacity) {
        const int latest = top - random.below(std::max(1, c.baseConsumption / 2));
        oldest = latest - moved;
    }
    // Ordinary meters come here, and marked ones that moved further than their latest reading
    // allows. Clearing the mark keeps it in step with the readings chosen.
    if (oldest < 0) {
        c.nearCapacity = false;
        oldest = random.below(std::max(1, top - moved - 3 * c.baseConsumption));
    }
    c.reading[kPlannedMonths] = oldest;
    for (int k = kPlannedMonths - 1; k >= 1; --k)
        c.reading[k] = c.reading[k + 1] + advance[k];
}

} // namespace

void planConsumption(DemoPlan& plan)
{
    DemoRandom random(plan.seed, kConsumptionStream);
    auto& connections = plan.connections;
    for (DemoConnection& c : connections)
        c.baseConsumption = std::max(1, baseConsumption(c, random));
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (!connections[i].isParent())
            continue;
        int children = 0;
        // The scan ends at the first connection of another set, so children must directly follow
        // their parent.
        for (std::size_t j = i + 1; j < connections.size() && connections[j].parent == connections[i].cdc;
             ++j)
            children += connections[j].baseConsumption;
        // Replaces the parent's own draw: children using 200 with a draw of 108 give 216.
        connections[i].baseConsumption = std::max(1, children * random.between(100, 115) / 100);
    }
    for (DemoConnection& c : connections)
        planMonths(c, random);
}

void writeHistory(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_HISTORICOS_CONSUMO"),
                            {"cdc", "grupo", "referencia", "leitura", "leitura_real", "ocorrencia",
                             "data_leitura", "consumo", "dias_consumo"});
    // Dates are shared by every connection of a route; their text is built once.
    const DemoCalendar& calendar = plan.calendar;
    std::array<QVariant, kHistoryMonths + 1> months;
    for (int k = 1; k <= kHistoryMonths; ++k)
        months[k] = date(calendar.month(k));
    struct RouteDates {
        std::array<QVariant, kHistoryMonths + 1> read;
        std::array<int, kHistoryMonths + 1> days{};
    };
    std::vector<RouteDates> routes(static_cast<std::size_t>(plan.routes));
    for (int route = 1; route <= plan.routes; ++route) {
        RouteDates& r = routes[static_cast<std::size_t>(route - 1)];
        for (int k = 1; k <= kHistoryMonths; ++k) {
            r.read[k] = date(calendar.readingDate(route, k));
            // Days from the older reading to the newer one: 10 March to 9 April is 30. The sixth
            // month needs the seventh reading date, which the calendar also holds.
            r.days[k] =
                static_cast<int>(calendar.readingDate(route, k + 1).daysTo(calendar.readingDate(route, k)));
        }
    }

    for (const DemoConnection& c : plan.connections) {
        if (!c.hasHistory())
            continue;
        const RouteDates& r = routes[static_cast<std::size_t>(c.route - 1)];
        // The two oldest planned months stay out of the table. An unread month still sends its
        // planned reading in leitura, but 0 in leitura_real.
        for (int k = 1; k <= kHistoryMonths; ++k)
            insert.add({c.cdc, plan.group, months[k], c.reading[k], c.readInField[k] ? c.reading[k] : 0,
                        c.occurrence[k], r.read[k], c.consumption[k], r.days[k]});
    }
    insert.finish();
}

} // namespace tarvelo::demo
