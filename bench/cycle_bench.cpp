// The whole route cycle of a demo group on SQLite, stage by stage, beside the
// floor: the time the same number of rows takes to bulk-insert into SQLite in
// one transaction. Usage: cycle_bench [connections] (default 100000)
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/data/bulk_insert.h"
#include "core/data/transaction.h"
#include "cycle/route_cycle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarvelo;

namespace {

class Quiet : public data::Prompter {
public:
    void show(Box, const QString& message) override { std::printf("  message: %s\n", qPrintable(message)); }
    bool confirm(const QString&) override { return true; }
    int choose(const QString&, const QStringList&) override { return 0; }
};

// Seconds to bulk-insert `rows` rows of a dozen columns in one transaction.
double floorSeconds(data::Database& db, qint64 rows)
{
    db.execute(
        QStringLiteral("create table if not exists chao (a integer, b integer, c integer, d text, e text, "
                       "f real, g real, h text, i integer, j integer, k text, l real)"));
    db.execute(QStringLiteral("delete from chao"));
    QElapsedTimer timer;
    timer.start();
    data::Transaction transaction(db);
    data::BulkInsert bulk(db, QStringLiteral("chao"),
                          {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    for (qint64 i = 0; i < rows; ++i)
        bulk.add({i, i % 7, i % 300, QStringLiteral("RUA DAS FLORES"), QStringLiteral("CLIENTE"), 12.5 + i,
                  3.25, QStringLiteral("2026-12-01 00:00:00"), 71, 1, QStringLiteral("S"), 99.9});
    bulk.finish();
    transaction.commit();
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    cycle::CycleOptions options;
    options.demo = true;
    options.connections = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    const app::Settings settings = app::Settings::load(folder.path());
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    app::InstalarDadosPadrao(session.db(), settings);

    Quiet prompter;
    options.pastaCarga = session.paths().toLocal(session.parameters().loadFolder());
    options.pastaRetorno = session.paths().toLocal(session.parameters().returnFolder());
    const cycle::CycleResult result = cycle::ExecutarCiclo(session.db(), options, prompter);
    std::printf("%-12s %9s %9s %9s %7s\n", "stage", "rows", "seconds", "floor", "ratio");
    double total = 0, totalFloor = 0;
    for (const cycle::CycleStage& stage : result.estagios) {
        const double floor = floorSeconds(session.db(), stage.linhas);
        total += stage.segundos;
        totalFloor += floor;
        std::printf("%-12s %9lld %9.2f %9.2f %7.1f\n", qPrintable(stage.nome),
                    static_cast<long long>(stage.linhas), stage.segundos, floor,
                    floor > 0 ? stage.segundos / floor : 0.0);
    }
    std::printf("%-12s %9s %9.2f %9.2f %7.1f\n", "total", "", total, totalFloor,
                totalFloor > 0 ? total / totalFloor : 0.0);
    if (!result.resultado.ok) {
        std::printf("cycle failed: %s\n", qPrintable(result.resultado.message));
        return 1;
    }
    return 0;
}
