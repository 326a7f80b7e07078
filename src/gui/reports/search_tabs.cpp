/*
 * Builds a tab widget whose first tab stacks radio options, the caller's form layout and a search
 * button, while a second tab exists just while a result is on show. The caller hands in the result
 * widget, fills it after the button is pressed, then calls mostrarResultado. Checking another
 * option removes the result tab and afterwards emits opcaoMudou, so listeners see the stale result
 * already gone.
 */
#include "search_tabs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvelo::gui {

SearchTabs::SearchTabs(const std::vector<std::pair<QString, QString>>& opcoes, QFormLayout* campos,
                       QWidget* resultado, QWidget* parent)
    : QTabWidget(parent)
    , m_resultado(resultado)
{
    auto* pesquisa = new QWidget(this);
    auto* layout = new QVBoxLayout(pesquisa);
    auto* grupo = new QGroupBox(QStringLiteral("Opções"), pesquisa);
    auto* grupoLayout = new QVBoxLayout(grupo);
    for (const auto& [texto, nome] : opcoes) {
        auto* botao = new QRadioButton(texto, grupo);
        botao->setObjectName(nome);
        grupoLayout->addWidget(botao);
        m_opcoes.push_back(botao);
    }
    layout->addWidget(grupo);
    layout->addLayout(campos);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pesquisa);
    m_pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    layout->addWidget(m_pesquisar, 0, Qt::AlignLeft);
    layout->addStretch(1);
    addTab(pesquisa, QStringLiteral("Pesquisa"));
    m_resultado->hide(); // until a search puts it in its tab

    // Checked before the connections below, so building the widget emits no opcaoMudou.
    if (!m_opcoes.empty())
        m_opcoes.front()->setChecked(true);
    for (QRadioButton* botao : m_opcoes)
        connect(botao, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change toggles two buttons, the one losing the check and the one gaining it;
            // reacting to the latter gives one signal per change.
            if (marcado) {
                esconderResultado();
                Q_EMIT opcaoMudou();
            }
        });
}

int SearchTabs::opcao() const
{
    for (std::size_t i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

void SearchTabs::mostrarResultado(const QString& aba)
{
    // Taking the old tab out first keeps the result at index 1 and lets a new search give it
    // another caption.
    esconderResultado();
    addTab(m_resultado, aba);
    setCurrentIndex(1);
}

void SearchTabs::esconderResultado()
{
    // removeTab does not delete the page, so the same widget can be added again.
    if (count() > 1)
        removeTab(1);
}

} // namespace tarvelo::gui
