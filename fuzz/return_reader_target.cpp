// Fuzz target: any bytes as a return file of group 5, route 12, March 2009,
// read by the return reader as the import reads it (special user on, so the
// digit diagnostic runs too). Built as a libFuzzer binary with clang, and as
// a replay over the seed corpus in every build.

#include "core/return/return_file_reader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

using namespace tarvelo;

// Accepts every record but one connection, to take the refusal path as well.
class Handler : public retorno::ReturnRecordHandler {
public:
    data::OperationResult header(const retorno::ReturnHeader& h) override { return check(h.maleta != 666); }
    data::OperationResult registroA(const retorno::RegistroA& a) override
    {
        return check(a.matricula != 666 && a.matriculaTexto.size() <= 7 && a.segundasVias.size() <= 6);
    }
    data::OperationResult registroB(const retorno::RegistroB& b) override
    {
        return check(b.alteracoes.size() <= 9);
    }

private:
    static data::OperationResult check(bool accepted)
    {
        return accepted ? data::OperationResult::success()
                        : data::OperationResult::failure(QStringLiteral("recusado"));
    }
};

class Prompter : public data::Prompter {
public:
    void show(Box, const QString& message) override { m_shown += message.size(); }
    bool confirm(const QString&) override { return true; }
    int choose(const QString&, const QStringList&) override { return -1; }

private:
    qsizetype m_shown = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    Handler handler;
    Prompter prompter;
    const retorno::ReturnReadResult result =
        retorno::LerArquivoRetorno(file, {5, 12, QDate(2009, 3, 1)}, handler, {true, &prompter});
    // A reading either succeeds or says why it stopped.
    if (result.resultado.ok == result.resultado.message.isEmpty() &&
        result.falha == retorno::ReturnFailure::None)
        return 0;
    if (!result.resultado.ok && !result.resultado.message.isEmpty() &&
        result.falha != retorno::ReturnFailure::None)
        return 0;
    __builtin_trap();
}
