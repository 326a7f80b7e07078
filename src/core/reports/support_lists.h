#pragma once

#include "route_range.h"
#include "support_list.h"

#include <QDate>

#include <functional>
#include <variant>

#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// The field and supervisors' lists.
enum class Rol {
    ContasParaCritica,
    ApoioAgente,
    ApoioMonitor,
    EntregaConta,
    CortesCampo,
    FraudesCampo,
    OcorrenciasCampo,
    AlteracoesCadastrais,
    Medicao,
};

// Which occurrences the occurrence list prints: all, all but the normal
// reading (71), or one code (0: not billed).
struct OcorrenciaEscolhida {
    enum class Tipo { Todas, ExcetoLeituraNormal, Codigo } tipo = Tipo::Todas;
    int codigo = 0;
};

struct SelecaoLista {
    int grupo = 0;
    FaixaRotas rotas;
    OcorrenciaEscolhida ocorrencia; // the occurrence list only
    QDate referencia;               // the measurement summary only: the month's first day
};

// What a list's selection window holds.
struct ListaEscolhida {
    QString grupo;
    RotasEscolhidas rotas;
    QString ocorrencia; // the occurrence list's choice as shown ("TODOS" when empty)
    QString referencia; // the measurement summary's month, "MM/yyyy"
};

// The window's checks in their order: for the measurement summary a month
// ("Selecionar a referência."); for the others a group ("Informar o grupo.")
// and the route checks.
std::variant<SelecaoLista, QString> ValidarLista(Rol rol, const ListaEscolhida& escolha);
// The group and route checks alone, for a list of a group's routes.
std::variant<SelecaoLista, QString> ValidarGrupoERotas(const ListaEscolhida& escolha);

// The list's title, captions, columns and its rows as they stream. The
// monitor sheet is built first (its `apoio_monitor` rows of the range replaced).
FonteLista MontarLista(data::Database& db, Rol rol, const SelecaoLista& selecao);

// The groups and routes each selection window offers for a list.
std::vector<int> GruposDaLista(data::Database& db, Rol rol);
std::vector<int> RotasDaLista(data::Database& db, Rol rol, int grupo);

// The occurrence choices: "TODOS", "Não Faturado · 0", "Exceto Leitura Normal
// (71)", then every occurrence's description · code, sorted.
QStringList OpcoesDeOcorrencia(data::Database& db);
OcorrenciaEscolhida OcorrenciaDaOpcao(const QString& opcao);

// The measured months, newest first, as "MM/yyyy".
QStringList ReferenciasDeMedicao(data::Database& db);

// The delivery list as the ";" text file the office opens in its spreadsheet.
// An empty range is refused ("Não existem dados a serem gerados.") before a
// file is asked for; `arquivo` names it (empty: the operator gave up).
// Returns the message to show: that one, the success text or the failure.
struct ResultadoArquivo {
    bool gerado = false;
    QString mensagem; // empty when the operator gave up
};
ResultadoArquivo GerarArquivoEntrega(data::Database& db, const SelecaoLista& selecao,
                                     const std::function<QString()>& arquivo);

} // namespace tarvelo::reports
