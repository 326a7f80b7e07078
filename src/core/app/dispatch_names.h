#pragma once

#include <QStringList>

namespace tarvelo::app {

// Every entry name the menu dispatcher acts on; a name outside this list opens
// nothing ("Formulário em Desenvolvimento.").
inline const QStringList kNomesDespacho = {
    QStringLiteral("sair"),
    QStringLiteral("loader"),
    QStringLiteral("frmTeste"),
    QStringLiteral("frmSobre"),
    QStringLiteral("frmRecepcao"),
    QStringLiteral("frmDesfazRecepcao"),
    QStringLiteral("frmTransmissao"),
    QStringLiteral("frmDesfazTransmissao"),
    QStringLiteral("frmCarga"),
    QStringLiteral("frmDesfazCarga"),
    QStringLiteral("frmCargaOnLine"),
    QStringLiteral("frmRetorno"),
    QStringLiteral("frmDesfazRetorno"),
    QStringLiteral("frmRetornoOnLine"),
    QStringLiteral("frmAlteraMovimento"),
    QStringLiteral("frmConsultaMovimento"),
    QStringLiteral("frmAnalise"),
    QStringLiteral("frmFinalizaRota"),
    QStringLiteral("frmRedimensionamento"),
    QStringLiteral("frmColetores"),
    QStringLiteral("frmVencimentoGrupo"),
    QStringLiteral("frmTabSenhaColeta"),
    QStringLiteral("frmSimulacao"),
    QStringLiteral("frmDadosCliente"),
    QStringLiteral("frmRelatorioApoio1"),
    QStringLiteral("frmRelatorioApoio2"),
    QStringLiteral("frmRelatorioApoio3"),
    QStringLiteral("frmRelatorioApoio4"),
    QStringLiteral("frmRelatorioApoio5"),
    QStringLiteral("frmRelatorioApoio6"),
    QStringLiteral("frmRelatorioApoio7"),
    QStringLiteral("frmEmiteConta1"),
    QStringLiteral("frmEmiteConta2"),
    QStringLiteral("frmEmiteConta3"),
    QStringLiteral("frmRelatorioOcorrencia"),
    QStringLiteral("frmRelatorioMedicao"),
    QStringLiteral("frmRelatorioPerformance"),
    QStringLiteral("frmRelatorioResFat"),
    QStringLiteral("frmConciliacao"),
    QStringLiteral("frmTabOcorrencias"),
    QStringLiteral("frmTabAgentes"),
    QStringLiteral("frmTabMensagens"),
    QStringLiteral("frmTabQualidadeAgua"),
    QStringLiteral("frmTabRoteiros"),
    QStringLiteral("frmTabTarifas"),
    QStringLiteral("frmTabCategorias"),
    QStringLiteral("frmTabUsuarios"),
    QStringLiteral("frmTabChaveAcesso"),
};

} // namespace tarvelo::app
