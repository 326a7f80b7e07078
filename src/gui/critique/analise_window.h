#pragma once

#include "core/billing/measured_consumption.h"
#include "core/critique/critique_lists.h"
#include "gui/app/base_client.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;

class QListWidget;

namespace tarvelo::critique {
class SessaoCritica;
}

namespace tarvelo::gui {

class CalculationDataBox;
class DecisionPanel;
class OpeningComboBox;
class RelatedConnectionsGrid;
class SelectedConnectionBox;

// TfrmAnalise, "Crítica": the operator goes through the connections of a
// returned route that are in critique, one by one, and confirms the field
// reading, types a new one or assigns an occurrence. Every rule is core's
// (critique::PropostaInicial and critique::SessaoCritica, which also keeps
// the audit log); the window shows, asks and moves through the list, and
// shows what earlier critiques decided for the connection.
class TfrmAnalise : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmAnalise(Workstation& workstation, QWidget* parent = nullptr);
    ~TfrmAnalise() override;

    // "Cal&cular": stores a critique of the connection shown.
    void calcular();
    // The hidden "x": critiques every connection of the route with what was
    // proposed for it, without asking each time (critique::CriticarLote).
    void processarLote();

protected:
    bool Prepara() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The reading date of a connection that has none, as the operator typed it.
    virtual QString perguntarDataLeitura();

private:
    bool consultar(const std::function<void()>& consulta);

    void abrirGrupos();
    void abrirRotas();
    void grupoEscolhido();
    void rotaEscolhida();
    int grupo() const;
    int rota() const;

    void abrirLista(int sequencia);
    void fecharLista();
    void mover(int linha);
    void mostrarPosicao();
    // Enter in the sequence or number field: the first row with that value.
    void localizar(QLineEdit* campo, int critique::ItemCritica::*chave, const QString& antes,
                   const QString& depois);

    void mostrarLigacao(int linha);
    void limparLigacao();
    const critique::LigacaoCritica* ligacao() const;

    bool previa(bool avisar);
    bool criticar();
    void mostrarCriticasAnteriores(const critique::LigacaoCritica& ligacao);
    void aoAtivar();

    OpeningComboBox* m_grupos;
    OpeningComboBox* m_rotas;
    QLineEdit* m_sequencia;
    QLineEdit* m_cdc;
    QPushButton* m_primeiro;
    QPushButton* m_anterior;
    QPushButton* m_proximo;
    QPushButton* m_ultimo;
    QLabel* m_contagem;
    RelatedConnectionsGrid* m_relacionadas;
    SelectedConnectionBox* m_dadosCdc;
    CalculationDataBox* m_dadosCalculo;
    DecisionPanel* m_painel;
    QPushButton* m_calcular;
    QPushButton* m_lote;
    QListWidget* m_anteriores;

    std::unique_ptr<critique::SessaoCritica> m_sessao;
    std::vector<critique::ItemCritica> m_lista;
    int m_linha = -1;
    std::vector<critique::LigacaoCritica> m_ligacoes;
    int m_ligacao = -1;
    std::optional<billing::ConsumoMedido> m_previa;
    bool m_calculandoPrevia = false;
    bool m_ativacaoLigada = false;
    QPointer<QMdiSubWindow> m_ultimaAtiva;
};

} // namespace tarvelo::gui
