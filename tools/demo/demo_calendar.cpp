#include "demo_calendar.h"

#include "demo_random.h"

#include <algorithm>

namespace tarvelo::demo {

DemoCalendar planCalendar(const QDate& reference, const QDate& today, int routes, quint32 seed)
{
    DemoRandom random(seed, kCalendarStream);
    DemoCalendar c;
    c.reference = reference;
    c.today = today;
    c.sent = today;
    c.reading = today.addDays(2);
    c.nextReading = c.reading.addDays(30);

    c.routeReadings.resize(static_cast<std::size_t>(routes));
    c.routeDue.resize(static_cast<std::size_t>(routes));
    QDate earliestPrevious = c.reading;
    for (int route = 1; route <= routes; ++route) {
        auto& dates = c.routeReadings[static_cast<std::size_t>(route - 1)];
        dates[0] = c.reading;
        // Routes were read on neighbouring days, about a month apart.
        dates[1] = c.reading.addDays(-32 + (route - 1) % 5);
        for (std::size_t k = 2; k < dates.size(); ++k)
            dates[k] = dates[k - 1].addDays(-random.between(29, 32));
        earliestPrevious = std::min(earliestPrevious, dates[1]);

        // Bills fall due about two weeks after the reading, always inside the
        // 90 days after the reference that the reception accepts.
        const QDate base = std::clamp(c.reading.addDays(12), reference.addDays(10), reference.addDays(80));
        c.routeDue[static_cast<std::size_t>(route - 1)] = base.addDays(2 * ((route - 1) % 5));
    }

    c.newTariff = c.reading.addDays(-10);
    const QDate before = std::min(reference, earliestPrevious).addMonths(-6);
    c.oldTariff = QDate(before.year(), before.month(), 1);
    return c;
}

} // namespace tarvelo::demo
