// The CPUs this process may use: its affinity mask, then a cgroup v2 quota.
#include "numeric/cpu_count.h"

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

namespace {

// The affinity mask's CPU count; the mask is grown for machines with more
// CPUs than a cpu_set_t holds (1024). Nothing when the call fails.
std::optional<int> affinityCpus() {
    for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) return std::nullopt;
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        CPU_ZERO_S(size, set);
        const int status = sched_getaffinity(0, size, set);
        const int count = CPU_COUNT_S(size, set);
        CPU_FREE(set);
        if (status == 0) return count > 0 ? std::optional<int>(count) : std::nullopt;
        if (errno != EINVAL) return std::nullopt;
    }
    return std::nullopt;
}

// The unified hierarchy's path of this process: the line "0::/path" of
// /proc/self/cgroup.
std::optional<std::string> cgroupPath() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("0::", 0) == 0) return line.substr(3);
    return std::nullopt;
}

// The tightest cpu.max quota from this process's cgroup up to the root.
std::optional<int> cgroupCpus() {
    const std::optional<std::string> path = cgroupPath();
    if (!path || path->find("..") != std::string::npos) return std::nullopt;
    std::optional<int> tightest;
    std::string dir = *path;
    for (;;) {
        std::ifstream in("/sys/fs/cgroup" + dir + (dir.empty() || dir.back() != '/' ? "/" : "") + "cpu.max");
        std::string line;
        if (in && std::getline(in, line))
            if (const std::optional<int> n = cpuQuotaCpus(line); n && (!tightest || *n < *tightest)) tightest = n;
        if (dir.empty() || dir == "/") break;
        dir.resize(dir.find_last_of('/'));
    }
    return tightest;
}

} // namespace

std::optional<int> cpuQuotaCpus(std::string_view cpuMax) {
    const std::size_t blank = cpuMax.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view quotaText = cpuMax.substr(0, blank);
    std::string_view periodText = cpuMax.substr(blank + 1);
    while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' ')) periodText.remove_suffix(1);
    if (quotaText == "max") return std::nullopt;
    long long quota = 0, period = 0;  // [µs]
    const auto q = std::from_chars(quotaText.data(), quotaText.data() + quotaText.size(), quota);
    const auto p = std::from_chars(periodText.data(), periodText.data() + periodText.size(), period);
    if (q.ec != std::errc() || q.ptr != quotaText.data() + quotaText.size() || p.ec != std::errc() ||
        p.ptr != periodText.data() + periodText.size() || quota <= 0 || period <= 0)
        return std::nullopt;
    // ceil(quota / period) without overflow.
    const long long cpus = quota / period + (quota % period != 0 ? 1 : 0);
    return static_cast<int>(std::clamp<long long>(cpus, 1, std::numeric_limits<int>::max()));
}

int availableCpus() {
    std::optional<int> cpus = affinityCpus();
    if (!cpus) {
        const unsigned n = std::thread::hardware_concurrency();
        cpus = n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, std::numeric_limits<int>::max()));
    }
    if (const std::optional<int> quota = cgroupCpus(); quota && *quota < *cpus) cpus = quota;
    return std::max(1, *cpus);
}

int idleCpus() {
    double load[1] = {0.0};
    if (getloadavg(load, 1) != 1) return 0;
    const long busy = std::lround(std::max(0.0, load[0]));
    return static_cast<int>(std::max(0L, availableCpus() - std::min<long>(busy, availableCpus())));
}
