#include <gtest/gtest.h>

#include "duct/gas.h"

TEST(MixtureLaw, PureGasesAndHalf) {
    struct Case { const char* what; double purity, gasR, cp, cv, gamma, g7; };
    const Case cases[] = {
        {"air", 1.0, 287.0, 1004.5, 717.5, 1.4, 7.000000000000001},
        {"exhaust gas", 0.0, 300.0, 1133.3333333333333, 833.3333333333334, 1.36, 68.0 / 9.0},
        {"half and half", 0.5, 293.5, 1068.9166666666667, 775.4166666666666, 1.3785061794734015, 7.283929585462805},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GasProperties g = mixtureLaw(c.purity);
        EXPECT_DOUBLE_EQ(g.gasR, c.gasR);
        EXPECT_DOUBLE_EQ(g.cp, c.cp);
        EXPECT_DOUBLE_EQ(g.cv, c.cv);
        EXPECT_EQ(g.gamma, c.gamma);
        EXPECT_DOUBLE_EQ(g.cp - g.cv, g.gasR);
        EXPECT_NEAR(waveConstants(g.gamma).g7, c.g7, 2e-15);  // within a unit or two in the last place
    }
}
