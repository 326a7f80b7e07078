#pragma once

#include "core/reports/emission_selection.h"
#include "utility_letterhead.h"

#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace tarvelo::data {
class Database;
}

namespace tarvelo::print {

// A document the run left out, and why.
struct DocumentoDeixado {
    int grupo = 0, rota = 0, matricula = 0;
    QString motivo;
};

struct ResultadoEmissao {
    int selecionados = 0;
    int impressos = 0;
    std::vector<DocumentoDeixado> deixados;
    QString resumo() const; // the selection's count, and each document left out
};

// Prints the selected documents one page each, in print order, streaming:
// each barcode is checked first, and a document whose barcode fails is left
// out and listed while the run goes on. An empty selection leaves one blank page.
ResultadoEmissao EmitirDocumentos(data::Database& db, reports::Documento documento,
                                  const reports::SelecaoEmissao& selecao, const DadosEmpresa& empresa,
                                  QPagedPaintDevice& device);

// The same into a PDF file (A4, 10 mm margins); false with the reason when it cannot be written.
bool EmitirDocumentosPdf(data::Database& db, reports::Documento documento,
                         const reports::SelecaoEmissao& selecao, const DadosEmpresa& empresa,
                         const QString& arquivo, ResultadoEmissao& resultado, QString* erro);

// The page set-up the documents are laid out for.
void PrepararPagina(QPagedPaintDevice& device);

} // namespace tarvelo::print
