#pragma once

#include <QTabWidget>

#include <utility>
#include <vector>

class QFormLayout;
class QPushButton;
class QRadioButton;

namespace tarvelo::gui {

// The tabs of a supervisors' query window: "Pesquisa" (the options, the
// window's boxes and "Pesquisar") and the result, which appears under its
// caption only after a search and goes away when the option changes.
class SearchTabs : public QTabWidget {
    Q_OBJECT
public:
    // `opcoes`: each option's text and object name; the first starts checked.
    SearchTabs(const std::vector<std::pair<QString, QString>>& opcoes, QFormLayout* campos,
               QWidget* resultado, QWidget* parent);

    int opcao() const; // the checked option's index
    QPushButton* botaoPesquisar() const { return m_pesquisar; }
    void mostrarResultado(const QString& aba);
    void esconderResultado();

Q_SIGNALS:
    void opcaoMudou();

private:
    std::vector<QRadioButton*> m_opcoes;
    QPushButton* m_pesquisar;
    QWidget* m_resultado;
};

} // namespace tarvelo::gui
