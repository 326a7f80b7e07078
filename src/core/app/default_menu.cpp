/*
 * Defines the menu tree as a flat list, depth-first up to the entries added at its end.
 * installMenu writes each entry to `acesso` with its 1-based position as identifier, and
 * OrdemNoMenu works out separately where it is displayed. Grants in `chave_acesso` point at those
 * identifiers, so a new entry goes at the end of the list; inserting one higher up would shift the
 * identifiers of those below it.
 */
#include "installation_data.h"

namespace tarvelo::app {

// Grouped as the route cycle runs; every name the dispatcher knows has an entry.
const std::vector<MenuEntry>& defaultMenu()
{
    // An empty name marks a submenu heading. The letter after & is the accelerator and differs
    // among entries of the same menu. A caption changed here does not reach a database that
    // already has the identifier; installMenu needs an update for that, as it has for
    // `frmAlteraMovimento`. The two closing entries have identifiers 59 and 60, yet OrdemNoMenu
    // gives them 125 and 505: just after entry 12 (120) and entry 50 (500).
    static const std::vector<MenuEntry> menu = {
        {0, "&Sistema", ""},
        {1, "&Usuários", "frmTabUsuarios"},
        {1, "&Acessos dos Usuários", "frmTabChaveAcesso"},
        {1, "&Console de Teste", "frmTeste"},
        {1, "&Loader do Coletor", "loader"},
        {1, "&Sobre", "frmSobre"},
        {1, "Sai&r", "sair"},

        {0, "&Recepção", ""},
        {1, "&Recepção de Grupo", "frmRecepcao"},
        {1, "&Desfazer Recepção", "frmDesfazRecepcao"},

        {0, "&Planejamento", ""},
        {1, "&Redimensionamento de Rotas", "frmRedimensionamento"},
        {1, "&Coletores", "frmColetores"},
        {1, "&Senhas de Coleta", "frmTabSenhaColeta"},
        {1, "&Vencimentos do Grupo", "frmVencimentoGrupo"},

        {0, "&Carga", ""},
        {1, "&Gerar Carga", "frmCarga"},
        {1, "&Desfazer Carga", "frmDesfazCarga"},
        {1, "Carga &On-Line", "frmCargaOnLine"},

        {0, "R&etorno", ""},
        {1, "&Retorno", "frmRetorno"},
        {1, "&Desfazer Retorno", "frmDesfazRetorno"},
        {1, "Retorno &On-Line", "frmRetornoOnLine"},
        {1, "&Consulta do Movimento de Campo", "frmConsultaMovimento"},
        {1, "Correção do &Movimento de Campo", "frmAlteraMovimento"},

        {0, "&Análise", ""},
        {1, "&Crítica de Leituras", "frmAnalise"},
        {1, "&Finalização de Rotas", "frmFinalizaRota"},
        {1, "&Simulação de Conta", "frmSimulacao"},
        {1, "&Dados do Cliente", "frmDadosCliente"},

        {0, "&Transmissão", ""},
        {1, "&Transmissão", "frmTransmissao"},
        {1, "&Desfazer Transmissão", "frmDesfazTransmissao"},

        {0, "Re&latórios", ""},
        {1, "&Emissão", ""},
        {2, "Emissão de &Contas", "frmEmiteConta1"},
        {2, "Emissão de &2ª Via", "frmEmiteConta2"},
        {2, "Emissão de &Avisos / Notificações", "frmEmiteConta3"},
        {1, "&Apoio", ""},
        {2, "Contas para &Crítica", "frmRelatorioApoio1"},
        {2, "Rol de Apoio ao &Agente", "frmRelatorioApoio2"},
        {2, "Rol de Apoio ao &Monitor", "frmRelatorioApoio3"},
        {2, "Rol de &Entrega Conta", "frmRelatorioApoio4"},
        {2, "C&ortes em Campo", "frmRelatorioApoio5"},
        {2, "Identificação de &Fraude em Campo", "frmRelatorioApoio6"},
        {2, "Alterações Cadas&trais em Campo", "frmRelatorioApoio7"},
        {1, "Relatório de &Ocorrências", "frmRelatorioOcorrencia"},
        {1, "Relatório de &Medição", "frmRelatorioMedicao"},
        {1, "&Performance", "frmRelatorioPerformance"},
        {1, "&Resumo de Faturamento", "frmRelatorioResFat"},

        {0, "Ta&belas", ""},
        {1, "&Ocorrências", "frmTabOcorrencias"},
        {1, "&Agentes", "frmTabAgentes"},
        {1, "&Mensagens", "frmTabMensagens"},
        {1, "&Qualidade da Água", "frmTabQualidadeAgua"},
        {1, "&Roteiros", "frmTabRoteiros"},
        {1, "&Tarifas", "frmTabTarifas"},
        {1, "&Categorias", "frmTabCategorias"},

        // Rights come last, so the identifiers of the entries above never move.
        {2, "Redimensionamento permitido", "redimensionar", "frmRedimensionamento"},
        {1, "&Conciliação de Contas de Campo", "frmConciliacao", nullptr, "frmRelatorioResFat"},
    };
    // Every call must give the same vector, because OrdemNoMenu measures an entry's distance from
    // its start.
    return menu;
}

} // namespace tarvelo::app
