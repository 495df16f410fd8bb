"""condotto: la propagazione di un'onda di pressione da un plenum lungo un condotto.

    import condotto
    r = condotto.run(length_mm=3000, pressure_atm=2.5)
    r.time, r.sensors, r.fields["p"], r.summary
    condotto.read("condotto.cnd")
    condotto.sweep([{"length_mm": 1000}, {"length_mm": 2000}])          # i core di questa macchina
    condotto.sweep(cases, client=dask.distributed.Client(...))            # i worker di un cluster Dask

The inputs are the keys of the input sets, in the units of their names:
gas ("aria" or "scarico"), volume_l, length_mm, diameter_mm, pressure_atm,
x1_mm, x2_mm, and the model's: steps, dt_us, mesh_mm, friction, ... (every
key of input_keys; input_table() gives each one's caption, unit, default and
option). The valve is a dict as in the input sets,
valve={"open_ms": 1, "hold_ms": 2, "close_ms": 1, "peak_area_mm2": 300} or
valve={"lift": [(t_ms, fraction), ...]} or valve={"lift_file": "lift.csv"};
its scalars also by their dotted keys ("valve.open_ms", as the sweep table's
columns and the summaries name them: condotto.run(**{"valve.open_ms": 1})).
The duct's shape is shape=[(x_mm, d_mm), ...]. Pressures are ratios to
101325 Pa, times in seconds, positions in millimetres.
"""

from ._condotto import CondottoError, InputError, IoError, input_keys, input_table
from . import _condotto as _core
from .result import Result
from ._sweep import sweep
from ._optimize import OptimizeResult, calibrate, optimize

__all__ = ["run", "read", "sweep", "optimize", "calibrate", "OptimizeResult", "Result", "CondottoError", "InputError", "IoError", "input_keys", "input_table"]


def run(*, file=None, **inputs):
    """One run: a Result with the arrays of the whole run and its summary.

    inputs: any key of input_keys (a number in the key's unit), gas, shape
    and valve (see the module's help); a key left out takes its default.
    file: also write the result file under this name (None: no file).
    Errors of the inputs or of the computation raise InputError, IoError or
    CondottoError with the Italian message, naming the key."""
    summary, history = _core.run(inputs, None if file is None else str(file))
    return Result(history, summary)


def read(path):
    """The Result of a result file: the arrays it holds (no summary). Its
    inputs come from the input set written beside it (r.json for r.cnd);
    without one only length_mm is known, the others are None."""
    return Result(_core.read(str(path)), None)
