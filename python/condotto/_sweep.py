"""Many runs: on this machine's cores, or across the workers of a Dask cluster."""

import math
import numbers
from collections.abc import Mapping

from . import _condotto as _core


def _missing(v):
    """A DataFrame's empty cell: None or NaN."""
    return v is None or (isinstance(v, float) and math.isnan(v))


def _case_list(cases):
    """A list of dicts from a list of dicts or a pandas DataFrame. A
    DataFrame's empty cells (NaN, None: a column that some rows leave out)
    take the default, as a key left out of a dict does. Numbers become
    floats; anything else (a string, a single dict, a case that is no dict,
    a bool) goes as it is, for the core to refuse with its message."""
    frame = hasattr(cases, "to_dict") and hasattr(cases, "columns")
    if frame:
        cases = cases.to_dict("records")
    if not isinstance(cases, (list, tuple)):
        return cases
    out = []
    for c in cases:
        if not isinstance(c, Mapping):
            out.append(c)
            continue
        d = {}
        for k, v in c.items():
            if frame and _missing(v):
                continue
            if isinstance(v, numbers.Real) and not isinstance(v, bool) and type(v).__name__ != "bool_":
                v = float(v)
            d[k] = v
        out.append(d)
    return out


def _rows(pairs, arrays):
    from .result import Result
    if not arrays:
        return [summary for summary, _ in pairs]
    return [Result(history, summary) if history is not None else summary for summary, history in pairs]


def run_batch(batch, index=0, arrays=False, on_start=None):
    """One batch of cases on a Dask worker, one after the other on the task's
    thread (the worker's threads run batches side by side; the GIL is
    released during each run). on_start(index), when given, runs first."""
    if on_start is not None:
        on_start(index)
    return _core.sweep(batch, 1, arrays)


def sweep(cases, client=None, arrays=False, threads=0, batch_size=None, on_batch_start=None):
    """Runs the cases and returns their summaries (dicts) in case order; with
    arrays=True a Result for each case that ran (the summary dict for one
    that failed). A failed case keeps its row: its "error" is not empty.

    cases: a list of dicts (input-set keys; those left out take the default
    inputs) or a pandas DataFrame with those columns.
    client: None, this machine's CPUs (threads of them, 0 for every CPU
    this process may use: its affinity mask and cgroup quota); or a
    dask.distributed.Client: the cases go in batches of batch_size (by
    default about four batches per worker thread) to the cluster, and a
    worker lost in the middle has its batches run again elsewhere by Dask.
    on_batch_start(index): called on the worker before each batch runs.
    The same inputs give bit-identical summaries wherever they run.

    Ctrl-C on this machine's CPUs: no further case starts, the running ones
    end, and the rows of the cases done (the first ones) are returned with a
    RuntimeWarning saying that the sweep was interrupted."""
    cases = _case_list(cases)
    if client is None:
        return _rows(_core.sweep(cases, threads, arrays), arrays)
    _core.check_cases(cases, threads)
    if not cases:
        return []
    if batch_size is None:
        slots = max(1, sum(client.nthreads().values()))
        batch_size = max(1, math.ceil(len(cases) / (4 * slots)))
    batches = [cases[i:i + batch_size] for i in range(0, len(cases), batch_size)]
    futures = client.map(run_batch, batches, list(range(len(batches))), arrays=arrays, on_start=on_batch_start,
                         pure=False)
    pairs = []
    for part in client.gather(futures):
        pairs.extend(part)
    return _rows(pairs, arrays)
