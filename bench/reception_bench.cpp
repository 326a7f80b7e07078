// Times the reception of a demo group on SQLite and reports the rows copied
// per second.  Usage: reception_bench [connections] (default 100000)
#include "core/app/installation_data.h"
#include "core/app/session.h"
#include "core/data/sql_query.h"
#include "core/exchange/reception.h"
#include "core/exchange/reception_validation.h"
#include "demo/demo_seed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarvelo;

namespace {

// Prints the time of each step of the reception.
class StepTimer : public data::ProgressSink {
public:
    // Starts the clock for the first step, so begin has to come before the first advance.
    void begin(int, const QString&) override { m_timer.start(); }
    // The argument is ignored: steps are numbered by counting calls. Each restart returns the time
    // since the previous call, so work done after the last advance shows in the total but in no
    // step.
    void advance(int) override { std::printf("  step %2d  %7.2f s\n", ++m_step, m_timer.restart() / 1000.0); }

private:
    QElapsedTimer m_timer;
    int m_step = 0;
};

qint64 localRows(data::Database& db)
{
    qint64 rows = 0;
    for (const char* table :
         {"carga", "roteiros", "historico_consumo", "debitos", "debitos_itens", "descontos", "impostos",
          "agentes", "mensagens", "ocorrencias", "segundas_vias", "servicos", "tarifas", "qualidades_agua"}) {
        // A table name cannot be bound as a parameter, so it is put into the text; the names come
        // from the fixed list above. The count covers the whole table.
        data::SqlQuery q(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        rows += q.scalar().toLongLong();
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int connections = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir folder;
    const app::Settings settings = app::Settings::load(folder.path());
    app::Session session(settings, app::Session::Mode::CreateOrUpgrade);
    app::InstalarDadosPadrao(session.db(), settings);

    demo::DemoOptions options;
    options.connections = connections;
    QElapsedTimer timer;
    timer.start();
    // Timed on its own, so that making the offer stays out of the reception figure.
    demo::seedDemoGroup(session.db(), options);
    std::printf("demo offer of %d connections: %.2f s\n", connections, timer.restart() / 1000.0);

    // The reference is the first day of the current month: on 18 March it is 1 March. The outcome
    // is not looked at here, just the time.
    exchange::ValidarOferta(session.db(), options.group,
                            QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    std::printf("validation alone: %.2f s\n", timer.restart() / 1000.0);

    StepTimer steps;
    const data::OperationResult result = exchange::Recepcao(session.db(), options.group, &steps);
    // Read before the rows are counted, so that the counting does not lower the rate.
    const double seconds = timer.elapsed() / 1000.0;
    if (!result.ok) {
        std::printf("reception failed: %s\n", qPrintable(result.message));
        return 1;
    }
    const qint64 rows = localRows(session.db());
    std::printf("reception: %.2f s, %lld rows copied, %.0f rows/s\n", seconds, static_cast<long long>(rows),
                rows / seconds);
    return 0;
}
