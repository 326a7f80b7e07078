#pragma once

#include <QGroupBox>

#include <array>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace tarvelo::critique {
struct LigacaoCritica;
struct HistoricoItem;
} // namespace tarvelo::critique

namespace tarvelo::gui {

// "Dados do CDC Selecionado": the meter, economies, previous reading and
// cut-off state of the connection chosen in the related grid, with its
// consumption history.
class SelectedConnectionBox : public QGroupBox {
    Q_OBJECT
public:
    explicit SelectedConnectionBox(QWidget* parent = nullptr);

    void mostrar(const critique::LigacaoCritica& ligacao,
                 const std::vector<critique::HistoricoItem>& historico);
    void limpar();

private:
    QLineEdit* campo(const char* nome);

    QLineEdit* m_nome;
    QLineEdit* m_status;
    QLineEdit* m_categoria;
    QLineEdit* m_natureza;
    QLineEdit* m_hidrometro;
    QLineEdit* m_digitos;
    std::array<QLineEdit*, 6> m_economias;
    QLineEdit* m_media;
    QLineEdit* m_leituraAnterior;
    QLineEdit* m_dataLeituraAnterior;
    QLineEdit* m_dataInstalacao;
    QLineEdit* m_leituraInstalacao;
    QLineEdit* m_bloqueioAnterior;
    QLineEdit* m_bloqueioAtual;
    QLineEdit* m_corte;
    QLineEdit* m_dataCorte;
    QLineEdit* m_dataReligacao;
    QTableWidget* m_historico;
};

} // namespace tarvelo::gui
