#pragma once

#include "core/app/installation_data.h"
#include "core/exchange/reception.h"
#include "demo/demo_seed.h"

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

} // namespace tarvelo::test
