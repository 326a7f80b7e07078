/*
 * Shows one connection, previews the decision entered for it and stores the critique, singly or
 * for the whole route. mostrarLigacao sets m_ligacao and loads the boxes and the panel; previa
 * turns the panel's decision into m_previa; criticar demands a successful preview before it asks
 * the session to store anything. After a critique or a batch the list is read again through
 * abrirLista, which replaces m_lista and m_ligacoes.
 */
#include "analise_window.h"

#include "calculation_data_box.h"
#include "core/critique/critique_log.h"
#include "core/critique/critique_session.h"
#include "decision_panel.h"
#include "gui/app/workstation.h"
#include "related_connections_grid.h"
#include "selected_connection_box.h"

#include <QListWidget>
#include <QPushButton>

namespace tarvelo::gui {

namespace {

// The strict form reads "05/03/2024" and the second one "5/3/2024". Text that fits neither, or a
// day such as 31/02/2024, gives an invalid QDate.
QDate lerData(const QString& texto)
{
    const QString t = texto.trimmed();
    const QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? data : QDate::fromString(t, QStringLiteral("d/M/yyyy"));
}

} // namespace

// The connection shown

const critique::LigacaoCritica* TfrmAnalise::ligacao() const
{
    // The pointer leads into m_ligacoes and dies when mover or fecharLista replaces that vector.
    // It is null while m_ligacao is -1.
    return m_ligacao >= 0 && m_ligacao < int(m_ligacoes.size()) ? &m_ligacoes[std::size_t(m_ligacao)]
                                                                : nullptr;
}

void TfrmAnalise::limparLigacao()
{
    m_ligacao = -1;
    m_previa.reset();
    m_dadosCdc->limpar();
    m_dadosCalculo->limpar();
    m_anteriores->clear();
    m_painel->reiniciar({});
    m_painel->setEnabled(false);
    m_calcular->setEnabled(false);
}

// linha must be a valid index of m_ligacoes; it is not checked here. A failed history read still
// shows the connection, with an empty history.
void TfrmAnalise::mostrarLigacao(int linha)
{
    m_ligacao = linha;
    const critique::LigacaoCritica& l = m_ligacoes[std::size_t(linha)];
    std::vector<critique::HistoricoItem> historico;
    consultar([&] { historico = critique::HistoricoConsumo(workstation().db(), l.grupo, l.matricula); });
    const critique::Proposta proposta = critique::PropostaInicial(l);
    m_dadosCdc->mostrar(l, historico);
    m_dadosCalculo->mostrar(l, proposta.ajustarVisivel);
    m_calcular->setEnabled(l.criticavel());
    // Has to come before the preview below, because previa refuses while the panel is disabled.
    m_painel->setEnabled(l.criticavel());
    m_painel->reiniciar(proposta);
    m_previa.reset();
    mostrarCriticasAnteriores(l);
    // A NovaLeitura proposal gets no preview yet; it comes when the panel asks for one or Calcular
    // is pressed.
    if (proposta.decisao.opcao != critique::Opcao::NovaLeitura)
        previa(true);
}

// The decision

bool TfrmAnalise::previa(bool avisar)
{
    // The old preview goes first, so a refusal cannot leave values on the screen that no longer
    // match the decision.
    m_painel->limparPrevia();
    m_previa.reset();
    const critique::LigacaoCritica* l = ligacao();
    if (!l || !m_painel->isEnabled() || m_calculandoPrevia)
        return false;
    // Turns away a second call that arrives while the session is still working on this one. The
    // flag is lowered before a message box can open.
    m_calculandoPrevia = true;
    const critique::ResultadoPrevia resultado =
        m_sessao->previa(*l, m_painel->decisao(m_dadosCalculo->ajustar()));
    m_calculandoPrevia = false;
    if (!resultado.valores) {
        // An Erro is shown even when avisar is false; other refusals are shown only on request and
        // lead the operator to the new reading.
        if (resultado.recusa == critique::Recusa::Erro) {
            workstation().prompter().error(resultado.mensagem);
        } else if (avisar) {
            workstation().prompter().information(resultado.mensagem);
            m_painel->focarNovaLeitura();
        }
        return false;
    }
    m_previa = resultado.valores;
    m_painel->mostrarPrevia(*m_previa);
    return true;
}

void TfrmAnalise::calcular()
{
    criticar();
}

// Returns true only when the session reports success. The preview is tested last, as it may show
// messages, and its refusal stops the critique.
bool TfrmAnalise::criticar()
{
    const critique::LigacaoCritica* atual = ligacao();
    if (!atual || !atual->criticavel() || !previa(true))
        return false;
    // A copy, since atual points into m_ligacoes and the questions below open dialogs while the
    // session is using the connection.
    const critique::LigacaoCritica l = *atual;
    critique::PerguntasCritica perguntas;
    // An unreadable date is left unset; the critique goes on without it.
    perguntas.dataLeitura = [this] { return lerData(perguntarDataLeitura()); };
    perguntas.confirmar = [this](const critique::Critica& c) {
        return workstation().prompter().confirm(c.pergunta());
    };
    const critique::ResultadoCritica r =
        m_sessao->criticar(l, m_painel->decisao(m_dadosCalculo->ajustar()), perguntas);
    // Refusals that the operator can correct return at once and keep the connection and the panel
    // as they are. The cases that break go on to reload the list.
    switch (r.recusa) {
    case critique::Recusa::NaoConfirmada:
        return false;
    case critique::Recusa::SelecionarAnormalidade:
        workstation().prompter().information(r.resultado.message);
        m_painel->focarAnormalidade();
        return false;
    case critique::Recusa::LeituraIncorreta:
    case critique::Recusa::InformarNovaLeitura:
        workstation().prompter().information(r.resultado.message);
        m_painel->focarNovaLeitura();
        return false;
    case critique::Recusa::NaoMaisEmCritica:
    case critique::Recusa::Erro:
        workstation().prompter().error(r.resultado.message);
        break;
    case critique::Recusa::Nenhuma:
        if (!r.resultado.message.isEmpty())
            workstation().prompter().information(r.resultado.message);
        break;
    }
    // If the row just treated, say sequence 20, has left the list, this lands on the next one,
    // such as 30; if it is still there, it is shown again.
    abrirLista(m_lista[std::size_t(m_linha)].sequencia);
    return r.resultado.ok;
}

void TfrmAnalise::mostrarCriticasAnteriores(const critique::LigacaoCritica& l)
{
    // Emptied before the read, so a failure does not leave the entries of another connection.
    m_anteriores->clear();
    consultar([&] {
        for (const critique::RegistroCritica& r :
             critique::LerRegistrosCritica(workstation().db(), l.grupo, l.rota, l.matricula))
            m_anteriores->addItem(critique::LinhaRegistro(r));
    });
}

// Batch critique

void TfrmAnalise::processarLote()
{
    // The question is asked only when both a group and a route are chosen.
    if (grupo() < 0 || rota() < 0 ||
        !workstation().prompter().confirm(QStringLiteral("Confirma o processamento do cálculo ?")))
        return;
    HabilitaBotoes(false);
    const critique::ResultadoLote lote =
        critique::CriticarLote(workstation().db(), workstation().operador(), grupo(), rota());
    HabilitaBotoes(true);
    if (lote.resultado.ok)
        workstation().prompter().information(lote.resultado.message);
    else
        workstation().prompter().error(lote.resultado.message);
    // Reloads after a failure too, so the screen shows what the database now holds.
    abrirLista(0);
}

} // namespace tarvelo::gui
