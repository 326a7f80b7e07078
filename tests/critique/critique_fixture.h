#pragma once

#include "support/returned_route.h"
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
        tarvelo::test::returnRouteOne(db(), environment().settings(), kGrupo);
    }

    int inCritique(int nth = 0) { return tarvelo::test::putInCritique(db(), nth); }

    int routeStatus(int rota = 1)
    {
        return scalar(QString("select rt_ind_leitura from roteiros where rt_rota = %1").arg(rota)).toInt();
    }
};

} // namespace tarvelo::critique::test
