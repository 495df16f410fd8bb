"""Runs that save their files: condotto.run(file=...) against condotto-run,
and sweeps with --salva at -j 1 and -j N, for one build or two side by side.

    /usr/bin/python3 bench/bench_saving.py BUILD [BASE_BUILD] [--rounds R] [--cases K] [--jobs N]

BUILD and BASE_BUILD are build folders (their bin/ and python/); with a base
build, the rounds alternate between the two and each figure is also given as
a ratio against it. Every figure is the median of the rounds (the machine may
be shared: medians of interleaved rounds, not minima of runs in a row).

Goals: condotto.run(file=...) <= 1.05 x condotto-run (both writing the default
run's result file and its inputs); sweep cases/s at -j N with --salva >=
0.9 N x the cases/s of one single-threaded run (-j 1 pinned to one CPU, so
that no writer thread helps it), N = the CPUs of the process by default."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

PY_TIMER = """
import sys, time
sys.path.insert(0, sys.argv[1])
import condotto
file, runs = sys.argv[2], int(sys.argv[3])
condotto.run(file=file)
times = []
for _ in range(runs):
    t = time.perf_counter()
    condotto.run(file=file)
    times.append(time.perf_counter() - t)
times.sort()
print(times[len(times) // 2])
"""


def median_of(f, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return statistics.median(times)


def measure(build, work, cases, jobs):
    """One round of one build: seconds of condotto-run and condotto.run, and cases/s of the two sweeps."""
    bin_dir = os.path.join(build, "bin")
    file = os.path.join(work, "condotto.cnd")
    cli = median_of(lambda: subprocess.run([os.path.join(bin_dir, "condotto-run"), "--file", file],
                                           check=True, capture_output=True), 5)
    py = float(subprocess.run([sys.executable, "-c", PY_TIMER, os.path.join(build, "python"), file, "5"],
                              check=True, capture_output=True, text=True).stdout)

    def sweep(j, n, cpu=None):
        # n cases: pressures from 1.5 atm in steps of 0.01 atm, every one a full default run.
        last = 1.5 + (n - 1) / 100
        out = os.path.join(work, f"casi-{j}")
        pin = ["taskset", "-c", str(cpu)] if cpu is not None else []
        t = time.perf_counter()
        subprocess.run(pin + [os.path.join(bin_dir, "condotto-sweep"), "--pressione", f"1.5:{last:.2f}:0.01", "-j",
                              str(j), "--salva", out, "--sovrascrivi", "--riepilogo",
                              os.path.join(work, "riepilogo.csv")], check=True, capture_output=True)
        return n / (time.perf_counter() - t)

    # One single-threaded run: -j 1 on one CPU (no CPU for a writer thread).
    cpus = sorted(os.sched_getaffinity(0))
    return {"condotto-run [ms]": cli * 1000, "condotto.run(file) [ms]": py * 1000,
            "sweep -j 1, 1 CPU [casi/s]": sweep(1, cases, cpus[len(cpus) // 2]),
            "sweep -j 1 --salva [casi/s]": sweep(1, cases),
            f"sweep -j {jobs} --salva [casi/s]": sweep(jobs, cases * jobs)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("base", nargs="?")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cases", type=int, default=20, help="cases a thread in each sweep")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    builds = [args.build] + ([args.base] if args.base else [])
    rounds = {b: [] for b in builds}
    with tempfile.TemporaryDirectory(dir=".") as work:
        for r in range(args.rounds):
            for b in (builds if r % 2 == 0 else builds[::-1]):
                rounds[b].append(measure(b, work, args.cases, args.jobs))
    medians = {b: {k: statistics.median(m[k] for m in rounds[b]) for k in rounds[b][0]} for b in builds}
    for b in builds:
        m = medians[b]
        keys = list(m)
        print(f"{b}:")
        for k in keys:
            line = f"  {k:32s} {m[k]:9.2f}"
            if b != builds[0]:
                line += f"   (nuovo / questo: {medians[builds[0]][k] / m[k]:.3f})"
            print(line)
        print(f"  condotto.run(file) / condotto-run   {m[keys[1]] / m[keys[0]]:.3f} (obiettivo <= 1.05)")
        print(f"  sweep -j {args.jobs} / ({args.jobs} x -j 1 su 1 CPU)  {m[keys[4]] / (args.jobs * m[keys[2]]):.3f} "
              f"(obiettivo >= 0.9)")


if __name__ == "__main__":
    main()
