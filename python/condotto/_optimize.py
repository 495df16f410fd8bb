"""Goal-seeking and calibration: the inputs that answer a question.

    condotto.optimize(vary={"length_mm": (2000, 8000)}, objective="aspirazione", goal=12, x2_mm=1000)
    condotto.calibrate("rig.csv", fit={"friction": (0.003, 0.012), "shift_ms": (-1, 1)}, gauge=True)
"""

import io
import math
import numbers
from collections.abc import Mapping

from . import _condotto as _core


class OptimizeResult:
    """What a search gives.

    best: the inputs of the best run (the fixed ones and the varied ones,
    by their keys); objective: its objective, in the objective's unit (atm,
    ms, kg; for a calibration the residual RMS in atm); evaluations: every
    evaluation in the order they finished, a pandas DataFrame (a list of
    dicts without pandas) with the columns evaluation, start, each varied
    key, objective, shift_ms, status ("ok", "errore", "interrotto") and
    error; target_reached: for a numeric goal, whether the objective came
    within the tolerance of it (else best is the closest, and a
    RuntimeWarning says so); stopped: ended
    by Ctrl-C. A calibration also has uncertainty: one standard deviation
    of each fitted value (the Gauss-Newton estimate from the residuals at
    the optimum; None when not known), samples: the residuals in the RMS,
    and rms (the same as objective)."""

    def __init__(self, raw, keys, fixed):
        rows = []
        for index, start, values, objective, shift_ms, status, error in raw["evaluations"]:
            row = {"evaluation": index, "start": start}
            row.update(zip(keys, values))
            row.update(objective=objective, shift_ms=shift_ms, status=status, error=error)
            rows.append(row)
        try:
            import pandas as pd
            self.evaluations = pd.DataFrame(rows, columns=["evaluation", "start", *keys, "objective", "shift_ms",
                                                           "status", "error"])
        except ImportError:
            self.evaluations = rows
        self.target_reached = raw["target_reached"]
        self.stopped = raw["stopped"]
        self.best = None
        self.objective = None
        if raw["best"] is not None:
            best = raw["evaluations"][raw["best"]]
            self.best = dict(fixed)
            self.best.update(zip(keys, best[2]))
            self.objective = best[3]
        if "values" in raw:
            self.best = dict(fixed)
            self.best.update((k, v) for k, v in raw["values"].items() if k != "shift_ms")
            self.shift_ms = raw["values"].get("shift_ms")
            self.uncertainty = raw["uncertainty"]
            self.rms = raw["rms"]
            self.samples = raw["samples"]
            self.objective = self.rms

    def __repr__(self):
        return f"OptimizeResult(best={self.best!r}, objective={self.objective!r})"


def _variables(vary):
    """[(key, bounds)] of a dict, for the core to check (anything else goes
    as it is, for the core to refuse with its message)."""
    return list(vary.items()) if isinstance(vary, Mapping) else vary


def _keys(variables):
    """The keys of well-formed variables (the core refuses the others first)."""
    if not isinstance(variables, list):
        return []
    return [str(v[0]) for v in variables if isinstance(v, tuple) and len(v) == 2]


def optimize(vary, objective="picco", goal="min", *, method="bobyqa", evaluations=40, threads=0, starts=4,
             tolerance=None, **fixed_inputs):
    """Varies the inputs of vary within their bounds to minimise (goal="min")
    or maximise ("max") an objective of the run, or to bring it to a value
    (goal=number), with the other inputs as in fixed_inputs (the keys of
    condotto.run). Returns an OptimizeResult.

    vary: {key: (low, high)} or {key: (low, high, start)}, 1 to 6 input keys
    in their units; a bound the run would refuse is refused with the input's
    message, before any run.
    objective: a text as condotto-ottimizza takes it ("picco,sensore=2",
    "valore,x=0,t=20", "aspirazione", "massa", "0.5*picco + 2*massa"), or a
    callable that takes the Result of a run and returns a number (None or
    NaN: no value); with a callable every run records its whole history.
    method: "bobyqa", "cobyla" (local), "direct" (global), "multistart"
    (global, its runs in parallel on threads, 0 every CPU).
    tolerance: for a numeric goal, the distance that counts as reached.
    Ctrl-C ends the search after the runs under way and returns the best so
    far with a RuntimeWarning."""
    variables = _variables(vary)
    keys = _keys(variables)
    if callable(objective):
        from . import run
        from ._condotto import CondottoError

        def evaluate(values):
            try:
                value = objective(run(**fixed_inputs, **dict(zip(keys, values))))
            except CondottoError:
                return None
            if value is None:
                return None
            if not isinstance(value, numbers.Real) or math.isnan(float(value)):
                return None
            return float(value)

        raw = _core.optimize_callable(fixed_inputs, variables, "vary", evaluate, goal, method, int(evaluations), threads,
                                      int(starts), tolerance)
    else:
        raw = _core.optimize(fixed_inputs, variables, "vary", str(objective), goal, method, int(evaluations), threads,
                             int(starts), tolerance)
    return OptimizeResult(raw, keys, fixed_inputs)


def calibrate(measured, fit, gauge=False, reference_kpa=101.325, *, method="bobyqa", evaluations=60, threads=0,
              starts=4, **fixed_inputs):
    """Fits the inputs of fit (friction, cd_in, cd_out,
    plenum_temperature_k, ...) and, with "shift_ms" among them, the delay of
    the measurements, so that the run's sensors match the measured traces
    with the smallest RMS difference. Returns an OptimizeResult with best
    (the calibrated inputs), shift_ms, uncertainty (one standard deviation
    of each fitted value), rms [atm] and samples.

    measured: a CSV path or a pandas DataFrame with a time column first and
    one or more pressure columns, units in the header as the comparison
    reads them ("t [ms]", "p1 [kPa]"); each column is matched with the
    sensor its name points to (p1, "sensore 2"), else sensor 1.
    gauge=True: the pressures are relative to reference_kpa, which is added.
    fit: {key: (low, high)} or {key: (low, high, start)}."""
    if hasattr(measured, "to_csv"):
        buffer = io.StringIO()
        measured.to_csv(buffer, index=False)
        text = buffer.getvalue()
    else:
        with open(measured, "rb") as f:
            text = f.read()
    variables = _variables(fit)
    keys = [k for k in _keys(variables) if k != "shift_ms"]
    raw = _core.calibrate(fixed_inputs, text, "fit", bool(gauge), float(reference_kpa), variables, method, int(evaluations),
                          threads, int(starts))
    return OptimizeResult(raw, keys, fixed_inputs)
