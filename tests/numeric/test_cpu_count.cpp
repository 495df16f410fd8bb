// The CPUs a process may use: its affinity mask and a cgroup v2 quota.
#include <gtest/gtest.h>

#include <sched.h>

#include "numeric/cpu_count.h"

TEST(CpuCount, QuotaLines) {
    struct Case { const char* line; std::optional<int> cpus; };
    const Case cases[] = {
        {"max 100000", std::nullopt},         // no quota
        {"max 100000\n", std::nullopt},
        {"200000 100000", 2},                 // two CPUs' worth
        {"150000 100000\n", 2},               // 1.5 CPUs: the threads need 2
        {"50000 100000", 1},                  // half a CPU: still one thread
        {"100000", std::nullopt},             // no period: not a cpu.max line
        {"abc 100000", std::nullopt},
        {"0 100000", std::nullopt},
        {"-5 100000", std::nullopt},
        {"100000 0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(cpuQuotaCpus(c.line), c.cpus);
    }
}

// Under an affinity mask of one CPU (what taskset -c 0 gives) the count is
// 1 whatever the machine has; the mask of this thread is restored after.
TEST(CpuCount, FollowsTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    const int allowed = CPU_COUNT(&saved);
    EXPECT_LE(availableCpus(), allowed);
    EXPECT_GE(availableCpus(), 1);
    int first = 0;
    while (!CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int underOne = availableCpus();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(underOne, 1);
}
