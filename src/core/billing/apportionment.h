#pragma once

#include "connection.h"

#include <vector>

namespace tarvelo::billing {

// A connection's set as loaded for billing: the connection asked for, every
// connection of its route that shares its parent (a connection whose
// `cg_matricula_pai` is 0 stands alone), and the rows that name it as their
// parent. Only rows with a `descarga` row are loaded.
struct Conjunto {
    int matricula = 0;    // the connection asked for
    int matriculaPai = 0; // its `cg_matricula_pai`
    std::vector<Ligacao> linhas;

    bool pertence(const Ligacao& l) const
    {
        return l.matricula == matricula || (matriculaPai > 0 && l.matriculaPai == matriculaPai);
    }
    Ligacao* linha(int numero);
};

// The set's totals (`qryConsumoConjunto`). A parent row is one whose
// `cg_matricula_pai` is 0 or its own number.
struct TotaisConjunto {
    qint64 consumoPai = 0;
    qint64 consumoFilhos = 0;
    qint64 consumoEsgPai = 0;
    qint64 consumoEsgFilhos = 0;
    qint64 consumoMedido = 0;    // of the children
    qint64 consumoMedidoEsg = 0; // of the children
    int identPai = -1;
    int matriculaPai = 0;
    int economiasPai = 0;
};
TotaisConjunto SomarConjunto(const Conjunto& conjunto);

// A set may be apportioned only when every member is to be calculated (1)
// or concluded (5).
bool ConjuntoPronto(const Conjunto& conjunto);

// What the apportionment changed in one row, and so which columns to write.
struct GravacaoRateio {
    enum class Tipo {
        Rateado,       // the two apportioned consumptions
        RepasseDoPai,  // code 2 child: quota consumptions, the parent's readings and occurrence
        SomaDosFilhos, // code 3 or 8 parent: the children's consumptions
    };
    Tipo tipo;
    int matricula;
    bool copiarFlags = false; // with RepasseDoPai: read and billed flags too
};

// Apportions the set's consumption by the parent's identification code and
// applies it to the loaded rows; returns what must be written, in order.
// Throws ErroFuncao for a code without a rule and for a parent without
// economies under codes 2 and 9, before changing anything.
std::vector<GravacaoRateio> RatearConjunto(Conjunto& conjunto, bool copiarFlags);

} // namespace tarvelo::billing
