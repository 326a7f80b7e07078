#pragma once

#include "core/critique/finalization.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "support/demo_group.h"

#include <gtest/gtest.h>

namespace tarvelo::test {

// A received demo group of two routes whose route 1 has come back: every
// connection read, billed in the field and concluded, the route at 3.
inline void returnRouteOne(data::Database& db, const app::Settings& settings, int group)
{
    receiveDemoGroup(db, settings, group, 2, 30);
    if (::testing::Test::HasFatalFailure())
        return;
    db.execute("update roteiros set rt_ind_leitura = 2");
    ASSERT_TRUE(critique::FinalizarRotas(db, group, 1, true).ok);
    db.execute(
        "update descarga set dg_vias = 1, dg_flag_faturado = 'S', dg_flag_lido = 'S', "
        "dg_ocorrencia = 71, dg_leitura_real = 1000, dg_leitura_ajustada = 1000, dg_dias_consumo = 30");
    db.execute("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
}

// Puts the nth stand-alone connection of route 1 in critique and returns it.
inline int putInCritique(data::Database& db, int nth = 0)
{
    data::SqlQuery q(db, "select cg_matricula from carga where cg_rota = 1 and cg_matricula_pai = 0 "
                         "and cg_virtual = 'N' order by cg_sequencia limit 1 offset :nth");
    q.bind(":nth", nth);
    const int m = q.scalar().toInt();
    data::SqlQuery update(db, "update descarga set dg_status = 4 where dg_matricula = :m");
    update.bind(":m", m).exec();
    return m;
}

} // namespace tarvelo::test
