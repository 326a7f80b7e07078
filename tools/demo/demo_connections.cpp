/*
 * Plans the streets and connections of a group in memory, then writes them to their two tables.
 * The planner walks the routes building by building, and each building becomes either one
 * stand-alone connection or a set of a parent and its children. Both kinds pass through the same
 * steps: add() gives the identity and place, the caller sets the profile, and fillCommon() derives
 * the remaining fields from that profile. Every choice draws from one random stream, so an added,
 * removed or reordered draw changes everything planned after it. The writers only read the
 * finished plan.
 */
#include "demo_connections.h"

#include "core/data/bulk_insert.h"
#include "demo_catalogue.h"
#include "demo_names.h"
#include "demo_random.h"
#include "demo_values.h"

#include <algorithm>
#include <numeric>

namespace tarvelo::demo {

namespace {

// Connection numbers are unique across groups: group * block + number.
constexpr int kCdcBlock = 1'000'000;

const int kBanks[] = {1, 33, 104, 237, 341, 756};
const char* const kComplements[] = {"CASA 2", "FUNDOS",  "LOJA 1", "SALA 3", "A",
                                    "B",      "SOBRADO", "CASA 1", "BOX 4"};
// I, O, Q, W, X and Z are left out. The array also holds the closing NUL, which is why
// meterNumber() subtracts one from its size.
const char kMeterLetters[] = "ABCDEFGHJKLMNPRSTUVY";

// Where the next building of a route goes.
struct Cursor {
    // run() makes a new cursor for each route, and its zero streetLeft makes the first building
    // open a street, so no street spans two routes.
    int route = 0;
    int sector = 0;
    int streetLeft = 0; // buildings still to place on the current street
    int street = 0;
    int house = 0;
};

class ConnectionPlanner {
public:
    // The count fixes the size of m_numbers, which run() later takes as the number of connections
    // to place. m_random must be ready before the body shuffles.
    ConnectionPlanner(DemoPlan& plan, int count)
        : m_plan(plan)
        , m_random(plan.seed, kConnectionStream)
        , m_numbers(static_cast<std::size_t>(count))
    {
        // Numbers were handed out over the years, so they do not follow the route.
        std::iota(m_numbers.begin(), m_numbers.end(), 1);
        // Shuffles from the back: place i - 1 is swapped with one of the first i places, itself
        // included. Each number from 1 to count therefore stays in the list exactly once.
        for (std::size_t i = m_numbers.size(); i > 1; --i)
            std::swap(m_numbers[i - 1],
                      m_numbers[static_cast<std::size_t>(m_random.below(static_cast<int>(i)))]);
    }

    void run()
    {
        const int count = static_cast<int>(m_numbers.size());
        // Room for the whole group up front keeps the references that add() returns from being
        // invalidated by growth, provided the plan starts without connections.
        m_plan.connections.reserve(m_numbers.size());
        for (int route = 1; route <= m_plan.routes; ++route) {
            Cursor cursor;
            cursor.route = route;
            // Four routes share a sector: routes 1 to 4 are in sector 1, route 5 opens sector 2.
            cursor.sector = (route - 1) / 4 + 1;
            // The remainder goes to the first routes, one connection each: 10 connections on 4
            // routes give 3, 3, 2 and 2.
            int left = count / m_plan.routes + (route <= count % m_plan.routes ? 1 : 0);
            while (left > 0) {
                nextBuilding(cursor);
                // The first sets of the group show each set type once.
                const bool forced = !m_forcedRoles.empty() && m_buildings % 5 == 3;
                // Three places are the least a set needs, a parent and two children. Buildings 3,
                // 8, 13 and 18 are the first candidates for the forced roles; if too little room
                // is left on the route, the role stays in the list for a later candidate.
                if (left >= 3 && (forced || m_random.percent(5))) {
                    int role;
                    int children;
                    if (forced) {
                        role = m_forcedRoles.back();
                        m_forcedRoles.pop_back();
                        // At least two children, because the first two of a showcase set carry
                        // discounts 4 and 64.
                        children = m_random.between(2, 3);
                    } else {
                        const int roles[] = {2, 3, 8, 9};
                        // The weighted draw yields a position in its list of weights, so the
                        // weights must stay in the order of the roles above: 25 for role 2, 35 for
                        // role 3, and so on.
                        role = roles[m_random.weighted({25, 35, 10, 30})];
                        children = m_random.between(2, 8);
                    }
                    // The parent takes one of the remaining places. With 3 left and 8 children
                    // drawn, 2 children are placed and the route ends at exactly 0.
                    children = std::min(children, left - 1);
                    addSet(cursor, role, children, forced);
                    left -= children + 1;
                } else {
                    addStandAlone(cursor);
                    --left;
                }
            }
        }
    }

private:
    // Moves the cursor to the next building and opens a new street when the current one is used
    // up. It must run before anything is added, since add() takes the street and house from the
    // cursor.
    void nextBuilding(Cursor& cursor)
    {
        ++m_buildings;
        if (cursor.streetLeft <= 0) {
            DemoStreet street;
            // Codes follow the position in the plan: the first street gets 1001, the second 1002.
            street.code = 1000 + static_cast<int>(m_plan.streets.size()) + 1;
            street.name = streetName(m_random);
            m_plan.streets.push_back(street);
            cursor.street = street.code;
            cursor.streetLeft = m_random.between(8, 45);
            cursor.house = m_random.between(1, 60);
        }
        --cursor.streetLeft;
        // The step is positive, so house numbers only rise along a street.
        cursor.house += m_random.between(2, 24);
    }

    // Gives the printed number only. Even when it is "S/N", the cursor keeps its numeric house,
    // which add() still uses in the registration.
    QString houseNumber(const Cursor& cursor)
    {
        if (m_random.percent(3))
            return QStringLiteral("S/N");
        QString number = QString::number(cursor.house % 100000);
        if (m_random.percent(5))
            number += QLatin1Char(m_random.percent(50) ? 'A' : 'B');
        return number;
    }

    // Appends a connection with its identity and place filled in and returns a reference into the
    // plan's vector. The caller still has to set the profile and call fillCommon().
    DemoConnection& add(const Cursor& cursor, const QString& number, int unit)
    {
        DemoConnection c;
        // The vector's current size picks the next shuffled number, so this must come before the
        // push_back. Number 42 in group 7 becomes 7000042; numbers must stay below one million to
        // remain in the group's block.
        c.cdc = m_plan.group * kCdcBlock + m_numbers[m_plan.connections.size()];
        c.route = cursor.route;
        c.sector = cursor.sector;
        // Runs on through the whole group and does not restart with each route.
        c.sequence = ++m_sequence;
        c.street = cursor.street;
        c.houseNumber = number;
        // Sector 1, street 1001, house 37 and unit 2 give "01.001.0037.002". The remainders keep
        // each part within its width, and the unit tells the members of a set apart.
        c.registration = QStringLiteral("%1.%2.%3.%4")
                             .arg(cursor.sector % 100, 2, 10, QLatin1Char('0'))
                             .arg(cursor.street % 1000, 3, 10, QLatin1Char('0'))
                             .arg(cursor.house % 10000, 4, 10, QLatin1Char('0'))
                             .arg(unit, 3, 10, QLatin1Char('0'));
        c.due = m_plan.calendar.dueDate(cursor.route);
        m_plan.connections.push_back(c);
        return m_plan.connections.back();
    }

    void addStandAlone(const Cursor& cursor)
    {
        // The first stand-alone connections of the group take the profiles
        // that must always be present; the rest are drawn.
        const int j = m_standAlone++;
        // Category and the exchange and new-connection flags must be set before setEconomies() and
        // fillCommon() read them.
        DemoConnection& c = add(cursor, houseNumber(cursor), 0);
        c.parentSentNull = j == 12 || m_random.percent(2);
        // The first eight cover categories 1 to 8, so j = 4 is the mixed category 5.
        c.category = j < 8 ? j + 1 : categoryDraw();
        setEconomies(c);
        c.nature = j < 3 ? j + 1 : natureDraw();
        // The first four get 4, 5, 6 and 7 digits; later draws stay in the same range.
        c.digits = j < 4 ? 4 + j : 4 + m_random.weighted({10, 55, 30, 5});
        c.nearCapacity = j < 4 || m_random.perMille(20);
        c.cutOff = j == 8 || m_random.perMille(10);
        // Places 8, 9 and 10 are kept for a cut-off, an exchanged meter and a new connection. The
        // j > 10 test keeps random exchanges and new connections out of the earlier places, and a
        // new connection is never drawn on top of an exchange.
        c.exchanged = j == 9 || (j > 10 && !c.cutOff && m_random.percent(3));
        c.newConnection = j == 10 || (j > 10 && !c.exchanged && m_random.perMille(10));
        const int discounts[] = {2, 4, 8, 16, 32, 64};
        c.discount = m_random.percent(88) ? 0 : m_random.pick(discounts);
        const bool business =
            c.category == 2 || c.category == 3 || c.category == 4 || c.category == 7 || c.category == 8;
        c.name = business ? businessName(c.category, m_random) : personName(m_random);
        if (m_random.percent(15))
            c.complement = QString::fromUtf8(m_random.pick(kComplements));
        else if (m_random.percent(10))
            c.complement = QStringLiteral("");
        fillCommon(c);
    }

    // Adds the parent first, so that it precedes its children in the plan, and completes it last,
    // because its economies and category come from theirs. All members share the house number and
    // the nature.
    void addSet(const Cursor& cursor, int role, int children, bool showcase)
    {
        const QString number = houseNumber(cursor);
        const int nature = natureDraw();
        const std::size_t parentIndex = m_plan.connections.size();
        {
            // The reference ends with this block; the parent is found again by index after the
            // children have been appended to the same vector.
            DemoConnection& parent = add(cursor, number, 0);
            parent.role = role;
            // A parent points to itself, so all members of a set carry the same parent number.
            parent.parent = parent.cdc;
            parent.name = setName(role, m_random);
        }
        const int parentCdc = m_plan.connections[parentIndex].cdc;
        std::array<int, kEconomyCount> total{};
        for (int i = 1; i <= children; ++i) {
            DemoConnection& child = add(cursor, number, i);
            child.role = role;
            child.parent = parentCdc;
            const int kind = m_random.weighted({85, 10, 5});
            child.category = kind == 0 ? 1 : kind == 1 ? 2 : 6;
            child.economies[kind == 0 ? kResidential : kind == 1 ? kCommercial : kSocial] = 1;
            for (int e = 0; e < kEconomyCount; ++e)
                total[static_cast<std::size_t>(e)] += child.economies[static_cast<std::size_t>(e)];
            child.nature = nature;
            child.digits = 4 + m_random.weighted({30, 70});
            child.name = personName(m_random);
            // Apartments are numbered four to a floor: child 4 is "APTO 104" and child 5 is "APTO
            // 201".
            child.complement = role == 2 ? QStringLiteral("CASA %1").arg(i)
                                         : QStringLiteral("APTO %1%2")
                                               .arg((i - 1) / 4 + 1)
                                               .arg((i - 1) % 4 + 1, 2, 10, QLatin1Char('0'));
            // Discounts 4 and 64 only hold inside a set; the showcase sets carry both.
            child.discount = showcase && i <= 2 ? (i == 1 ? 4 : 64) : setDiscount();
            fillCommon(child);
        }
        // The parent's meter serves the whole building.
        DemoConnection& parent = m_plan.connections[parentIndex];
        parent.economies = total;
        const int kinds =
            static_cast<int>(std::count_if(total.begin(), total.end(), [](int e) { return e > 0; }));
        // Two residential children and one commercial child make two kinds, hence the mixed
        // category 5. With a single kind the parent takes the category of its children.
        parent.category = kinds > 1 ? 5 : total[kCommercial] > 0 ? 2 : total[kSocial] > 0 ? 6 : 1;
        parent.nature = nature;
        parent.digits = 5 + m_random.weighted({70, 30});
        parent.discount = setDiscount();
        fillCommon(parent);
    }

    // Out of 100 draws about 60 give no discount, 20 give code 4 and 20 give code 64.
    int setDiscount() { return m_random.percent(60) ? 0 : m_random.percent(50) ? 4 : 64; }

    // Adding 1 turns the drawn position into a category, so the eight weights stand for categories
    // 1 to 8 in order.
    int categoryDraw() { return 1 + m_random.weighted({70, 11, 2, 2, 4, 6, 1, 4}); }
    int natureDraw() { return 1 + m_random.weighted({35, 60, 5}); }

    // Clears the counts and fills them to match the category, which must already be set.
    void setEconomies(DemoConnection& c)
    {
        auto& e = c.economies;
        e = {};
        switch (c.category) {
        case 1:
            e[kResidential] = m_random.percent(90) ? 1 : m_random.between(2, 4);
            // A few residential connections also hold a commercial economy and still keep category
            // 1.
            if (m_random.percent(3))
                e[kCommercial] = 1;
            break;
        case 2:
            e[kCommercial] = m_random.percent(88) ? 1 : m_random.between(2, 3);
            if (m_random.percent(6))
                e[kResidential] = 1;
            break;
        case 3:
            e[kIndustrial] = 1;
            break;
        case 4:
            e[kPublic] = m_random.percent(90) ? 1 : 2;
            break;
        case 5: // mixed
            // Both lower bounds are 1, so a mixed connection always has at least two kinds.
            e[kResidential] = m_random.between(1, 3);
            e[kCommercial] = m_random.between(1, 2);
            if (m_random.percent(20))
                e[kIndustrial] = 1;
            break;
        case 6:
            e[kSocial] = 1;
            break;
        case 7: { // priced as a whole: exactly one economy
            const Economy kinds[] = {kCommercial, kIndustrial, kPublic};
            e[m_random.pick(kinds)] = 1;
            break;
        }
        default: { // 8: economies of a single kind, which the reception moves to "ea"
            const int kind = m_random.weighted({50, 35, 15});
            if (kind == 0)
                e[kResidential] = m_random.between(1, 4);
            else if (kind == 1)
                e[kCommercial] = m_random.between(1, 2);
            else
                e[kPublic] = 1;
            break;
        }
        }
    }

    // Builds ten characters: a letter, the two-digit year, a letter and six digits. Year 2019 with
    // number 4512 could give "A19F004512".
    QString meterNumber(int year)
    {
        QString meter;
        meter += QLatin1Char(kMeterLetters[m_random.below(static_cast<int>(sizeof kMeterLetters) - 1)]);
        meter += QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        meter += QLatin1Char(kMeterLetters[m_random.below(static_cast<int>(sizeof kMeterLetters) - 1)]);
        meter += QStringLiteral("%1").arg(m_random.below(1000000), 6, 10, QLatin1Char('0'));
        return meter;
    }

    // Fills the fields that stand-alone connections, parents and children have in common. Route,
    // category and the exchange and new-connection flags must be final, as the dates, the tax flag
    // and the messages depend on them.
    void fillCommon(DemoConnection& c)
    {
        const DemoCalendar& calendar = m_plan.calendar;
        const QDate lastHistory = calendar.readingDate(c.route, 1);

        if (c.exchanged) {
            // The previous reading lies 28 to 32 days before the planned one, so a meter exchanged
            // up to 20 days after it is in place at least 8 days before the planned reading.
            c.installed = lastHistory.addDays(m_random.between(5, 20));
            c.initialReading = m_random.between(0, 3);
        } else if (c.newConnection) {
            if (m_random.percent(80))
                c.installed = calendar.reading.addDays(-m_random.between(10, 25));
            c.initialReading = m_random.between(0, 5);
        } else if (m_random.percent(90)) {
            // Counting back from a reading older than the planned months puts the meter in place
            // before them. The remaining tenth gets no date here.
            c.installed =
                calendar.readingDate(c.route, kPlannedMonths + 1).addDays(-m_random.between(30, 4000));
        }
        // Needs the installation date decided above, so that the year in the number agrees with
        // it. Without a date, the year is taken 2 to 15 years back.
        c.meter = meterNumber(c.installed.isValid() ? c.installed.year()
                                                    : calendar.today.year() - m_random.between(2, 15));

        c.emits = flag(m_random.percent(98));
        c.calculates = flag(m_random.percent(98));
        c.withholdsTaxes = flag(c.category == 4);
        if (m_random.percent(1))
            c.cut = QString();
        c.dog = flag(m_random.percent(7));
        // Position 0 is the free state "L". The other two always get a block date below.
        const int blocked = m_random.weighted({95, 3, 2});
        c.blocked = blocked == 0   ? QStringLiteral("L")
                    : blocked == 1 ? QStringLiteral("S")
                                   : QStringLiteral("N");
        // A free connection may still carry the date of an old block; the reception drops it.
        if (blocked != 0 || m_random.percent(1))
            c.blockedSince = calendar.reading.addDays(-m_random.between(30, 400));
        const int fraud = m_random.weighted({90, 5, 5});
        // The -1 is a marker that optionalNumber() turns into NULL, distinct from a real count of
        // 0.
        c.fraudRecords = fraud == 0 ? 0 : fraud == 1 ? -1 : m_random.between(1, 3);

        if (m_random.percent(10)) {
            c.bank = m_random.pick(kBanks);
            c.branch = m_random.between(100, 9999);
            c.message1 = QStringLiteral("DÉBITO AUTOMÁTICO EM CONTA CORRENTE");
        } else if (m_random.percent(50)) {
            // Bank and branch are marked together, so both columns are sent as NULL. The
            // connections that miss both draws keep the default values.
            c.bank = c.branch = -1;
        }
        if (c.exchanged)
            c.message2 = QStringLiteral("HIDRÔMETRO SUBSTITUÍDO EM %1")
                             .arg(c.installed.toString(QStringLiteral("dd/MM/yyyy")));
        else if (m_random.percent(2))
            c.message2 = QStringLiteral("");

        if (m_random.percent(4)) {
            c.delivery =
                m_random.percent(40)
                    ? QStringLiteral("CAIXA POSTAL %1 - AGÊNCIA CENTRAL").arg(m_random.between(100, 9999))
                    : QStringLiteral("%1, %2 - CENTRO")
                          .arg(streetName(m_random))
                          .arg(m_random.between(1, 2500));
            // Street names come in varying lengths, so the finished address is cut to 60
            // characters.
            c.delivery = c.delivery.left(60);
        } else if (m_random.percent(15)) {
            c.delivery = QStringLiteral("");
        }
        if (m_random.percent(3))
            c.blockedDaysPrevious = m_random.between(1, 10);
        if (m_random.percent(3))
            c.blockedDaysCurrent = m_random.between(1, 10);
    }

    // Held by reference: the planner writes straight into the caller's plan.
    DemoPlan& m_plan;
    DemoRandom m_random;
    std::vector<int> m_numbers;
    std::vector<int> m_forcedRoles{9, 8, 3, 2}; // taken from the back
    int m_sequence = 0;
    // Counts across all routes, so each reserved profile is handed out once per group.
    int m_standAlone = 0;
    int m_buildings = 0;
};

// Negative values become NULL, while 0 is written as a number.
QVariant optionalNumber(int value)
{
    return value < 0 ? nullInteger() : QVariant(value);
}

} // namespace

// Group, seed, routes and calendar must already be in the plan. Averages and debt counts are not
// set here, though writeConnections() sends them, so they must be filled in before it runs.
void planConnections(DemoPlan& plan, int connectionCount)
{
    ConnectionPlanner(plan, connectionCount).run();
}

void writeStreets(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_LOGRADOUROS"), {"grupo", "codigo", "nome"});
    for (const DemoStreet& street : plan.streets)
        insert.add({plan.group, street.code, street.name});
    insert.finish();
}

// Values match columns by position alone, so a new field must go into both lists at the same
// place.
void writeConnections(data::Database& db, const DemoPlan& plan)
{
    data::BulkInsert insert(db, commercialTable("IDA_LIGACOES"),
                            {"cdc",
                             "cdc_pai",
                             "grupo",
                             "setor",
                             "rota",
                             "sequencia",
                             "numero_imovel",
                             "complemento",
                             "inscricao",
                             "nome",
                             "medidor",
                             "qtde_ponteiros",
                             "leitura_inicial_hd",
                             "Data_Inst_HD",
                             "Ident_Ligacao_Nova",
                             "media",
                             "categoria_imovel",
                             "eco_res",
                             "eco_com",
                             "eco_ind",
                             "eco_pub",
                             "eco_soc",
                             "qtde_debitos",
                             "data_vencimento",
                             "mensagem1",
                             "mensagem2",
                             "banco",
                             "agencia",
                             "cachorro",
                             "natureza_ligacao",
                             "bloqueado",
                             "data_bloqueio",
                             "qtde_registros_fraude",
                             "clas_imovel",
                             "ident_consumidor",
                             "ident_calculo",
                             "emite_conta",
                             "calcula_conta",
                             "cortar",
                             "calcula_imposto",
                             "endereco_entrega",
                             "dias_bloqueio_tarifa_ant",
                             "dias_bloqueio_tarifa_atual",
                             "codigo_logradouro"});
    for (const DemoConnection& c : plan.connections) {
        // Some columns have names unlike their fields: clas_imovel carries the discount,
        // ident_consumidor the role, and ident_calculo "B" for a cut-off connection and "N"
        // otherwise. The last value is a street code that writeStreets() sends.
        insert.add({
            c.cdc,
            c.parentSentNull ? nullInteger() : QVariant(c.parent),
            plan.group,
            c.sector,
            c.route,
            c.sequence,
            text(c.houseNumber),
            text(c.complement),
            text(c.registration),
            text(c.name),
            text(c.meter),
            c.digits,
            c.initialReading,
            date(c.installed),
            flag(c.newConnection),
            c.average,
            c.category,
            c.economies[kResidential],
            c.economies[kCommercial],
            c.economies[kIndustrial],
            c.economies[kPublic],
            c.economies[kSocial],
            c.debtCountSentNull ? nullInteger() : QVariant(c.debtItems),
            date(c.due),
            text(c.message1),
            text(c.message2),
            optionalNumber(c.bank),
            optionalNumber(c.branch),
            c.dog,
            c.nature,
            c.blocked,
            date(c.blockedSince),
            optionalNumber(c.fraudRecords),
            c.discount,
            c.role,
            c.cutOff ? QStringLiteral("B") : QStringLiteral("N"),
            c.emits,
            c.calculates,
            text(c.cut),
            c.withholdsTaxes,
            text(c.delivery),
            c.blockedDaysPrevious,
            c.blockedDaysCurrent,
            c.street,
        });
    }
    insert.finish();
}

} // namespace tarvelo::demo
