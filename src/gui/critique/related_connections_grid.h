#pragma once

#include <QTableWidget>

#include <vector>

namespace tarvelo::critique {
struct LigacaoCritica;
}

namespace tarvelo::gui {

// "CDC's Relacionados": the listed connection and the members of its set,
// one row each, coloured as the connection's texts are.
class RelatedConnectionsGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit RelatedConnectionsGrid(QWidget* parent = nullptr);

    // Replaces the rows without reporting a move; no row is current.
    void mostrar(const std::vector<critique::LigacaoCritica>& ligacoes);
    // Makes a row current without reporting the move.
    void posicionar(int linha);
};

} // namespace tarvelo::gui
