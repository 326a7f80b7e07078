#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvelo::loader {

// The tool's arguments, one argv item each, as the office passes them:
//   /server:HOST[,PORT] /database:NAME /username:USER /password:PASS /cliente:Pentora
// followed by either
//   /referencia:yyyy.MM /roteiro:1GGGRRR /target:PATH   a route's collector file is built
// or
//   /descarga /target:PATH                              a collector file's results are taken in
// An empty /server: means the office's own movement database, as its data
// folder's settings reach it.
struct LoaderArguments {
    QString server; // empty: the movement database of the office's data folder
    int port = 5432;
    QString database;
    QString username;
    QString password;
    QString cliente;
    bool descarga = false;
    QString referencia; // "yyyy.MM"
    int roteiro = 0;    // route key 1GGGRRR
    QString target;
};

struct ParsedArguments {
    std::optional<LoaderArguments> arguments;
    QString error; // set when there are no arguments; never repeats a value
};

// Names are read without regard to case, as on Windows.
ParsedArguments parseLoaderArguments(const QStringList& items);

// How to call the tool, for its error output.
QString loaderUsage();

} // namespace tarvelo::loader
