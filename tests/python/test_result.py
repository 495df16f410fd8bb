"""One result type from a run, a sweep and a result file; the Dataset of
xarray and its NetCDF file with their units; a failed run's partial result."""

import json
import os
import tempfile
import unittest
import warnings

import numpy as np

import condotto

SHORT = dict(length_mm=600, x1_mm=50, x2_mm=400, pressure_atm=2.5)
TRACES = ("time", "plenum_pressure", "plenum_temperature", "sensor1", "sensor2")

try:
    import xarray as xr
except ImportError:  # python3-xarray not installed
    xr = None

# Every variable of the Dataset with the unit it must carry.
UNITS = {"time": "s", "x": "m", "x_bounds": "m", "plenum_pressure": "atm", "plenum_temperature": "K",
         "sensor1": "atm", "sensor2": "atm", "pL": "atm", "pR": "atm", "p": "atm", "T": "K", "u": "m s-1",
         "Ma": "1", "purity": "1", "rho": "kg m-3", "wave_travel": "m"}


def contents(path):
    with open(path, "rb") as f:
        return f.read()


class ResultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        path = os.path.join(cls.folder.name, "r.cnd")
        cls.ran = condotto.run(**SHORT, gas="exhaust", file=path)
        cls.loaded = condotto.read(path)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_run_and_read_give_the_same_type_with_the_same_attributes(self):
        r, f = self.ran, self.loaded
        self.assertIs(type(f), type(r))
        self.assertEqual(sorted(vars(f)), sorted(vars(r)))
        self.assertEqual((f.steps, f.meshes, f.status, f.success, f.message, f.step), (2500, 20, 0, True, "", None))
        self.assertEqual(f.inputs, r.inputs)
        self.assertEqual(f.quantities, r.quantities)
        self.assertEqual(f.sensor_positions, (0.05, 0.4))
        self.assertIsNone(f.summary)
        for name in TRACES:  # 15 significant digits in the file
            np.testing.assert_allclose(getattr(f, name), getattr(r, name), rtol=1e-14, atol=0, err_msg=name)
        np.testing.assert_allclose(f.x, r.x, rtol=0, atol=1e-9)
        np.testing.assert_allclose(r.x, np.arange(20) * 0.03 + 0.015, rtol=0, atol=1e-12)
        self.assertAlmostEqual(f.dx, r.dx, places=9)
        # The file holds the end pressures (3 decimals) and the wave travel
        # (0.1 mm); the rest is absent, and says so.
        self.assertEqual(list(f.fields), ["pL", "pR", "wave_travel"])
        self.assertEqual(list(r.fields), list(r.quantities))
        for key, tolerance in (("pL", 0.0005), ("pR", 0.0005), ("wave_travel", 0.05e-3)):
            self.assertEqual(f.fields[key].shape, (2500, 20))
            self.assertLessEqual(np.max(np.abs(f.fields[key] - r.fields[key].astype(np.float64))), tolerance * 1.001)
        for key in set(r.quantities) - set(f.fields):
            self.assertTrue(r.has(key))
            self.assertFalse(f.has(key), key)
            with self.assertRaises(KeyError) as e:
                f.fields[key]
            self.assertIn("has(", str(e.exception))
        with self.assertRaises(KeyError):
            r.has("pressure")

    def test_former_names_warn_and_give_their_former_values(self):
        r = self.ran
        self.assertNotIn("x", r.fields)
        self.assertNotIn("wave", list(r.fields))
        for old, check in (("x", lambda v: self.assertIs(v, r.fields["purity"])),
                           ("wave", lambda v: np.testing.assert_allclose(v * 1e-3, r.fields["wave_travel"], rtol=1e-6)),
                           ("x_left", lambda v: np.testing.assert_allclose(v, r.x_bounds[:, 0] * 1000)),
                           ("x_right", lambda v: np.testing.assert_allclose(v, r.x_bounds[:, 1] * 1000))):
            with self.subTest(old=old), warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                check(r.fields[old] if old in ("x", "wave") else getattr(r, old))
                self.assertEqual([w.category for w in caught], [DeprecationWarning])
                self.assertEqual(caught[0].filename, __file__)  # points at the caller

    def test_repr_in_english(self):
        self.assertEqual(repr(self.ran), "<condotto.Result (run): 2500 steps x 20 meshes, t up to 0.0694444 s, "
                                         "duct 0.6 m, completed>")
        self.assertIn("file '", repr(self.loaded))
        html = self.ran._repr_html_()
        self.assertTrue(html.startswith("<table>"), html)
        self.assertIn("sensor 2 peak", html)

    @unittest.skipIf(xr is None, "xarray manca")
    def test_xarray_has_dims_coords_and_units(self):
        for r in (self.ran, self.loaded):
            with self.subTest(source=r.source):
                ds = r.to_xarray()
                self.assertEqual(dict(ds.sizes), {"time": 2500, "x": 20, "bounds": 2, "warning": len(r.warnings)})
                self.assertEqual(set(ds.coords), {"time", "x"})
                np.testing.assert_array_equal(ds["x"].values, r.x)
                np.testing.assert_array_equal(ds["time"].values, r.time)
                self.assertEqual(ds["x"].attrs["bounds"], "x_bounds")
                held = {k: v for k, v in UNITS.items() if k not in r.quantities or r.has(k)}
                self.assertEqual(set(ds.variables) - {"warning_step", "warning_kind"}, set(held))
                for name, units in held.items():
                    self.assertEqual(ds[name].attrs["units"], units, name)
                    self.assertTrue(ds[name].attrs["long_name"], name)
                for key in r.fields:
                    self.assertEqual(ds[key].dims, ("time", "x"))
                self.assertEqual(ds["sensor2"].attrs["position"], 0.4)
                self.assertEqual(json.loads(ds.attrs["inputs"]), r.inputs)
        self.assertEqual(json.loads(self.ran.to_xarray().attrs["summary"]), self.ran.summary)

    @unittest.skipIf(xr is None, "xarray manca")
    def test_netcdf_file_reopens_with_the_same_values_and_units(self):
        with tempfile.TemporaryDirectory() as d:
            path, packed = os.path.join(d, "r.nc"), os.path.join(d, "packed.nc")
            self.ran.to_netcdf(path)
            self.ran.to_netcdf(packed, compress=True)
            self.assertEqual(sorted(os.listdir(d)), ["packed.nc", "r.nc"])  # no temporary file left
            self.assertLess(os.path.getsize(packed), os.path.getsize(path))
            with open(os.path.join(d, "plain"), "w"):
                pass
            self.assertEqual(os.stat(path).st_mode, os.stat(os.path.join(d, "plain")).st_mode)  # as open() makes it
            os.unlink(os.path.join(d, "plain"))
            for name in (path, packed):
                with xr.open_dataset(name) as ds:
                    self.assertEqual(ds["time"].dtype, np.float64)  # not decoded into time spans
                    np.testing.assert_array_equal(ds["time"].values, self.ran.time)
                    for key in self.ran.fields:
                        self.assertEqual(ds[key].dtype, np.float32)
                        np.testing.assert_array_equal(ds[key].values, self.ran.fields[key])
                        self.assertEqual(ds[key].attrs["units"], UNITS[key])
                    self.assertEqual(ds["x"].attrs["units"], "m")
            # A write that fails half-way (xarray refuses the encoding of a
            # variable after the file is created) leaves the previous file.
            before = contents(path)
            with self.assertRaises(ValueError):
                self.ran.to_netcdf(path, encoding={"pL": {"zlib": True, "bogus": 1}})
            self.assertEqual(contents(path), before)
            self.assertEqual(sorted(os.listdir(d)), ["packed.nc", "r.nc"])


class FailedRunTest(unittest.TestCase):
    def test_a_failed_run_raises_with_the_steps_it_completed(self):
        # At 40 atm the wave method fails in step 85 of the default duct.
        with self.assertRaises(condotto.RunError) as e:
            condotto.run(pressure_atm=40)
        error = e.exception
        self.assertIsInstance(error, RuntimeError)
        self.assertIsInstance(error, condotto.CondottoError)
        self.assertEqual((error.status, error.step), (-1, 85))
        self.assertEqual(error.message, str(error))
        self.assertIn("85", str(error))
        partial = error.result
        self.assertEqual((partial.status, partial.success, partial.step, partial.steps), (-1, False, 85, 84))
        self.assertEqual(partial.message, error.message)
        self.assertEqual(partial.fields["p"].shape, (84, partial.meshes))
        self.assertEqual(partial.summary["records"], 84)

    def test_a_sweep_with_arrays_gives_a_result_for_every_case(self):
        cases = [SHORT, dict(SHORT, x2_mm=900), dict(pressure_atm=40)]
        rows = condotto.sweep(cases, arrays=True)
        self.assertEqual([type(r) for r in rows], [condotto.Result] * 3)
        self.assertEqual([(r.status, r.step, r.steps) for r in rows], [(0, None, 2500), (-1, None, 0), (-1, 85, 84)])
        self.assertIn("secondo sensore", rows[1].message)
        self.assertEqual(rows[1].inputs["x2_mm"], 900)  # the case's inputs, though it never started
        self.assertEqual(rows[1].x.shape, (0,))
        self.assertIn("refused", repr(rows[1]))
        self.assertEqual([r.summary for r in rows], condotto.sweep(cases))


if __name__ == "__main__":
    unittest.main()
