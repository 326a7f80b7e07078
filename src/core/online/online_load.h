#pragma once

#include "core/data/operation.h"
#include "loader_tool.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::online {

// Which routes the on-line load offers: those received (1); with "only the
// files on this machine", those already loaded (2); for the special user
// with that box, any route from 2 to 5.
struct FiltroCargaOnLine {
    bool apenasArquivos = false;
    bool usuarioEspecial = false;
};
QList<int> GruposCargaOnLine(data::Database& db, const FiltroCargaOnLine& filtro);
QList<int> RotasCargaOnLine(data::Database& db, int grupo, const FiltroCargaOnLine& filtro);

struct PedidoCargaOnLine {
    std::optional<int> grupo;
    std::optional<int> rota;     // nothing = every route of the group
    bool todasAsRotas = true;    // "Todos as rotas"
    bool apenasArquivos = false; // "Gerar apenas os arquivos na máquina local"
    QString usuario;             // the operator's key, for the load history
    QString estado;              // the client's state code
    QString pastaOnLine;         // local path of the on-line folder
    Loader loader;               // its program, folder and time limit
    ConexaoLoader conexao;
};

struct ResultadoCargaOnLine {
    data::OperationResult resultado;
    int rotasGeradas = 0;   // collector files asked of the loader
    int loaderEsgotado = 0; // loader runs stopped at the time limit
    bool movimentoCarregado = false;
};

// The on-line load: checks the request, loads the whole group into the
// field-movement database in one transaction (its earlier load cleared
// first) and moves its received routes to loaded, then builds each route's
// folders and information file and runs the loader tool for it. `passos`
// hears each step's label and `rotas` the routes' files.
ResultadoCargaOnLine CarregarOnLine(data::Database& db, const PedidoCargaOnLine& pedido,
                                    data::ProgressSink* passos = nullptr,
                                    data::ProgressSink* rotas = nullptr);

// The undo-load's first step: the group's on-line load leaves the
// field-movement database.
data::OperationResult DesfazerMovimento(data::Database& db, int grupo);

inline const QString kMsgSelecionarGrupo = QStringLiteral("Selecionar um grupo.");
inline const QString kMsgSelecionarRota = QStringLiteral("Selecionar a rota.");
inline const QString kMsgLoaderAusente = QStringLiteral(
    "Atenção !\rArquivo TarveloLoader.exe não esta na pasta C:\\Tarvelo\\VOREL.\rProcessamento cancelado.");
inline const QString kMsgErroBusca = QStringLiteral("Ocorreu um erro na busca das informações.");
inline const QString kMsgRotasSemAgente = QStringLiteral(
    "Atenção !\rExistem roteiros que não foi informado o agente que irá executar a leitura.\rAntes de gerar "
    "a "
    "carga entre na opção: Atualização -> Redimencionamento para informar os agentes de cada roteiro.\r"
    "Processamento cancelado.");
inline const QString kMsgErroArquivos = QStringLiteral("Ocorreu um erro na geração dos arquivos.");
inline const QString kStatusErroArquivo = QStringLiteral("Erro na geração do arquivo!");
inline const QString kStatusTermino = QStringLiteral("TÉRMINO DO PROCESSAMENTO !!!");
inline constexpr int kLimiteLoaderMs = 600000;

} // namespace tarvelo::online
