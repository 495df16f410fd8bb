# Type stub of the package condotto: the public names of condotto/__init__.py
# with their types (the arrays as numpy's NDArray, float64 or float32).
import os
from collections.abc import Callable, Iterator, Mapping, Sequence
from typing import Any, Literal, overload

import numpy as np
from numpy.typing import ArrayLike, NDArray

__version__: str
input_keys: list[str]

class CondottoError(Exception): ...

class InputError(CondottoError, ValueError):
    key: str | None
    def __init__(self, message: str, key: str | None = ...) -> None: ...

class UnknownInputError(InputError, TypeError): ...

class IoError(CondottoError, OSError):
    def __init__(self, message: str, filename: str | None = ..., code: int | None = ...) -> None: ...

class RunError(CondottoError, RuntimeError):
    message: str
    result: Result | None
    status: int
    step: int | None
    def __init__(self, message: str, result: Result | None = ..., step: int | None = ...) -> None: ...

class NotHeldError(KeyError): ...

class Fields(Mapping[str, NDArray[np.float32]]):
    def __getitem__(self, key: str) -> NDArray[np.float32]: ...
    def __iter__(self) -> Iterator[str]: ...
    def __len__(self) -> int: ...

class Result:
    time: NDArray[np.float64]
    plenum_pressure: NDArray[np.float64]
    plenum_temperature: NDArray[np.float64]
    sensor1: NDArray[np.float64]
    sensor2: NDArray[np.float64]
    sensors: NDArray[np.float64]
    sensor_positions: tuple[float, float]
    x: NDArray[np.float64]
    x_bounds: NDArray[np.float64]
    dx: float
    fields: Fields
    quantities: dict[str, tuple[str, str]]
    inputs: dict[str, Any]
    summary: dict[str, Any] | None
    warnings: list[tuple[int, str]]
    steps: int
    meshes: int
    truncated: bool
    status: int
    message: str
    step: int | None
    source: str
    def __init__(self, history: dict[str, Any], summary: dict[str, Any] | None, source: str = ...) -> None: ...
    @property
    def success(self) -> bool: ...
    @property
    def x_left(self) -> NDArray[np.float64]: ...
    @property
    def x_right(self) -> NDArray[np.float64]: ...
    def has(self, key: str) -> bool: ...
    def to_xarray(self) -> Any: ...
    def to_netcdf(self, path: str | os.PathLike[str], *, compress: bool = ..., **kwargs: Any) -> None: ...
    def to_dataframe(self, field: bool = ...) -> Any: ...
    def _repr_html_(self) -> str: ...

_Gas = Literal["air", "exhaust", "aria", "scarico"]

def run(
    *,
    file: str | os.PathLike[str] | None = ...,
    gas: _Gas = ...,
    volume_l: float = ...,
    length_mm: float = ...,
    diameter_mm: float = ...,
    pressure_atm: float = ...,
    x1_mm: float = ...,
    x2_mm: float = ...,
    steps: float = ...,
    dt_us: float = ...,
    mesh_mm: float = ...,
    plenum_temperature_k: float = ...,
    friction: float = ...,
    period_ms: float = ...,
    cycles: float = ...,
    ambient_pressure_atm: float = ...,
    ambient_temperature_k: float = ...,
    cd_in: float = ...,
    cd_out: float = ...,
    shape: ArrayLike | None = ...,
    valve: Mapping[str, Any] = ...,
    **inputs: Any,
) -> Result: ...

def read(path: str | os.PathLike[str], duct: str | None = None) -> Result: ...

_Progress = bool | Callable[[int, int, int], object] | None

@overload
def sweep(
    cases: Sequence[Mapping[str, Any]] | Any,
    *,
    client: Any = ...,
    arrays: Literal[False] = ...,
    threads: int = ...,
    batch_size: int | None = ...,
    on_batch_start: Callable[[int], object] | None = ...,
    progress: _Progress = ...,
) -> list[dict[str, Any]]: ...
@overload
def sweep(
    cases: Sequence[Mapping[str, Any]] | Any,
    *,
    client: Any = ...,
    arrays: Literal[True],
    threads: int = ...,
    batch_size: int | None = ...,
    on_batch_start: Callable[[int], object] | None = ...,
    progress: _Progress = ...,
) -> list[Result]: ...

def input_table() -> dict[str, tuple[str, str, float | None, str | None]]: ...

class OptimizeResult:
    best: dict[str, Any] | None
    objective: float | None
    unit: str
    evaluations: Any
    target_reached: bool
    stopped: bool
    shift_ms: float | None
    uncertainty: dict[str, float | None]
    rms: float | None
    samples: int

_Bounds = tuple[float, float] | tuple[float, float, float]
_Method = Literal["bobyqa", "cobyla", "direct", "multistart"]

def optimize(
    vary: Mapping[str, _Bounds],
    objective: str | Callable[[Result], float | None] = ...,
    goal: Literal["min", "max"] | float = ...,
    *,
    method: _Method = ...,
    evaluations: int = ...,
    threads: int = ...,
    starts: int = ...,
    tolerance: float | None = ...,
    **fixed_inputs: Any,
) -> OptimizeResult: ...

def calibrate(
    measured: str | os.PathLike[str] | Any,
    fit: Mapping[str, _Bounds],
    gauge: bool = ...,
    reference_kpa: float = ...,
    *,
    method: _Method = ...,
    evaluations: int = ...,
    threads: int = ...,
    starts: int = ...,
    **fixed_inputs: Any,
) -> OptimizeResult: ...
