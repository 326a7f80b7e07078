#pragma once

#include "core/data/operation.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::retorno {

struct RouteReturn {
    int grupo = 0;
    int rota = 0;
    QDate referencia;
    QString arquivo; // local path of the route's return file
};

// Routes waiting for their return (at 2) and routes returned (at 3 or 4), by
// reference, group and route.
std::vector<RouteReturn> RotasAguardandoRetorno(data::Database& db, const QString& pastaRetorno);
std::vector<RouteReturn> RotasRetornadas(data::Database& db);

// Of the routes waiting for their return, those whose file is in the folder.
std::vector<RouteReturn> ArquivosPendentes(data::Database& db, const QString& pastaRetorno);

// "Grupo 07   -   Rota 012   -   03/2009"; read back by position.
QString linhaDoRoteiro(const RouteReturn& route);

// Sends a returned route (3 or 4) back to 2, deleting everything its return
// produced, in one transaction.
data::OperationResult DesfazerRetorno(data::Database& db, int grupo, int rota);

struct ReturnFolderOptions {
    QString pastaRetorno; // local return folder
    bool usuarioEspecial = false;
    std::optional<int> grupo; // only this group's files
    std::optional<int> rota;  // only this route's file
    // Told after each file, imported or not (a window refreshes its list).
    std::function<void()> aposCadaArquivo;
    // False in a dry run: the backups are listed in the result, no file moves.
    bool moverArquivos = true;
};

struct ReturnFolderResult {
    bool ok = true;                 // false when an import failed and stopped the processing
    int importados = 0;             // routes returned
    std::vector<RouteReturn> rotas; // the routes returned, in order
    QStringList backups;            // "file -> backup file", for every file moved (or to be moved)
};

// What the operator reads after a run that returned routes.
QString resumoRetorno(const ReturnFolderResult& result);

// The return window's processing: imports the pending files one after the
// other in reference, group and route order; a file of an earlier reference
// is not imported and goes to its backup; every processed file is moved to
// the backup folder of its header's reference once its route is committed
// (routes commit a few at a time). The first failed import stops the
// processing; the routes before it stay returned, its file stays. Every
// message goes through the prompter as the window shows it; each file is
// taken at most once per run.
ReturnFolderResult ProcessarRetornos(data::Database& db, const ReturnFolderOptions& options,
                                     data::Prompter& prompter, data::ProgressSink* progress = nullptr);

inline const QString kMsgTentarRetorno =
    QStringLiteral("Não Foi Possível Fazer Retorno para este Roteiro.\rTentar Novamente.");
inline const QString kMsgReferenciaAnterior =
    QStringLiteral("Não Foi Possível Fazer Retorno para este Roteiro.\rArquivo é de uma referência anterior "
                   "e será movido para pasta "
                   "backup.");
inline const QString kMsgRetornoNaoLiberadoDesfazer =
    QStringLiteral("Este roteiro não está liberado para ser desfeita a Retorno");
inline const QString kOndeDesfazRetorno = QStringLiteral(" ao Desfazer Retorno.");

} // namespace tarvelo::retorno
