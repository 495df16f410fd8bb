"""The full result file that condotto-run writes beside the text file, as
xarray opens it: its dimensions, coordinates and CF units, the same numbers
as condotto.read gives from it, and the run's inputs, status and warnings."""

import json
import os
import subprocess
import tempfile
import unittest

import numpy as np

import condotto

try:
    import netCDF4  # noqa: F401  (the engine xarray opens the file with)
    import xarray
except ImportError:
    xarray = None


@unittest.skipIf(xarray is None, "xarray or netCDF4 not installed")
class NcFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        d = cls.dir.name
        # A short duct whose valve iteration warns once.
        subprocess.run([os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-run"), "--lunghezza", "300",
                        "--sensore1", "50", "--sensore2", "200", "--file", "r.cnd", "--comprimi"],
                       cwd=d, check=True, capture_output=True)
        cls.path = os.path.join(d, "r.nc")
        cls.ds = xarray.open_dataset(cls.path)

    @classmethod
    def tearDownClass(cls):
        cls.ds.close()
        cls.dir.cleanup()

    def test_dimensions_coordinates_and_units(self):
        ds = self.ds
        self.assertEqual(dict(ds.sizes), {"time": 2500, "x": 10, "nv": 2, "warning": 1})
        units = {"time": "s", "x": "m", "x_bounds": "m", "plenum_pressure": "atm", "plenum_temperature": "K",
                 "sensor1_pressure": "atm", "sensor2_pressure": "atm", "p_left": "atm", "p_right": "atm",
                 "pressure": "atm", "temperature": "K", "velocity": "m s-1", "mach": "1", "purity": "1",
                 "density": "kg m-3", "wave_travel": "mm"}
        for name, unit in units.items():
            with self.subTest(name):
                self.assertEqual(ds[name].attrs["units"], unit)
                self.assertTrue(ds[name].attrs["long_name"])
        self.assertEqual(ds["temperature"].dims, ("time", "x"))
        self.assertEqual(ds["temperature"].dtype, np.float32)
        self.assertEqual(ds["plenum_pressure"].dtype, np.float64)
        # Mesh centres half a mesh from their ends; the time line k dt.
        dx = ds["x"].attrs["mesh_length"]
        np.testing.assert_allclose(ds["x_bounds"].values[:, 1] - ds["x_bounds"].values[:, 0], np.full(10, dx), rtol=1e-12)
        np.testing.assert_allclose(ds["x"].values, ds["x_bounds"].values.mean(axis=1), rtol=0, atol=1e-15)
        np.testing.assert_allclose(ds["time"].values, np.arange(1, 2501) / 36000.0, rtol=1e-15)

    def test_the_numbers_condotto_read_gives(self):
        r = condotto.read(self.path)
        np.testing.assert_array_equal(self.ds["temperature"].values, r.fields["T"])
        np.testing.assert_array_equal(self.ds["p_left"].values, r.fields["pL"])
        np.testing.assert_array_equal(self.ds["sensor2_pressure"].values, r.sensor2)
        self.assertEqual(r.inputs["length_mm"], 300)

    def test_inputs_status_and_warnings(self):
        ds = self.ds
        self.assertEqual(ds.attrs["program"], "condotto")
        self.assertEqual(ds.attrs["status"], "completed")
        self.assertEqual(ds.attrs["records"], 2500)
        inputs = json.loads(ds.attrs["inputs"])
        self.assertEqual((inputs["length_mm"], inputs["x2_mm"]), (300, 200))
        summary = json.loads(ds.attrs["summary"])
        self.assertEqual(summary["warnings"]["valve_inflow"], 1)
        self.assertEqual(ds["warning_kind"].attrs["flag_meanings"].split()[int(ds["warning_kind"].values[0])],
                         "valve_inflow")


if __name__ == "__main__":
    unittest.main()
