// The number of CPUs this process may run on: what a pool of worker threads
// should be sized to. std::thread::hardware_concurrency() counts the
// machine's cores; a process started under taskset, in a container or in a
// cgroup with a CPU quota may use fewer, and more threads than that only
// take turns on the same CPUs.
#pragma once

#include <optional>
#include <string_view>

// The CPUs of the process's affinity mask (sched_getaffinity), capped by a
// cgroup v2 CPU quota when one applies; at least 1.
int availableCpus();

// The available CPUs that the machine's recent load (the one-minute load
// average, rounded) leaves idle; at least 0.
int idleCpus();

// The CPUs a cgroup v2 "cpu.max" line allows: "max 100000" (no quota) gives
// nothing; "150000 100000" (quota and period in µs) gives ceil(1.5) = 2, at
// least 1; an unreadable line gives nothing.
std::optional<int> cpuQuotaCpus(std::string_view cpuMax);

// The most threads a front end accepts for a pool (condotto-sweep -j,
// condotto.sweep(threads=)): far above any machine's CPUs, far below what
// would exhaust the process's threads.
constexpr int maxWorkerThreads = 1024;
