#pragma once

namespace tarvelo::data {

// Route status `roteiros.rt_ind_leitura`.
namespace RouteStatus {
inline constexpr int Recebido = 1;         // received, may be resized, loaded or its reception undone
inline constexpr int CargaEmAndamento = 6; // load file being written
inline constexpr int Carregado = 2;        // in the field, waiting for its return
inline constexpr int Retornado = 3;        // results in, office work pending
inline constexpr int Finalizado = 4;       // every connection concluded, waiting for transmission
inline constexpr int Transmitido = 5;      // written to the commercial return tables
} // namespace RouteStatus

// Connection result status `descarga.dg_status` (3 is not used).
namespace ConnectionStatus {
inline constexpr int AguardandoLeitura = 0;
inline constexpr int ACalcular = 1;
inline constexpr int AEmitir = 2;
inline constexpr int EmCritica = 4;
inline constexpr int Concluida = 5;
} // namespace ConnectionStatus

// `descarga.dg_vias`: how many copies were emitted, or why none.
namespace Vias {
inline constexpr int Nenhuma = 0;
inline constexpr int EmitidaUmaVez = 1;
inline constexpr int EmitidaDuasVezes = 2;
inline constexpr int EnviadaParaAnalise = 3;
inline constexpr int EmitirNoEscritorio = 4;
inline constexpr int FinalizadaSemRetorno = 6;
inline constexpr int CalcularNoEscritorio = 8;
} // namespace Vias

// `descarga.dg_forma_entrega`.
namespace FormaEntrega {
inline constexpr int NaoInformada = 0;
inline constexpr int NaoExecutada = 7;
inline constexpr int EntregueNaEmissao = 8;
} // namespace FormaEntrega

// `descarga.dg_situacao_consumo`.
namespace SituacaoConsumo {
inline constexpr int SemLeitura = 13; // a connection nobody read
} // namespace SituacaoConsumo

// `descarga.dg_motivo_nao_faturamento`.
namespace MotivoNaoFaturamento {
inline constexpr int LeituraNaoRealizada = 6;
} // namespace MotivoNaoFaturamento

// `carga.cg_natureza_ligacao`.
namespace Natureza {
inline constexpr int Agua = 1;
inline constexpr int AguaEsgoto = 2;
inline constexpr int Esgoto = 3;
} // namespace Natureza

// Occurrence of a reading taken normally by the collector, and of one confirmed.
inline constexpr int kOcorrenciaLeituraNormal = 71;
inline constexpr int kOcorrenciaLeituraConfirmada = 72;
// Occurrence a sewer-only connection is sent back with.
inline constexpr int kOcorrenciaSoEsgoto = 5;

// `descarga_alteracoes.al_tipo`: what a cadastral change noted in the field changes.
namespace TipoAlteracao {
inline constexpr int NumeroImovel = 2;
} // namespace TipoAlteracao

// Flags are one character.
inline constexpr const char* kSim = "S";
inline constexpr const char* kNao = "N";

} // namespace tarvelo::data
