"""Speed of the Python module: one run against condotto-run, and a Dask sweep
against one process.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_python.py build/bin

Goals: condotto.run within 5 % of condotto-run for the same case (both
writing the result file and its inputs; medians of interleaved runs); a sweep of 200 default-size cases on a local
cluster of min(4, cores) single-threaded workers at least 0.75 x that many
times the speed of one process running them one after the other, the
cluster's start-up excluded."""

import os
import subprocess
import sys
import tempfile
import time

import condotto


def once(f):
    t = time.perf_counter()
    f()
    return time.perf_counter() - t


def best(f, repeat):
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return min(times)


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
    tool = os.path.join(bin_dir, "condotto-run")
    with tempfile.TemporaryDirectory() as d:
        file = os.path.join(d, "condotto.cnd")
        condotto.run(file=file)
        # Interleaved, so that a change of the machine's load falls on both.
        py_times, cli_times = [], []
        for _ in range(9):
            py_times.append(once(lambda: condotto.run(file=file)))
            cli_times.append(once(lambda: subprocess.run([tool, "--file", file], check=True, capture_output=True)))
        py = sorted(py_times)[len(py_times) // 2]
        cli = sorted(cli_times)[len(cli_times) // 2]
    print(f"run con file: condotto.run {py * 1000:.1f} ms, condotto-run {cli * 1000:.1f} ms, "
          f"rapporto {py / cli:.3f} (obiettivo <= 1.05)")

    # The GIL is released during a run: runs from several Python threads overlap.
    from concurrent.futures import ThreadPoolExecutor
    threads = min(4, os.cpu_count() or 1)
    alone = best(lambda: condotto.run(), 3)
    with ThreadPoolExecutor(threads) as pool:
        together = best(lambda: list(pool.map(lambda _: condotto.run(), range(threads))), 3)
    print(f"{threads} thread Python: {threads} run in {together * 1000:.0f} ms, uno solo {alone * 1000:.0f} ms "
          f"(accelerazione {threads * alone / together:.2f})")

    from distributed import Client, LocalCluster
    workers = min(4, os.cpu_count() or 1)
    cases = [dict(pressure_atm=1.5 + (i % 101) / 100) for i in range(200)]
    one = best(lambda: condotto.sweep(cases[:40], threads=1), 2) / 40
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, silence_logs=40) as cluster, Client(cluster) as client:
        condotto.sweep(cases[:2 * workers], client=client, batch_size=1)  # workers import the module
        t = time.perf_counter()
        rows = condotto.sweep(cases, client=client)
        dask = time.perf_counter() - t
    assert len(rows) == 200 and not any(r["error"] for r in rows)
    speedup = 200 * one / dask
    print(f"dask: 200 casi su {workers} worker in {dask:.2f} s, un processo {one * 1000:.1f} ms a caso; "
          f"accelerazione {speedup:.2f} = {speedup / workers:.2f} x {workers} (obiettivo >= 0.75 x {workers})")


if __name__ == "__main__":
    main()
