#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tarvelo::reports {

// A column of a list: its caption, its share of the page width, and whether
// it holds numbers (right-aligned).
struct ColunaLista {
    QString titulo;
    int peso = 1;
    bool numerica = false;
    bool aPreencher = false; // left blank for the reader to fill in by hand: printed as a line
};

// A list as it prints and exports: a title, captions with their values above
// the columns, the columns, and rows that come one at a time (a list of a
// whole group is never held in memory). When `quebra` names a column, the
// printed list opens a section each time that column's value changes.
struct FonteLista {
    using Linha = QStringList;
    using Destino = std::function<void(const Linha&)>;

    QString titulo;
    std::vector<std::pair<QString, QString>> cabecalho;
    std::vector<ColunaLista> colunas;
    int quebra = -1;
    QString fechamento; // a line after the last row, such as a total (printed only)
    // Sends every row, in order, to the destination; returns how many.
    std::function<int(const Destino&)> linhas;
};

// Writes the list as CSV (RFC 4180: comma separated, fields with a comma,
// quote or line break quoted, quotes doubled; CRLF line ends; UTF-8 with a
// header row of the column captions). False, with the reason, when the file
// cannot be written.
bool EscreverCsv(const FonteLista& lista, const QString& arquivo, QString* erro);

} // namespace tarvelo::reports
