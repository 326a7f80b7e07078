#pragma once

#include "core/data/operation.h"

#include <QDate>

namespace tarvelo::data {
class Database;
}
namespace tarvelo::retorno {
class ReturnRecordStore;
}

namespace tarvelo::online {

// The field-movement database's routine that hands a route's results to the
// office: the TRV_* rows of the route key and reference become the same
// connection results and cadastral changes a return file would carry, and
// go to `store` (which writes the route's `descarga`, `descarga_seg_vias`
// and `descarga_alteracoes` rows). A connection foreign to the route fails
// as it does in a return file. Runs inside the caller's transaction.
data::OperationResult sp_retorno_movimento(data::Database& db, int grupo, const QDate& referencia,
                                           int seqRoteiro, retorno::ReturnRecordStore& store);

} // namespace tarvelo::online
