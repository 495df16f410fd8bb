"""Goal-seeking and calibration: the inputs that answer a designer's question.

    condotto.optimize({"length_mm": (2000, 8000)}, objective="aspirazione", goal=12, x2_mm=1000)
    condotto.calibrate("rig.csv", fit={"friction": (0.003, 0.012), "shift_ms": (-1, 1)}, gauge=True)
"""

import io
import math
import numbers
import os
from collections.abc import Mapping

from . import _condotto as _core
from ._errors import CondottoError


class OptimizeResult:
    """What a search or a calibration gives.

    Attributes
    ----------
    best : dict or None
        The inputs of the best run: the fixed ones and the varied (or
        fitted) ones, by their keys, in the keys' units; None when no
        evaluation gave a value.
    objective : float or None
        The best run's objective in its unit (`unit`); for a calibration
        the residual RMS [atm].
    unit : str
        The objective's unit: ``"atm"``, ``"ms"``, ``"kg"``, or ``""`` for a
        weighted sum (the units of condotto-ottimizza and of the sweep's
        ``objectiveN_<unit>`` columns).
    evaluations : pandas.DataFrame
        Every evaluation in the order they finished: evaluation, start (the
        multistart's search, 0 for its first sample and the other methods),
        each varied key, objective, shift_ms (the fitted delay of measured
        traces), status (``"ok"``, ``"errore"``, ``"interrotto"``) and
        error. A list of dicts where pandas is missing.
    target_reached : bool
        For a numeric goal: the objective came within the tolerance of it;
        otherwise `best` is the closest run (and a RuntimeWarning said so).
    stopped : bool
        The search ended on Ctrl-C; `best` is the best so far.
    shift_ms : float or None
        Calibration: the fitted delay of the measurements against the run
        [ms] (measured time t is the run's t - shift); None otherwise.
    uncertainty : dict
        Calibration: one standard deviation of each fitted value by key
        (``"shift_ms"`` too), the Gauss-Newton estimate from the residuals
        at the optimum; None where it is not known. Empty otherwise.
    rms : float or None
        Calibration: the residual RMS after the shift [atm].
    samples : int
        Calibration: the residuals in the RMS.
    """

    best = None
    objective = None
    unit = ""
    evaluations = None
    target_reached = False
    stopped = False
    shift_ms = None
    uncertainty = {}
    rms = None
    samples = 0

    def __init__(self, raw, keys, fixed, unit):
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
        self.unit = unit
        self.target_reached = raw["target_reached"]
        self.stopped = raw["stopped"]
        self.uncertainty = {}
        if raw["best"] is not None:
            best = raw["evaluations"][raw["best"]]
            self.best = dict(fixed)
            self.best.update(zip(keys, best[2]))
            self.objective = best[3]
        if "values" in raw:
            self.best = dict(fixed)
            self.best.update((k, v) for k, v in raw["values"].items() if k != "shift_ms")
            self.shift_ms = raw["values"].get("shift_ms")
            self.uncertainty = dict(raw["uncertainty"])
            self.rms = raw["rms"]
            self.samples = raw["samples"]
            self.objective = self.rms

    def __repr__(self):
        return f"OptimizeResult(best={self.best!r}, objective={self.objective!r} {self.unit})"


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
    """The inputs within bounds that minimise, maximise or reach an objective.

    Parameters
    ----------
    vary : dict
        ``{key: (low, high)}`` or ``{key: (low, high, start)}``: 1 to 6 input
        keys (`input_keys`) in their units. A bound the run would refuse is
        refused with the input's own message before any run.
    objective : str or callable
        A text as condotto-ottimizza takes it: ``"picco,sensore=2"`` (peak
        [atm]), ``"minimo"``, ``"valore,x=0,t=20"`` (the pressure at x mm
        and t ms), ``"arrivo"`` (first front [ms]), ``"aspirazione"`` (the
        reflected suction [ms]), ``"massa"`` (through the valve [kg]), with
        ``da=``/``a=`` windows in ms, and weighted sums
        ``"0.5*picco + 2*massa"``. Or a callable that takes the `Result`
        of a run and returns a number (None or NaN: no value); a run that
        fails has no value.
    goal : {"min", "max"} or float
        Minimise, maximise, or bring the objective to this value (in its
        unit: atm, ms, kg).
    method : {"bobyqa", "cobyla", "direct", "multistart"}
        Local (BOBYQA, COBYLA) from the start, or global (DIRECT-L; a
        multistart: a first sample of the box, then BOBYQA from its best
        points, its runs in parallel).
    evaluations : int
        Runs at most.
    threads : int
        The multistart's runs at once; 0 one per CPU this process may use.
    starts : int
        The multistart's local searches.
    tolerance : float, optional
        For a numeric goal, the distance that counts as reached (default
        0.1 % of the goal, and for a time at least half a time step).
    **fixed_inputs
        The other inputs, as `run` takes them.

    Returns
    -------
    OptimizeResult
        The best inputs, their objective and every evaluation.

    Raises
    ------
    InputError
        A variable that is no input key, bounds reversed or outside the
        input's range, an unknown objective, method or goal.

    Notes
    -----
    Ctrl-C ends the search after the runs under way and returns the best
    so far with a RuntimeWarning.
    """
    variables = _variables(vary)
    keys = _keys(variables)
    if callable(objective):
        from . import run

        def evaluate(values):
            try:
                value = objective(run(**fixed_inputs, **dict(zip(keys, values))))
            except CondottoError:
                return None
            if value is None or not isinstance(value, numbers.Real) or math.isnan(float(value)):
                return None
            return float(value)

        raw = _core.optimize_callable(fixed_inputs, variables, "vary", evaluate, goal, method, int(evaluations),
                                      threads, int(starts), tolerance)
        unit = ""
    else:
        raw = _core.optimize(fixed_inputs, variables, "vary", str(objective), goal, method, int(evaluations), threads,
                             int(starts), tolerance)
        unit = raw["unit"]
    return OptimizeResult(raw, keys, fixed_inputs, unit)


def calibrate(measured, fit, gauge=False, reference_kpa=101.325, *, method="bobyqa", evaluations=60, threads=0,
              starts=4, **fixed_inputs):
    """The model inputs that make the run's sensors match measured traces.

    Parameters
    ----------
    measured : str, os.PathLike or pandas.DataFrame
        A CSV file or a DataFrame: the time first, then one or more pressure
        columns, units in the header as the comparison reads them
        (``"t [ms]"``, ``"p1 [kPa]"``). Each column meets the sensor its
        name points to (p1, "sensore 2"), else sensor 1.
    fit : dict
        ``{key: (low, high)}`` or ``{key: (low, high, start)}``: the inputs
        to fit (``friction``, ``cd_in``, ``cd_out``,
        ``plenum_temperature_k``, ...) and ``"shift_ms"``, the delay of the
        measurements, fitted on each run's traces without a rerun.
    gauge : bool
        The pressures are relative to `reference_kpa`, which is added.
    reference_kpa : float
        The absolute reference of gauge pressures [kPa].
    method, evaluations, threads, starts
        As `optimize`.
    **fixed_inputs
        The other inputs, as `run` takes them.

    Returns
    -------
    OptimizeResult
        ``best`` the calibrated inputs, ``shift_ms``, ``uncertainty`` (one
        standard deviation of each fitted value), ``rms`` [atm] and
        ``samples``; every evaluation with its RMS.

    Raises
    ------
    InputError
        A fit of no input, bounds as `optimize` refuses them, a trace that
        cannot overlap the run for any shift allowed, a measured file the
        comparison would refuse.
    """
    if hasattr(measured, "to_csv"):
        buffer = io.StringIO()
        measured.to_csv(buffer, index=False)
        text = buffer.getvalue()
    else:
        with open(os.fspath(measured), "rb") as f:
            text = f.read()
    variables = _variables(fit)
    keys = [k for k in _keys(variables) if k != "shift_ms"]
    raw = _core.calibrate(fixed_inputs, text, "fit", bool(gauge), float(reference_kpa), variables, method,
                          int(evaluations), threads, int(starts))
    return OptimizeResult(raw, keys, fixed_inputs, "atm")
