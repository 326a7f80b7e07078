#include "analise_window.h"

#include "calculation_data_box.h"
#include "core/billing/billing_engine.h"
#include "core/critique/critique.h"
#include "decision_panel.h"
#include "gui/app/workstation.h"
#include "related_connections_grid.h"
#include "selected_connection_box.h"

#include <QPushButton>

#include <algorithm>

namespace tarvelo::gui {

namespace {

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
    return m_ligacao >= 0 && m_ligacao < int(m_ligacoes.size()) ? &m_ligacoes[std::size_t(m_ligacao)]
                                                                : nullptr;
}

void TfrmAnalise::limparLigacao()
{
    m_ligacao = -1;
    m_previa.reset();
    m_dadosCdc->limpar();
    m_dadosCalculo->limpar();
    m_painel->reiniciar({});
    m_painel->setEnabled(false);
    m_calcular->setEnabled(false);
}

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
    m_painel->setEnabled(l.criticavel());
    m_painel->reiniciar(proposta);
    m_previa.reset();
    if (proposta.decisao.opcao != critique::Opcao::NovaLeitura)
        previa(true);
}

// The decision

bool TfrmAnalise::previa(bool avisar)
{
    m_painel->limparPrevia();
    m_previa.reset();
    const critique::LigacaoCritica* l = ligacao();
    if (!l || !m_painel->isEnabled() || m_calculandoPrevia)
        return false;
    m_calculandoPrevia = true;
    std::variant<billing::ConsumoMedido, QString> resultado;
    const bool lido = consultar(
        [&] { resultado = critique::Previa(*m_engine, *l, m_painel->decisao(m_dadosCalculo->ajustar())); });
    m_calculandoPrevia = false;
    if (!lido)
        return false;
    if (const QString* mensagem = std::get_if<QString>(&resultado)) {
        if (avisar) {
            workstation().prompter().information(*mensagem);
            m_painel->focarNovaLeitura();
        }
        return false;
    }
    m_previa = std::get<billing::ConsumoMedido>(resultado);
    m_painel->mostrarPrevia(*m_previa);
    return true;
}

void TfrmAnalise::calcular()
{
    criticar();
}

bool TfrmAnalise::criticar()
{
    const critique::LigacaoCritica* atual = ligacao();
    if (!atual || !atual->criticavel() || !previa(!m_emLote))
        return false;
    const critique::LigacaoCritica l = *atual;
    const critique::Decisao decisao = m_painel->decisao(m_dadosCalculo->ajustar());
    const auto montada = critique::MontarCritica(l, decisao, *m_previa);
    if (const QString* mensagem = std::get_if<QString>(&montada)) {
        if (!m_emLote) {
            workstation().prompter().information(*mensagem);
            if (*mensagem == critique::kMsgSelecionarAnormalidade)
                m_painel->focarAnormalidade();
            else
                m_painel->focarNovaLeitura();
        }
        return false;
    }
    const critique::Critica& critica = std::get<critique::Critica>(montada);
    // An unreadable date is left unset; the critique goes on without it.
    const QDate dataLeitura = l.dataLeitura.isValid() ? QDate() : lerData(perguntarDataLeitura());
    if (!m_emLote && !workstation().prompter().confirm(critica.pergunta()))
        return false;

    const int sequencia = m_lista[std::size_t(m_linha)].sequencia;
    const data::OperationResult gravada =
        critique::GravarCritica(*m_engine, workstation().db(), l, critica, dataLeitura);
    // The engine keeps group and set data read before this critique.
    consultar([&] { m_engine = std::make_unique<billing::BillingEngine>(workstation().db()); });
    if (!gravada.ok)
        workstation().prompter().error(gravada.message);
    else if (!gravada.message.isEmpty())
        workstation().prompter().information(gravada.message);
    abrirLista(sequencia);
    return gravada.ok;
}

// Batch critique

void TfrmAnalise::processarLote()
{
    if (!workstation().prompter().confirm(QStringLiteral("Confirma o processamento do cálculo ?")))
        return;
    m_emLote = true;
    // Connections whose proposal needs the operator (a new reading to type)
    // are left in the list rather than tried again and again.
    std::set<int> deixadas;
    mover(0);
    while (proximaCriticavel(deixadas)) {
        const int matricula = ligacao()->matricula;
        if (!criticar())
            deixadas.insert(matricula);
    }
    m_emLote = false;
}

bool TfrmAnalise::proximaCriticavel(const std::set<int>& deixadas)
{
    while (m_linha >= 0 && m_linha < int(m_lista.size())) {
        for (int linha = std::max(m_ligacao, 0); linha < int(m_ligacoes.size()); ++linha) {
            const critique::LigacaoCritica& l = m_ligacoes[std::size_t(linha)];
            if (!l.criticavel() || deixadas.count(l.matricula))
                continue;
            if (linha != m_ligacao) {
                m_relacionadas->posicionar(linha);
                mostrarLigacao(linha);
            }
            return true;
        }
        if (m_linha + 1 >= int(m_lista.size()))
            return false;
        mover(m_linha + 1);
    }
    return false;
}

} // namespace tarvelo::gui
