#pragma once

#include <QString>

namespace tarvelo::load {

// "CAR" + group (2 digits) + route (3 digits) + ".mcp": the load file of a
// route. Numbers are zero-padded; a wider number keeps its leading digits.
QString NomeArquivoCarga(int grupo, int rota);

// "DES" + group (2 digits) + route (3 digits) + ".mcp": the return file the
// collector writes for that route.
QString NomeArquivoRetorno(int grupo, int rota);

} // namespace tarvelo::load
