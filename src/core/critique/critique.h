#pragma once

#include "core/billing/measured_consumption.h"
#include "core/data/operation.h"
#include "critique_lists.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <variant>

namespace tarvelo::billing {
class BillingEngine;
}

namespace tarvelo::critique {

// The operator's decision on a connection in critique.
enum class Opcao { ConfirmarLeitura, NovaLeitura, Anormalidade };

// Why a critique was not stored; callers branch on this, never on message texts.
enum class Recusa {
    Nenhuma,
    LeituraIncorreta,       // the new reading typed is no reading
    InformarNovaLeitura,    // "Nova Leitura" chosen, none typed
    SelecionarAnormalidade, // "Anormalidade" chosen, none picked
    NaoConfirmada,          // the operator answered No
    NaoMaisEmCritica,       // another workstation got there first
    Erro,                   // the database failed
};

// The operator's words for a refusal of the decision's own checks.
QString MensagemRecusa(Recusa recusa);

struct Decisao {
    Opcao opcao = Opcao::ConfirmarLeitura;
    QString novaLeitura;  // as typed, for "Nova Leitura"
    QString anormalidade; // the chosen list text "code · description · calculation"
    bool manterLeitura = false;
    bool naoFaturar = false;
    bool ajustar = true; // normalise the consumption (offered when the period exceeds 30 days)
};

// What the window proposes when a connection is shown: "Confirmar Leitura"
// when the field reading counts as read; otherwise the field's occurrence,
// or a new reading.
struct Proposta {
    Decisao decisao;
    bool confirmarHabilitado = true;
    bool ajustarVisivel = false; // "Ajustar" is offered only beyond 30 days
};
Proposta PropostaInicial(const LigacaoCritica& ligacao);

// "Acréscimo de consumo de 30%" and the like, comparing the connection's
// consumption with its average; numbers in the workstation's format.
QString TextoVariacaoConsumo(const LigacaoCritica& ligacao, const QLocale& locale);

// The consumption the decision leads to, or why it cannot be computed
// (a new reading that is no reading).
std::variant<billing::ConsumoMedido, Recusa> Previa(billing::BillingEngine& engine,
                                                    const LigacaoCritica& ligacao, const Decisao& decisao);

// What a critique stores, with the two lines of its confirmation; or what
// stops it (no occurrence chosen, no new reading).
struct Critica {
    billing::ConsumoMedido valores;
    QString primeiraLinha;
    QString segundaLinha;
    QString flagFaturado;
    std::optional<QString> flagLido;

    // "Crítica de consumo:\r" + the lines + "\r\rConfirma crítica?".
    QString pergunta() const;
};
std::variant<Critica, Recusa> MontarCritica(const LigacaoCritica& ligacao, const Decisao& decisao,
                                            const billing::ConsumoMedido& previa);

namespace inTransaction {
// A returned route whose every connection is concluded goes to 4 while the
// group's commercial cycle is open; true when it moved.
bool ConcluirRoteiro(data::Database& db, int grupo, int rota);
} // namespace inTransaction

inline const QString kMsgRoteiroConcluido =
    QStringLiteral("Roteiro Finalizado e Preparado para Transmissão.");
inline const QString kMsgLeituraIncorreta = QStringLiteral("Leitura informada incorreta.");
inline const QString kMsgSelecionarAnormalidade =
    QStringLiteral("Selecionar uma anormalidade para realizar a crítica.");
inline const QString kMsgInformarNovaLeitura = QStringLiteral("Informar nova leitura.");
inline const QString kOndeCritica = QStringLiteral(" ao gravar a Crítica.");

} // namespace tarvelo::critique
