"""The result of one run or of one result file as numpy arrays."""


class Result:
    """A run's history.

    time [s], plenum_pressure [-], plenum_temperature [K] (None from a file),
    sensor1, sensor2 and sensors (steps x 2) [-]: one value per step;
    x_left, x_right [mm]: the ends of each mesh; dx [m]: the mesh length; fields: for every quantity
    key ("p", "T", ...) an array steps x meshes (float32); quantities: key ->
    (Italian name, unit); summary: the run's summary dict (None from a file);
    inputs: the inputs as a dict of input-set keys."""

    def __init__(self, history, summary):
        import numpy as np
        self.summary = summary
        self.inputs = history["inputs"]
        self.meshes = history["meshes"]
        self.dx = history["dx"]
        self.steps = history["steps"]
        self.truncated = history["truncated"]
        self.time = history["time"]
        self.plenum_pressure = history["plenum_pressure"]
        self.plenum_temperature = history["plenum_temperature"]
        self.sensor1 = history["sensor1"]
        self.sensor2 = history["sensor2"]
        self.sensors = np.column_stack((self.sensor1, self.sensor2))
        self.x_left = history["x_left"]
        self.x_right = history["x_right"]
        self.fields = history["fields"]
        self.quantities = history["quantities"]
        self.warnings = history["warnings"]

    def __repr__(self):
        return f"<condotto.Result: {self.steps} passi, {self.meshes} mesh>"

    def to_dataframe(self, field=False):
        """The time traces as a pandas DataFrame, one row per step; with
        field=True the whole field in long form, one row per step and mesh
        (t, x_left, x_right and every quantity). Needs pandas."""
        try:
            import pandas as pd
        except ImportError as e:
            raise ImportError("to_dataframe richiede pandas (python3-pandas)") from e
        import numpy as np
        if not field:
            columns = {"t": self.time, "plenum_pressure": self.plenum_pressure}
            if self.plenum_temperature is not None:
                columns["plenum_temperature"] = self.plenum_temperature
            columns["sensor1"] = self.sensor1
            columns["sensor2"] = self.sensor2
            return pd.DataFrame(columns)
        columns = {"t": np.repeat(self.time, self.meshes),
                   "x_left": np.tile(self.x_left, self.steps),
                   "x_right": np.tile(self.x_right, self.steps)}
        for key, values in self.fields.items():
            columns[key] = values.reshape(-1)
        return pd.DataFrame(columns)
