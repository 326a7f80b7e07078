#pragma once

#include "return_records.h"

#include "core/data/operation.h"

#include <QString>

class QIODevice;

namespace tarvelo::retorno {

// Receives the records of a return file as they are read. A failed result
// stops the reading with its message (the import's own checks, such as the
// connection's membership in the route, and its database errors).
class ReturnRecordHandler {
public:
    virtual ~ReturnRecordHandler() = default;
    virtual data::OperationResult header(const ReturnHeader& header) = 0;
    virtual data::OperationResult registroA(const RegistroA& record) = 0;
    virtual data::OperationResult registroB(const RegistroB& record) = 0;
    virtual data::OperationResult registro9(const Registro9& record)
    {
        (void)record;
        return data::OperationResult::success();
    }
};

struct ReturnReadOptions {
    // The logged-in user is the special user: a wrong check digit is
    // explained through the prompter before the reading stops.
    bool usuarioEspecial = false;
    data::Prompter* prompter = nullptr;
};

// Where a reading stopped, which decides what becomes of the file.
enum class ReturnFailure {
    None,
    Header,    // type, group or route of the header: the file stays where it is
    Reference, // the header's reference: the file goes to the backup of its own reference
    Record,    // a line after the header passed (the header's own digit included)
};

struct ReturnReadResult {
    data::OperationResult resultado;
    ReturnFailure falha = ReturnFailure::None;
    QString referencia; // the header's six reference characters, once the reading got that far
    qint64 linhas = 0;  // lines read, the header included
    int registrosA = 0;
    int registrosB = 0;
    int registros9 = 0;
    int outros = 0; // lines of other types, counted and ignored
};

// Reads a return file line by line: the header checks in their order, the
// check digits when the header is longer than 47 characters, then each "A",
// "B" and "9" record parsed and validated before it is handed on. The first
// failed check stops the reading with the system's message; every numeric
// field is validated, so a blank or non-numeric one stops it too instead of
// reaching the database. Writes nothing.
ReturnReadResult LerArquivoRetorno(QIODevice& file, const ReturnExpectation& expected,
                                   ReturnRecordHandler& handler, const ReturnReadOptions& options = {});

} // namespace tarvelo::retorno
