#pragma once

#include <QDate>
#include <QtGlobal>

namespace tarvelo::data {
class Database;
class ProgressSink;
} // namespace tarvelo::data

namespace tarvelo::demo {

struct DemoOptions {
    int group = 1;
    QDate reference; // first day of the month; invalid = first day of the current month
    int routes = 8;
    int connections = 0; // 0 = about 300 per route
    quint32 seed = 1;
};

struct DemoSummary {
    int group;
    QDate reference;
    int routes;
    int connections;
};

// Offers one synthetic billing group in the commercial exchange tables (IDA_*),
// replacing any earlier offer rows of that group in every IDA_* table; VOLTA_*
// rows are left alone. The same options and seed give the same rows; only the
// dates tied to today (reading dates, meter installations, the newest tariff)
// move with the calendar, so the offer always passes the reception's date checks.
// A database without a collection password in force gets one ('DEMO2026'),
// since no route can be loaded without it. Runs in one transaction. Throws data::DatabaseError on database
// failure, std::invalid_argument on bad options.
DemoSummary seedDemoGroup(data::Database& db, const DemoOptions& options,
                          data::ProgressSink* progress = nullptr);

} // namespace tarvelo::demo
