#pragma once

#include "core/app/installation_data.h"
#include "core/critique/finalization.h"
#include "core/exchange/reception.h"
#include "demo/demo_seed.h"
#include "support/demo_group.h"
#include "support/test_database.h"

namespace tarvelo::critique::test {

inline constexpr int kGrupo = 5;

// A received demo group of two routes whose route 1 has come back: every
// connection concluded except those a test puts in critique.
class ReturnedRouteTest : public tarvelo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        tarvelo::test::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        tarvelo::test::receiveDemoGroup(db(), environment().settings(), kGrupo, 2, 30);
        exec("update roteiros set rt_ind_leitura = 2");
        ASSERT_TRUE(FinalizarRotas(db(), kGrupo, 1, true).ok);
        // As a return leaves it: read and billed in the field, the route at 3.
        exec("update descarga set dg_vias = 1, dg_flag_faturado = 'S', dg_flag_lido = 'S', dg_ocorrencia = "
             "71, "
             "dg_leitura_real = 1000, dg_leitura_ajustada = 1000, dg_dias_consumo = 30");
        exec("update roteiros set rt_ind_leitura = 3 where rt_rota = 1");
    }

    // Puts a stand-alone connection of route 1 in critique and returns it.
    int inCritique(int nth = 0)
    {
        const int m =
            scalar(QString("select cg_matricula from carga where cg_rota = 1 and cg_matricula_pai = 0 "
                           "and cg_virtual = 'N' order by cg_sequencia limit 1 offset %1")
                       .arg(nth))
                .toInt();
        exec(QString("update descarga set dg_status = 4 where dg_matricula = %1").arg(m));
        return m;
    }

    int routeStatus(int rota = 1)
    {
        return scalar(QString("select rt_ind_leitura from roteiros where rt_rota = %1").arg(rota)).toInt();
    }
};

} // namespace tarvelo::critique::test
