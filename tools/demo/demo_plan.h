#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// The offer is planned in memory first and written table by table afterwards:
// several tables depend on each other (a connection's average comes from its
// history, its debt count from its debts), and one pass per table keeps the
// inserts in large batches.
namespace tarvelo::demo {

// Months of consumption history sent per connection, and the months planned
// behind them so that second copies of recent bills have their own six months.
inline constexpr int kHistoryMonths = 6;
inline constexpr int kPlannedMonths = kHistoryMonths + 2;

struct DemoCalendar {
    QDate reference;   // first day of the month being offered
    QDate today;       // the database server's date
    QDate reading;     // planned reading date of the group
    QDate nextReading; // planned date of the following reading
    QDate sent;        // when the commercial system sent the group
    QDate oldTariff;   // tariff version in force before every reading period
    QDate newTariff;   // tariff version that starts inside the reading period
    // Per route: [k] = date of the reading k months before the reference
    // (k = 1 .. kPlannedMonths + 1; [0] is the planned reading).
    std::vector<std::array<QDate, kPlannedMonths + 2>> routeReadings;
    std::vector<QDate> routeDue; // due date of the route's bills

    QDate month(int monthsBack) const { return reference.addMonths(-monthsBack); }
    const QDate& readingDate(int route, int monthsBack) const
    {
        return routeReadings[static_cast<std::size_t>(route - 1)][static_cast<std::size_t>(monthsBack)];
    }
    const QDate& dueDate(int route) const { return routeDue[static_cast<std::size_t>(route - 1)]; }
};

// Economy columns of a connection, in the order the exchange tables send them.
enum Economy { kResidential, kCommercial, kIndustrial, kPublic, kSocial, kEconomyCount };

struct DemoConnection {
    int cdc = 0;
    int parent = 0;              // cdc_pai: 0 = no set, own cdc = parent of a set
    bool parentSentNull = false; // a stand-alone connection sent with a null cdc_pai
    int role = 1;                // ident_consumidor
    int route = 0;
    int sector = 0;
    int sequence = 0;
    int street = 0; // codigo_logradouro
    QString houseNumber, complement, registration, name;

    int category = 1;
    std::array<int, kEconomyCount> economies{};
    int nature = 2;
    int discount = 0; // clas_imovel

    QString meter;
    int digits = 5;
    bool nearCapacity = false;  // the latest reading sits just below the register's turn-over
    bool newConnection = false; // no history yet (Ident_Ligacao_Nova 'S')
    bool exchanged = false;     // meter replaced after the latest history reading
    QDate installed;            // Data_Inst_HD; invalid = null
    int initialReading = 0;

    bool cutOff = false;                          // ident_calculo 'B'
    QString emits = QStringLiteral("S");          // emite_conta
    QString calculates = QStringLiteral("S");     // calcula_conta
    QString withholdsTaxes = QStringLiteral("N"); // calcula_imposto
    QString cut = QStringLiteral("N");            // cortar; null possible
    QString dog = QStringLiteral("N");            // cachorro
    QString blocked = QStringLiteral("L");        // bloqueado: 'L' free
    QDate blockedSince;
    int fraudRecords = 0;     // -1 = null
    int bank = 0, branch = 0; // automatic debit; -1 = null
    QString message1, message2, delivery;
    int blockedDaysPrevious = 0, blockedDaysCurrent = 0;
    QDate due;

    // Consumption model, index = months before the reference (1 .. kPlannedMonths).
    int baseConsumption = 0;
    int average = 0;
    std::array<int, kPlannedMonths + 2> consumption{};
    std::array<int, kPlannedMonths + 2> reading{};
    std::array<int, kPlannedMonths + 2> occurrence{};
    std::array<bool, kPlannedMonths + 2> readInField{};

    int debtItems = 0;
    bool debtCountSentNull = false;

    bool isParent() const { return parent != 0 && parent == cdc; }
    bool isChild() const { return parent != 0 && parent != cdc; }
    bool hasHistory() const { return !newConnection; }
    // Whether the connection gets a bill of its own: the set's rules bill the
    // children instead of a parent of type 2 or 9, and the parent instead of
    // the children of type 3 or 8. Extras (debts, services, credits, second
    // copies) only go where a bill goes.
    bool ownBill() const
    {
        if (isParent() && (role == 2 || role == 9))
            return false;
        if (isChild() && (role == 3 || role == 8))
            return false;
        return true;
    }
    int totalEconomies() const
    {
        int total = 0;
        for (int e : economies)
            total += e;
        return total;
    }
};

struct DemoStreet {
    int code = 0;
    QString name;
};

struct DemoDebtItem {
    QDate month;
    qint64 cents = 0;
};

struct DemoDebt {
    int cdc = 0;
    QString kind; // 'A' warning, 'N' notification
    QDate due;
    std::vector<DemoDebtItem> items;
    qint64 totalCents() const
    {
        qint64 total = 0;
        for (const DemoDebtItem& item : items)
            total += item.cents;
        return total;
    }
};

struct DemoService {
    int cdc = 0;
    int sequence = 0;
    QString description;
    qint64 cents = 0; // negative = a credit granted in the field
};

struct DemoCredit {
    int cdc = 0;
    qint64 cents = 0;
};

struct DemoSecondCopy {
    std::size_t connection = 0; // index into the connections
    int monthsBack = 1;         // the bill copied is of the reference minus this
    bool withNulls = false;     // sent with the gaps the reception fills in
};

struct DemoAccounts {
    std::vector<DemoDebt> debts;
    std::vector<DemoService> services;
    std::vector<DemoCredit> credits;
    std::vector<DemoSecondCopy> secondCopies;
};

struct DemoPlan {
    int group = 0;
    int routes = 0;
    quint32 seed = 0;
    DemoCalendar calendar;
    std::vector<DemoStreet> streets;
    std::vector<DemoConnection> connections; // in reading order; a set's parent comes before its children
    DemoAccounts accounts;
};

} // namespace tarvelo::demo
