#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvelo::app {
class PathResolver;
}
namespace tarvelo::data {
class Database;
}

namespace tarvelo::online {

// How the loader tool of the on-line collection system reaches the
// field-movement database: the installation parameters' server columns.
// The password goes to the tool as its argument, which the tool requires,
// and nowhere else: never into a message or a log.
struct ConexaoLoader {
    QString servidor;
    QString banco;
    QString usuario;
    QString senha;
};

// Nothing when the parameters cannot be read.
std::optional<ConexaoLoader> LerConexaoLoader(data::Database& db);

// "/server:...", "/database:...", "/username:...", "/password:...", "/cliente:Pentora".
QStringList ArgumentosConexao(const ConexaoLoader& conexao);

// Where the tool is and how long it may run.
struct Loader {
    QString programa;      // local path of the tool
    QString pastaTrabalho; // its current folder
    QString pastaDados;    // the data folder, handed on in TARVELO_DATA
    int limiteMs = 0;
    bool dispensado = false; // a dry run: the tool is checked for, not started
};

// The installation's tool, run from the on-line folder.
Loader LoaderInstalado(const app::PathResolver& paths, const QString& pastaDados, int limiteMs);

// Puts the stand-in tool built with the system in the installation's place
// when none is there; true when a tool is there afterwards.
bool InstalarLoader(const app::PathResolver& paths, const QString& ferramenta);

enum class FimLoader { Terminou, TempoEsgotado, NaoIniciou };

// Runs the tool and waits for it at most the time limit, then terminates
// it. The exit code is not used: the collection system reports nothing
// through it.
FimLoader ExecutarLoader(const Loader& loader, const QStringList& argumentos);

} // namespace tarvelo::online
