"""The result of one run, or of one result file, as numpy arrays.

One unit per kind across every array of a result: time in s, positions
and lengths in m, pressures as ratios to 101325 Pa (unit ``atm``),
temperatures in K, velocities in m/s, densities in kg/m3; Mach number and
purity are pure numbers (unit ``1``). The `units` of each quantity are the
UDUNITS spellings that CF files and xarray use.
"""

import json
import math
import os
import tempfile
import warnings
from collections.abc import Mapping

import numpy as np

#: Every field quantity of a result: key -> (long name, units, the core's
#: key, factor from the core's unit to the units here).
_QUANTITIES = {
    "pL": ("pressure at the left end of the mesh (ratio to 101325 Pa)", "atm", "pL", None),
    "pR": ("pressure at the right end of the mesh (ratio to 101325 Pa)", "atm", "pR", None),
    "p": ("mean pressure of the mesh (ratio to 101325 Pa)", "atm", "p", None),
    "T": ("gas temperature", "K", "T", None),
    "u": ("particle velocity, positive toward the open end", "m s-1", "u", None),
    "Ma": ("Mach number", "1", "Ma", None),
    "purity": ("purity (air mass fraction)", "1", "x", None),
    "rho": ("mean density", "kg m-3", "rho", None),
    "wave_travel": ("distance travelled by the faster characteristic in one step", "m", "wave", 1e-3),
}

#: Keys kept for existing code, each with its replacement and the unit it
#: still gives: "x" is the mesh centres' coordinate now.
_DEPRECATED_KEYS = {
    "x": ("purity", "fields['x'] is deprecated: use fields['purity'] (x is the coordinate of the mesh centres)"),
    "wave": ("wave_travel", "fields['wave'] [mm] is deprecated: use fields['wave_travel'] [m]"),
}

#: The traces, one value per step: attribute -> (long name, units).
_TRACES = {
    "plenum_pressure": ("plenum pressure (ratio to 101325 Pa)", "atm"),
    "plenum_temperature": ("plenum temperature", "K"),
    "sensor1": ("pressure at sensor 1 (ratio to 101325 Pa)", "atm"),
    "sensor2": ("pressure at sensor 2 (ratio to 101325 Pa)", "atm"),
}


def _umask():
    """The process's umask, read where setting it is not needed (setting
    it, even for a moment, would change the files other threads create)."""
    try:
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("Umask:"):
                    return int(line.split()[1], 8)
    except OSError:
        pass
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


class NotHeldError(KeyError):
    """A quantity that the result does not hold: a result file condotto.cnd
    holds only the end pressures and the wave travel of each mesh."""

    def __str__(self):
        return self.args[0] if self.args else ""


class Fields(Mapping):
    """The field quantities of a result, key -> array (steps x meshes,
    float32), only those the source holds (`Result.has` tells).

    Keys: ``pL``, ``pR``, ``p`` [atm], ``T`` [K], ``u`` [m s-1], ``Ma`` [1],
    ``purity`` [1], ``rho`` [kg m-3], ``wave_travel`` [m]. The former keys
    ``"x"`` (the purity) and ``"wave"`` (the wave travel in mm) still give
    their arrays, with a DeprecationWarning; they are not listed.
    """

    def __init__(self, core_fields, source):
        self._core = core_fields
        self._source = source
        self._converted = {}
        self._keys = [k for k, (_, _, core, _) in _QUANTITIES.items() if core in core_fields]

    def __getitem__(self, key):
        if key in _DEPRECATED_KEYS:
            new, message = _DEPRECATED_KEYS[key]
            warnings.warn(message, DeprecationWarning, stacklevel=2)
            core = _QUANTITIES[new][2]
            if core not in self._core:
                raise self._not_held(new)
            return self._core[core]
        if key not in _QUANTITIES:
            raise KeyError(key)
        _, _, core, factor = _QUANTITIES[key]
        if core not in self._core:
            raise self._not_held(key)
        if factor is None:
            return self._core[core]
        if key not in self._converted:
            self._converted[key] = (self._core[core] * np.float32(factor)).astype(np.float32)
        return self._converted[key]

    def _not_held(self, key):
        return NotHeldError(f"{key} ({_QUANTITIES[key][0]}) is not held by {self._source}: it holds "
                            f"{', '.join(self._keys) or 'no field'}; Result.has({key!r}) tells")

    def __iter__(self):
        return iter(self._keys)

    def __len__(self):
        return len(self._keys)

    def __contains__(self, key):
        return key in self._keys

    def __repr__(self):
        return "Fields(" + ", ".join(self._keys) + ")"


class Result:
    """The history of one run: from `condotto.run`, `condotto.sweep` with
    ``arrays=True``, or `condotto.read` of a result file, always this type
    with these attributes.

    Attributes
    ----------
    time : numpy.ndarray
        Time of each step [s], shape (steps,), float64.
    plenum_pressure, sensor1, sensor2 : numpy.ndarray
        Plenum pressure and the pressure at each sensor, ratios to
        101325 Pa [atm], shape (steps,), float64.
    plenum_temperature : numpy.ndarray
        Plenum temperature [K], shape (steps,), float64.
    sensors : numpy.ndarray
        sensor1 and sensor2 side by side, shape (steps, 2).
    sensor_positions : tuple of float
        Where the two sensors sit, from the valve end [m] (NaN where the
        inputs are not known).
    x : numpy.ndarray
        The mesh centres along the duct, from the valve end [m], shape
        (meshes,): the coordinate of every field.
    x_bounds : numpy.ndarray
        The two ends of each mesh [m], shape (meshes, 2).
    dx : float
        The mesh length [m].
    fields : Fields
        Every field quantity the source holds, key -> array (steps x meshes,
        float32): ``pL``, ``pR``, ``p`` [atm], ``T`` [K], ``u`` [m s-1],
        ``Ma``, ``purity`` [1], ``rho`` [kg m-3], ``wave_travel`` [m]. A run
        holds all of them; a result file ``.cnd`` only ``pL``, ``pR`` and
        ``wave_travel`` (to its three and one decimals): `has` tells, and
        asking for one not held raises `NotHeldError` (a KeyError) that
        says so.
    quantities : dict
        Every field quantity, held or not: key -> (long name, units).
    inputs : dict
        The run's inputs by input key, as `condotto.run` takes them (None
        for an input that a result file does not tell).
    summary : dict or None
        The run's summary (`condotto.sweep`'s row); None for a result file.
    warnings : list of (int, str)
        The solver's warnings: (step, kind).
    steps, meshes : int
        Steps held and mesh count.
    truncated : bool
        A result file that ends inside a record (a run that was killed).
    status : int
        0 the run completed, 1 it was stopped, -1 it failed (`message`
        says why, `step` when); a result file: 0, or -1 when truncated.
    success : bool
        ``status >= 0``.
    message : str
        Why the run failed; empty otherwise.
    step : int or None
        The step (1-based) during which a failed run failed; None otherwise
        (also for a case of a sweep refused before it started).
    source : str
        ``"run"`` or the result file's path.
    """

    def __init__(self, history, summary, source="run"):
        self.summary = summary
        self.source = source
        # A failed case refused before it started has no history of its
        # own: its inputs are the summary's.
        inputs = history["inputs"]
        if summary is not None:
            inputs = {k: summary.get(k) for k in inputs}
        self.inputs = inputs
        self.meshes = history["meshes"]
        self.dx = history["dx"]
        self.steps = history["steps"]
        self.truncated = history["truncated"]
        self.time = history["time"]
        self.plenum_pressure = history["plenum_pressure"]
        temperature = history["plenum_temperature"]
        self.plenum_temperature = temperature if temperature is not None else np.full(self.steps, np.nan)
        self.sensor1 = history["sensor1"]
        self.sensor2 = history["sensor2"]
        self.sensors = np.column_stack((self.sensor1, self.sensor2))
        self._x_left_mm = history["x_left"]
        self._x_right_mm = history["x_right"]
        self.x_bounds = np.column_stack((self._x_left_mm, self._x_right_mm)) / 1000.0
        self.x = self.x_bounds.mean(axis=1)
        self.fields = Fields(history["fields"], "the run" if source == "run" else f"the result file {source}")
        self.quantities = {k: (name, units) for k, (name, units, _, _) in _QUANTITIES.items()}
        self.warnings = history["warnings"]
        positions = []
        for key in ("x1_mm", "x2_mm"):
            value = self.inputs.get(key)
            positions.append(value / 1000.0 if value is not None else math.nan)
        self.sensor_positions = tuple(positions)
        error = summary.get("error", "") if summary is not None else ""
        if error:
            # A case refused before it started (no mesh yet) failed at no step.
            self.status, self.message = -1, error
            self.step = summary["records"] + 1 if summary.get("meshes") else None
        elif summary is not None and summary.get("stopped"):
            self.status, self.message, self.step = 1, "stopped by request", None
        elif summary is None and self.truncated:
            self.status = -1
            self.message = f"the file ends inside record {self.steps + 1}"
            self.step = None
        else:
            self.status, self.message, self.step = 0, "", None

    @property
    def success(self):
        """True unless the run failed (status -1)."""
        return self.status >= 0

    @property
    def x_left(self):
        """The left end of each mesh [mm]. Deprecated: use ``x_bounds[:, 0]`` [m]."""
        warnings.warn("Result.x_left [mm] is deprecated: use Result.x_bounds[:, 0] [m]", DeprecationWarning,
                      stacklevel=2)
        return self._x_left_mm

    @property
    def x_right(self):
        """The right end of each mesh [mm]. Deprecated: use ``x_bounds[:, 1]`` [m]."""
        warnings.warn("Result.x_right [mm] is deprecated: use Result.x_bounds[:, 1] [m]", DeprecationWarning,
                      stacklevel=2)
        return self._x_right_mm

    def has(self, key):
        """Whether the result holds the field quantity key.

        Parameters
        ----------
        key : str
            A key of `quantities` (``"T"``, ``"purity"``, ...; the former
            ``"x"`` and ``"wave"`` too).

        Returns
        -------
        bool

        Raises
        ------
        KeyError
            For a key that names no quantity.
        """
        key = _DEPRECATED_KEYS.get(key, (key,))[0]
        if key not in _QUANTITIES:
            raise KeyError(f"{key!r} is no quantity: the quantities are {', '.join(_QUANTITIES)}")
        return key in self.fields

    def _status_text(self):
        if self.status == 0:
            return "completed" if self.source == "run" or not self.truncated else "truncated"
        if self.status == 1:
            return "stopped"
        if self.step is not None:
            return f"failed at step {self.step}"
        return "refused" if self.source == "run" else "truncated"

    def __repr__(self):
        length = self.x_bounds[-1, 1] if self.meshes else 0.0
        end = self.time[-1] if self.steps else 0.0
        where = "run" if self.source == "run" else f"file {self.source!r}"
        return (f"<condotto.Result ({where}): {self.steps} steps x {self.meshes} meshes, "
                f"t up to {end:.6g} s, duct {length:.6g} m, {self._status_text()}>")

    def _repr_html_(self):
        from html import escape
        length = self.x_bounds[-1, 1] if self.meshes else 0.0
        end = self.time[-1] if self.steps else 0.0
        rows = [("source", "run" if self.source == "run" else self.source),
                ("status", self._status_text() + (f": {self.message}" if self.status < 0 else "")),
                ("steps", f"{self.steps} (t up to {end:.6g} s)"),
                ("meshes", f"{self.meshes} of {self.dx:.6g} m, duct {length:.6g} m"),
                ("fields", ", ".join(f"{k} [{self.quantities[k][1]}]" for k in self.fields) or "none"),
                ("warnings", str(len(self.warnings)))]
        if self.summary is not None:
            for i in (1, 2):
                peak, when = self.summary.get(f"sensor{i}_peak"), self.summary.get(f"sensor{i}_peak_time")
                if peak is not None:
                    rows.append((f"sensor {i} peak", f"{peak:.6g} atm at {when:.6g} s"))
        body = "".join(f"<tr><th style='text-align:left'>{escape(k)}</th><td style='text-align:left'>{escape(v)}</td>"
                       f"</tr>" for k, v in rows)
        return f"<table><caption style='text-align:left'><b>condotto.Result</b></caption>{body}</table>"

    def to_xarray(self):
        """The result as an xarray Dataset.

        Dimensions ``time`` (the steps) and ``x`` (the meshes), with the
        coordinates ``time`` [s] and ``x`` [m] (the mesh centres, whose
        ends are the variable ``x_bounds``); the traces on ``time``, every
        field held on (``time``, ``x``); ``units`` and ``long_name`` on
        every variable, as CF writes them. The inputs and the summary go
        into the attributes ``inputs`` and ``summary`` as JSON texts, the
        warnings into the variables ``warning_step`` and ``warning_kind``.

        Returns
        -------
        xarray.Dataset

        Raises
        ------
        ImportError
            Without xarray (Debian's ``python3-xarray``).
        """
        try:
            import xarray as xr
        except ImportError as e:
            raise ImportError("Result.to_xarray needs xarray (Debian: python3-xarray)") from e
        variables = {}
        for name, (long_name, units) in _TRACES.items():
            attrs = {"long_name": long_name, "units": units}
            if name.startswith("sensor"):
                attrs["position"] = self.sensor_positions[int(name[-1]) - 1]
                attrs["position_units"] = "m"
            variables[name] = ("time", getattr(self, name), attrs)
        for key in self.fields:
            long_name, units = self.quantities[key]
            variables[key] = (("time", "x"), self.fields[key], {"long_name": long_name, "units": units})
        variables["x_bounds"] = (("x", "bounds"), self.x_bounds, {"long_name": "ends of each mesh", "units": "m"})
        variables["warning_step"] = ("warning", np.array([w[0] for w in self.warnings], dtype=np.int32),
                                     {"long_name": "step of each solver warning"})
        variables["warning_kind"] = ("warning", np.array([w[1] for w in self.warnings], dtype=object),
                                     {"long_name": "kind of each solver warning"})
        coords = {
            "time": ("time", self.time, {"long_name": "time", "units": "s", "axis": "T"}),
            "x": ("x", self.x, {"long_name": "position of the mesh centre from the valve end", "units": "m",
                                "axis": "X", "bounds": "x_bounds"}),
        }
        from . import __version__
        attrs = {
            "title": "condotto result",
            "Conventions": "CF-1.8",
            "source": f"condotto {__version__}",
            "origin": self.source,
            "status": np.int32(self.status),
            "message": self.message,
            "mesh_length": self.dx,
            "inputs": json.dumps(self.inputs),
            "summary": json.dumps(self.summary) if self.summary is not None else "null",
        }
        if self.step is not None:
            attrs["step"] = np.int32(self.step)
        return xr.Dataset(variables, coords=coords, attrs=attrs)

    def to_netcdf(self, path, *, compress=False, **kwargs):
        """Writes `to_xarray`'s Dataset into the NetCDF-4 file path, whole
        or not at all: into a temporary file beside it that then takes its
        name.

        Parameters
        ----------
        path : str or os.PathLike
            The file to write.
        compress : bool
            Compress the fields (zlib, level 4).
        **kwargs
            Passed on to `xarray.Dataset.to_netcdf` (``engine`` is
            ``"netcdf4"`` unless given).

        Raises
        ------
        ImportError
            Without xarray or netCDF4 (Debian: python3-xarray, python3-netcdf4).
        """
        dataset = self.to_xarray()
        kwargs.setdefault("engine", "netcdf4")
        if compress:
            encoding = kwargs.setdefault("encoding", {})
            for key in self.fields:
                encoding.setdefault(key, {}).update(zlib=True, complevel=4)
        path = os.fspath(path)
        folder = os.path.dirname(os.path.abspath(path))
        handle, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".tmp", dir=folder)
        os.close(handle)
        try:
            # The permissions of a file that open() creates (mkstemp's are
            # 0600): 0666 less the umask.
            os.chmod(temporary, 0o666 & ~_umask())
            dataset.to_netcdf(temporary, **kwargs)
            os.replace(temporary, path)
        except BaseException:
            if os.path.exists(temporary):
                os.unlink(temporary)
            raise

    def to_dataframe(self, field=False):
        """The result as a pandas DataFrame, with the columns of
        condotto-export's CSV files.

        Parameters
        ----------
        field : bool
            False: the traces, one row per step (``t`` [s],
            ``plenum_pressure``, ``plenum_temperature``, ``sensor1``,
            ``sensor2``). True: the whole field in long form, one row per
            step and mesh (``t`` [s], ``x_left`` and ``x_right`` [mm], and
            every quantity held under the export's keys: ``pL``, ``pR``,
            ``p``, ``T``, ``u``, ``Ma``, ``x`` (the purity), ``rho``,
            ``wave`` [mm]).

        Returns
        -------
        pandas.DataFrame

        Raises
        ------
        ImportError
            Without pandas (Debian: python3-pandas).
        """
        try:
            import pandas as pd
        except ImportError as e:
            raise ImportError("Result.to_dataframe needs pandas (Debian: python3-pandas)") from e
        if not field:
            columns = {"t": self.time, "plenum_pressure": self.plenum_pressure}
            if not np.all(np.isnan(self.plenum_temperature)):
                columns["plenum_temperature"] = self.plenum_temperature
            columns["sensor1"] = self.sensor1
            columns["sensor2"] = self.sensor2
            return pd.DataFrame(columns)
        columns = {"t": np.repeat(self.time, self.meshes),
                   "x_left": np.tile(self._x_left_mm, self.steps),
                   "x_right": np.tile(self._x_right_mm, self.steps)}
        for values in _QUANTITIES.values():
            core = values[2]
            if core in self.fields._core:
                columns[core] = self.fields._core[core].reshape(-1)
        return pd.DataFrame(columns)
