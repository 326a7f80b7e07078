#pragma once

#include "core/data/operation.h"
#include "loader_tool.h"
#include "movement_flags.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::online {

// Groups with routes loaded (2), and the reference of a group's loaded routes.
QList<int> GruposRetornoOnLine(data::Database& db);
QDate ReferenciaRetornoOnLine(data::Database& db, int grupo);

// Takes one route's results from the field-movement database into the
// office, in one transaction: the route must be at 2; its results become
// `descarga` rows, the sets are apportioned, the connections nobody read get
// their rows (the prompter asks for their agent when no result names one),
// the office calculates and emits what the field left, the route moves to 3
// or 4 and its control flags to obtained, validated and processed. A failure
// leaves the route and its flags as they were.
data::OperationResult RetornarOnLine(data::Database& db, int grupo, int rota, const QDate& referencia,
                                     data::Prompter* prompter = nullptr);

// Clears the route's result rows, and any of its connections' under another
// route key, before a collector file's results are imported.
void ApagarMovimentoRoteiro(data::Database& db, int grupo, int rota);

// The collector file of each loaded route of the group, in its return
// folder (created where missing): one line per route,
// "RRR - <path of Tarvelo.sdf>" or "RRR - Arquivo Não Localizado.".
struct ArquivosColetor {
    QStringList linhas;
    bool algumLocalizado = false;
};
ArquivosColetor LocalizarArquivos(data::Database& db, int grupo, const QString& pastaOnLine,
                                  data::ProgressSink* passos = nullptr);

struct PedidoImportacao {
    int grupo = 0;
    std::optional<int> rota; // nothing = every loaded route of the group
    QString arquivo;         // a given collector file instead of the route's folder (one route)
    bool processar = true;   // the return of each route imported right after it
    QString pastaOnLine;
    Loader loader;
    ConexaoLoader conexao;
};

struct ResultadoImportacao {
    QStringList linhas; // one per route, as LocalizarArquivos, ended by what was done
    int importadas = 0;
    int processadas = 0;
    QStringList falhas; // RetornarOnLine's messages, which the window does not show
};

// Each route's collector file: a backup copy first (an existing one is
// kept), the route's earlier results cleared, the file's results imported by
// the loader tool, the plain "Tarvelo.sdf" removed once the backup exists,
// and the route's return when asked.
ResultadoImportacao ImportarColetores(data::Database& db, const PedidoImportacao& pedido,
                                      data::ProgressSink* passos = nullptr,
                                      data::Prompter* prompter = nullptr);

inline const QString kMsgArquivoNaoLocalizado = QStringLiteral(" - Arquivo Não Localizado.");
inline const QString kMsgProcessamentoInterrompido =
    QStringLiteral("Atenção !\rProcessamento interrompido !");
inline constexpr int kLimiteLoaderRetornoMs = 6000000;

} // namespace tarvelo::online
