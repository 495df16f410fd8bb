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
    """The summaries, or with arrays a Result for every case (a failed one
    with status -1, its message and the steps it completed)."""
    from .result import Result
    if not arrays:
        return [summary for summary, _ in pairs]
    return [Result(history, summary) for summary, history in pairs]


def _progress_of(progress):
    """progress as a callable (done, total, failed), or None."""
    if progress is None or progress is False:
        return None
    if progress is True:
        from ._progress import ProgressBar
        return ProgressBar()
    if not callable(progress):
        raise TypeError(f"progress: {progress!r} is neither True, False, None nor a callable (done, total, failed)")
    return progress


def run_batch(batch, index=0, arrays=False, on_start=None):
    """One batch of cases on a Dask worker, one after the other on the task's
    thread (the worker's threads run batches side by side; the GIL is
    released during each run). on_start(index), when given, runs first."""
    if on_start is not None:
        on_start(index)
    return _core.sweep(batch, 1, arrays)


def sweep(cases, *, client=None, arrays=False, threads=0, batch_size=None, on_batch_start=None, progress=None):
    """Runs many cases and returns one row per case, in case order.

    Parameters
    ----------
    cases : list of dict or pandas.DataFrame
        Each case's inputs by input key, as `condotto.run` takes them; a key
        left out, or a DataFrame's empty cell, takes the default input.
    client : dask.distributed.Client, optional
        None: this machine's CPUs. A client: the cases go in batches to the
        cluster's workers (which need condotto on their path); Dask runs the
        batches of a lost worker again elsewhere.
    arrays : bool
        False: a summary dict per case. True: a `Result` per case, also for
        a failed one (its ``status`` -1, its ``message`` the error, the
        steps it completed; none for a case refused before it started).
    threads : int
        Threads on this machine, 0 for one per CPU this process may use
        (its affinity mask and cgroup quota).
    batch_size : int, optional
        Cases per batch on a cluster (default: about four batches per
        worker thread).
    on_batch_start : callable, optional
        on_batch_start(index), called on the worker before each batch.
    progress : bool or callable, optional
        True: a progress bar on standard error when it is a terminal, or in
        the notebook under Jupyter. A callable: progress(done, total,
        failed) with the cases finished so far, called from the calling
        thread as cases end (at most ten times a second) and once at the
        end; an exception it raises stops the sweep after the running cases
        and is raised again.

    Returns
    -------
    list of dict, or list of Result with arrays=True
        A failed case keeps its row: its ``"error"`` is not empty. A value a
        case does not have (the peaks of a refused case, an arrival that
        never came) is None.

    Raises
    ------
    InputError
        A case or a value of threads refused, naming ``cases[i]`` and the key.

    Notes
    -----
    The same inputs give bit-identical summaries wherever they run. Ctrl-C
    on this machine's CPUs: no further case starts, the running ones end,
    and the rows of the cases done (the first ones) are returned with a
    RuntimeWarning saying that the sweep was interrupted.
    """
    cases = _case_list(cases)
    progress = _progress_of(progress)
    if client is None:
        return _rows(_core.sweep(cases, threads, arrays, progress), arrays)
    _core.check_cases(cases, threads)
    if not cases:
        if progress is not None:
            progress(0, 0, 0)
        return []
    if batch_size is None:
        slots = max(1, sum(client.nthreads().values()))
        batch_size = max(1, math.ceil(len(cases) / (4 * slots)))
    batches = [cases[i:i + batch_size] for i in range(0, len(cases), batch_size)]
    futures = client.map(run_batch, batches, list(range(len(batches))), arrays=arrays, on_start=on_batch_start,
                         pure=False)
    if progress is not None:
        from distributed import as_completed
        sizes = {f.key: len(b) for f, b in zip(futures, batches)}
        done = failed = 0
        progress(0, len(cases), 0)
        for future in as_completed(futures):
            part = future.result()
            done += sizes[future.key]
            failed += sum(1 for summary, _ in part if summary["error"])
            progress(done, len(cases), failed)
    pairs = []
    for part in client.gather(futures):
        pairs.extend(part)
    return _rows(pairs, arrays)
