// One stage of the cycle on a data folder left just before it (by the
// command-line tool's own steps), so the stage alone can be timed or
// profiled run after run from copies of the same folder.
// Usage: stage_bench DATA_FOLDER critique|return [GROUP]
// The folder is changed: run it on a copy, whose tarvelo.ini names the
// copy's own drive (`drive_c`), or the return takes the original's files.
#include "core/app/login.h"
#include "core/app/session.h"
#include "core/app/settings.h"
#include "core/critique/critique_session.h"
#include "core/data/database.h"
#include "core/return/return_folder.h"
#include "support/bench_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tarvelo;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: stage_bench DATA_FOLDER critique|return [GROUP]\n");
        return 2;
    }
    const QString stage = arguments.at(1);
    const int group = arguments.size() > 2 ? arguments.at(2).toInt() : 1;
    try {
        app::Session session(app::Settings::load(arguments.at(0)), app::Session::Mode::OpenExisting);
        data::Database& db = session.db();
        QElapsedTimer timer;
        timer.start();
        QString outcome;
        if (stage == QLatin1String("critique")) {
            const app::Operador operador = app::IdentificarOperador(session.settings(), QString(), {});
            outcome = critique::CriticarLote(db, operador, group).resultado.message;
        } else if (stage == QLatin1String("return")) {
            bench::QuietPrompter prompter;
            retorno::ReturnFolderOptions options;
            options.pastaRetorno = session.paths().toLocal(session.parameters().returnFolder());
            options.grupo = group;
            outcome = QString::number(retorno::ProcessarRetornos(db, options, prompter, nullptr).importados) +
                      QStringLiteral(" roteiro(s)");
        } else {
            std::fprintf(stderr, "unknown stage: %s\n", qPrintable(stage));
            return 2;
        }
        std::printf("%s: %.3f s; %s\n", qPrintable(stage), double(timer.nsecsElapsed()) / 1e9,
                    qPrintable(outcome));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
