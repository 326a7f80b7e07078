#pragma once

#include "core/online/movement_flags.h"
#include "gui/app/base_client.h"

#include <array>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace tarvelo::gui {

class OpeningComboBox;

// TfrmAlteraMovimento, "Indicativos de Movimentação on-line": the control
// flags of a group's on-line routes at its latest reference, and their
// correction: "&Altera" opens the four yes/no choices of the route at hand,
// "&Confirma" writes them, "C&ancela" puts them back.
class TfrmAlteraMovimento : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmAlteraMovimento(Workstation& workstation, QWidget* parent = nullptr);

    QTableWidget* routes() const { return m_rotas; }
    // Sent to the collector, results obtained, validated, processed.
    QComboBox* choice(int indicador) const { return m_escolhas[static_cast<std::size_t>(indicador)]; }
    void altera();
    void confirma();
    void cancela();

protected:
    bool Prepara() override;

private:
    void abrirGrupos();
    void listarRotas(int rotaAtual = 0);
    void mostrarRota();
    void editar(bool editando);
    const online::IndicadoresRoteiro* rotaAtual() const;

    OpeningComboBox* m_grupo;
    QTableWidget* m_rotas;
    std::array<QComboBox*, 4> m_escolhas{};
    QPushButton* m_altera;
    QPushButton* m_confirma;
    QPushButton* m_cancela;
    QList<online::IndicadoresRoteiro> m_indicadores;
};

} // namespace tarvelo::gui
