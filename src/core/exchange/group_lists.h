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

// Received groups whose reception may be undone: processed, not returned, and
// every local route still at 1 (or none left).
std::vector<OfferedGroup> GruposParaDesfazerRecepcao(data::Database& db);

} // namespace tarvelo::exchange
