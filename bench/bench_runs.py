"""Whole runs of condotto-run against a base build, side by side: the default
run (166 meshes) and a run of 600 meshes, on one CPU and on three, each also
as a ratio to the scalar kernel of the same build (CONDOTTO_KERNEL=scalar,
the mesh-by-mesh step).

    /usr/bin/python3 bench/bench_runs.py BUILD BASE_BUILD [--rounds R] [--cpus 3,4,5]

A build that also writes the full .nc by default is compared with a base
that wrote only the text file through --new-args "--formato cnd".

BUILD and BASE_BUILD are build folders (their bin/condotto-run). Each round
runs every case of both builds once, in turn, pinned with taskset (one CPU:
the first of --cpus; several: all of them); each figure is the median over
the rounds of the round's ratio, with the range of those ratios (the
machine may be shared: ratios of interleaved runs, not minima in a row)."""

import argparse
import os
import statistics
import subprocess
import tempfile
import time


def timed(cmd, env, cwd):
    t = time.perf_counter()
    subprocess.run(cmd, env=env, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("base")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--cpus", default="3,4,5")
    parser.add_argument("--lengths", default="5000,18000", help="duct lengths [mm]")
    parser.add_argument("--new-args", default="",
                        help="further arguments of BUILD's runs only, e.g. \"--formato cnd\" against a base "
                             "build that writes no .nc")
    args = parser.parse_args()
    cpus = args.cpus.split(",")
    placements = {"one CPU": cpus[0], f"{len(cpus)} CPUs": ",".join(cpus)}
    lengths = args.lengths.split(",")
    runs = {"new": os.path.abspath(os.path.join(args.build, "bin", "condotto-run")),
            "base": os.path.abspath(os.path.join(args.base, "bin", "condotto-run"))}
    work = tempfile.mkdtemp()
    times = {}
    for _ in range(args.rounds):
        for place, cpu in placements.items():
            for length in lengths:
                for name, kernel in (("base", None), ("new", None), ("new", "scalar")):
                    env = dict(os.environ)
                    if kernel:
                        env["CONDOTTO_KERNEL"] = kernel
                    cmd = ["taskset", "-c", cpu, runs[name], "--lunghezza", length, "--file", "r.cnd"]
                    if name == "new":
                        cmd += args.new_args.split()
                    key = (place, length, name, kernel)
                    times.setdefault(key, []).append(timed(cmd, env, work))
    for place in placements:
        for length in lengths:
            base = times[(place, length, "base", None)]
            new = times[(place, length, "new", None)]
            scalar = times[(place, length, "new", "scalar")]
            to_base = sorted(n / b for n, b in zip(new, base))
            to_scalar = sorted(n / s for n, s in zip(new, scalar))
            print(f"{length} mm, {place}: new {statistics.median(new) * 1e3:.1f} ms, base "
                  f"{statistics.median(base) * 1e3:.1f} ms; new/base {statistics.median(to_base):.3f} "
                  f"({to_base[0]:.3f}-{to_base[-1]:.3f}), new/scalar {statistics.median(to_scalar):.3f} "
                  f"({to_scalar[0]:.3f}-{to_scalar[-1]:.3f})")


if __name__ == "__main__":
    main()
