"""condotto: la propagazione di un'onda di pressione da un plenum lungo un condotto.

    import condotto
    r = condotto.run(length_mm=3000, pressure_atm=2.5)
    r.time, r.sensors, r.fields["p"], r.summary
    condotto.read("condotto.cnd")
    condotto.sweep([{"length_mm": 1000}, {"length_mm": 2000}])          # i core di questa macchina
    condotto.sweep(cases, client=dask.distributed.Client(...))            # i worker di un cluster Dask

The inputs are the keys of the input sets, in the units of their names:
gas ("aria" or "scarico"), volume_l, length_mm, diameter_mm, pressure_atm,
x1_mm, x2_mm. Pressures are ratios to 101325 Pa, times in seconds, positions
in millimetres.
"""

from ._condotto import CondottoError, InputError, IoError, input_keys
from . import _condotto as _core
from .result import Result
from ._sweep import sweep

__all__ = ["run", "read", "sweep", "Result", "CondottoError", "InputError", "IoError", "input_keys"]


def run(gas="aria", volume_l=0.912, length_mm=5000, diameter_mm=25, pressure_atm=2, x1_mm=100, x2_mm=3000,
        file=None):
    """One run: a Result with the arrays of the whole run and its summary.

    file: also write the result file under this name (None: no file).
    Errors of the inputs or of the computation raise InputError, IoError or
    CondottoError with the Italian message."""
    inputs = {"gas": gas, "volume_l": volume_l, "length_mm": length_mm, "diameter_mm": diameter_mm,
              "pressure_atm": pressure_atm, "x1_mm": x1_mm, "x2_mm": x2_mm}
    summary, history = _core.run(inputs, "" if file is None else str(file))
    return Result(history, summary)


def read(path):
    """The Result of a result file: the arrays it holds (no summary). Its
    inputs come from the input set written beside it (r.json for r.cnd);
    without one only length_mm is known, the others are None."""
    return Result(_core.read(str(path)), None)
