#pragma once

#include <QDate>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::exchange {

struct OfferedGroup {
    int group;
    QDate reference;
};

// Groups the commercial system offers for reception: not yet processed and
// not returned, by reference and group.
std::vector<OfferedGroup> GruposParaRecepcao(data::Database& db);

} // namespace tarvelo::exchange
