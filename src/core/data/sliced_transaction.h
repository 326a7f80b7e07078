#pragma once

#include "transaction.h"

#include <chrono>
#include <optional>

namespace tarvelo::data {

class Database;

// A batch's units of work (its routes, say) committed a slice at a time.
// Each unit commits whole, together with the others of its slice; a slice
// ends at the first unit's end after it has held its transaction for the
// given time. One commit per slice instead of per unit spares the disk a
// sync per unit, and the slice bounds how long other workstations wait for
// the locks the batch holds. A guard destroyed with a slice open rolls that
// slice back; the slices before it stay committed.
class SlicedTransaction {
public:
    // What the route-by-route batches use: short enough that a workstation
    // waiting for one of their rows hardly notices, long enough that the
    // disk is not synced after every route.
    static constexpr std::chrono::milliseconds kRouteBatchSlice{500};

    SlicedTransaction(Database& db, std::chrono::milliseconds slice);

    // Before each unit: opens a transaction unless one is open.
    void beginUnit();
    // After each unit: commits when the slice's time is spent. True when it
    // committed, so the caller can count the slice's units as done.
    bool endUnit();
    // Commits the open slice, if any.
    void commit();

private:
    Database& m_db;
    std::chrono::milliseconds m_slice;
    std::optional<Transaction> m_transaction;
    std::chrono::steady_clock::time_point m_began;
};

} // namespace tarvelo::data
