"""condotto: a pressure pulse from a plenum along a duct, one-dimensional
unsteady gas dynamics computed by wave superposition at the mesh ends.

Examples
--------
>>> import condotto
>>> r = condotto.run(length_mm=3000, pressure_atm=2.5, gas="air")
>>> r.time, r.sensors, r.fields["p"], r.summary       # numpy arrays [s], [atm]; a dict
>>> ds = r.to_xarray()                                # dims time [s] and x [m]
>>> condotto.read("condotto.cnd")                     # a result file: the same type
>>> condotto.sweep([{"length_mm": 1000}, {"length_mm": 2000}], progress=True)
>>> condotto.sweep(cases, client=dask.distributed.Client(...))

Inputs are keywords named by the keys of the input sets, in the units of
their names: gas (``"air"`` or ``"exhaust"``, also ``"aria"``,
``"scarico"``), volume_l, length_mm, diameter_mm, pressure_atm, x1_mm,
x2_mm, and the model's: steps, dt_us, mesh_mm, friction, ... (every key of
`input_keys`; `input_table` gives each one's caption, unit, default and
option). The valve is a dict as in the input sets,
``valve={"open_ms": 1, "hold_ms": 2, "close_ms": 1, "peak_area_mm2": 300}``,
``valve={"lift": [(t_ms, fraction), ...]}`` or
``valve={"lift_file": "lift.csv"}``; its scalars also by their dotted keys
(``condotto.run(**{"valve.open_ms": 1})``). The duct's shape is
``shape=[(x_mm, d_mm), ...]``.

Results are in one unit per kind: time in s, positions and lengths in m,
pressures as ratios to 101325 Pa (``atm``), temperatures in K; each
quantity's unit is in `Result.quantities` and in the ``units`` attributes
of `Result.to_xarray`. Messages are in English under an English locale
(``LC_ALL``, ``LC_MESSAGES``, ``LANG``), in Italian otherwise, as in the
command-line tools.
"""

import os

from ._errors import CondottoError, InputError, IoError, RunError, UnknownInputError, io_error
from . import _condotto as _core
from ._condotto import __version__
from .result import Fields, NotHeldError, Result
from ._sweep import sweep
from ._optimize import OptimizeResult, calibrate, optimize

__all__ = ["run", "read", "sweep", "optimize", "calibrate", "OptimizeResult", "Result", "Fields", "NotHeldError", "CondottoError", "InputError",
           "UnknownInputError", "IoError", "RunError", "input_keys", "input_table", "__version__"]

#: The scalar input keys, in the order of the input table.
input_keys = list(_core.input_keys)


def input_table():
    """The scalar inputs and how to give them.

    Returns
    -------
    dict
        key -> (caption, unit, default in the key's unit or None where the
        model chooses it, condotto-run's option or None), in `input_keys`'
        order; the caption in the locale's language.
    """
    return _core.input_table()


def run(*, file=None, **inputs):
    """One run of the inputs given; every other input takes its default.

    Parameters
    ----------
    file : str or os.PathLike, optional
        Also write the result file (condotto.cnd's format) under this name,
        with the input set beside it (r.json for r.cnd); None writes none.
    **inputs
        Any key of `input_keys` (a number in the key's unit), ``gas``,
        ``shape`` and ``valve`` (see the module's help). Keywords only.

    Returns
    -------
    Result
        The arrays of the whole run and its summary; ``status`` 0.

    Raises
    ------
    InputError
        An input refused before the run starts (a ValueError); its ``key``
        names it. `UnknownInputError` (also a TypeError) for a keyword that
        is no input.
    RunError
        The computation failed (a floating-point fault, an index out of
        range): ``error.result`` holds the steps completed before it, with
        ``status`` -1, ``message`` and ``step``.
    IoError
        The result file could not be written (an OSError; ``filename``).
    """
    path = None if file is None else os.fspath(file)
    try:
        summary, history = _core.run(inputs, path)
    except IoError as e:
        e.filename = path
        raise
    result = Result(history, summary)
    if result.status < 0:
        raise RunError(result.message, result, result.step)
    return result


def read(path, duct=None):
    """The result of a result file.

    Parameters
    ----------
    path : str or os.PathLike
        A result file. Its inputs come from the input set written beside it
        (r.json for r.cnd) when that set's duct length is the file's;
        without one only ``length_mm`` is known, the other inputs are None.
    duct : str, optional
        The name of a duct of a system's results: its group ``ducts/NAME``
        of a system's ``.nc``, or its file ``<stem>.NAME.cnd`` beside a
        system's first ``.cnd``. None: the file itself (a system's first
        duct).

    Returns
    -------
    Result
        The same type as `run` gives, with the quantities the file holds:
        a ``.cnd`` holds the traces, ``pL``, ``pR`` and ``wave_travel``
        (see `Result.has`); ``summary`` None.

    Raises
    ------
    IoError
        The file cannot be read or is no result file (an OSError with
        ``filename``; also a FileNotFoundError with ``errno.ENOENT`` for a
        missing file, an IsADirectoryError for a folder, a PermissionError
        for one this process may not read).
    InputError
        ``duct`` names no duct of the results (the message names those
        there are).
    """
    path = os.fspath(path)
    try:
        out = _core.read(path, duct or "")
    except IoError as e:
        raise io_error(str(e), path) from None
    summary, history = out if isinstance(out, tuple) else (None, out)
    return Result(history, summary, source=path)
