#pragma once

#include "core/app/installation_data.h"
#include "core/app/settings.h"
#include "core/exchange/reception.h"
#include "cycle/route_cycle.h"
#include "demo/demo_seed.h"
#include "support/scripted_prompter.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tarvelo::test {

// A working installation with a demo group offered and received: its routes
// at 1. Fails the test when the reception refuses the offer.
inline void receiveDemoGroup(data::Database& db, const app::Settings& settings, int group, int routes,
                             int connections)
{
    app::InstalarDadosPadrao(db, settings);
    demo::DemoOptions options;
    options.group = group;
    options.routes = routes;
    options.connections = connections;
    demo::seedDemoGroup(db, options);
    const data::OperationResult received = exchange::Recepcao(db, group);
    ASSERT_TRUE(received.ok) << received.message.toStdString();
}

// A working installation with a demo group taken through its whole cycle:
// bills stored, second copies and debt letters received, everything at
// status 5. Returns the group, or 0 after failing the test.
inline int cycleDemoGroup(data::Database& db, const app::Settings& settings, int routes, int connections)
{
    app::InstalarDadosPadrao(db, settings);
    cycle::CycleOptions options;
    options.demo = true;
    options.connections = connections;
    options.routes = routes;
    options.pastaCarga = QDir(settings.dataFolder).filePath(QStringLiteral("carga"));
    options.pastaRetorno = QDir(settings.dataFolder).filePath(QStringLiteral("retorno"));
    QDir().mkpath(options.pastaCarga);
    QDir().mkpath(options.pastaRetorno);
    ScriptedPrompter prompter;
    const cycle::CycleResult cycle = cycle::ExecutarCiclo(db, options, prompter);
    EXPECT_TRUE(cycle.resultado.ok) << cycle.resultado.message.toStdString();
    return cycle.resultado.ok ? cycle.grupo : 0;
}

} // namespace tarvelo::test
