"""A system of ducts given to the module as the input set's dictionary."""

import json
import os
import tempfile
import unittest

import subprocess

import numpy as np

import condotto
from condotto import _condotto

try:
    import netCDF4  # noqa: F401  (the engine xarray opens the file with)
    import xarray
except ImportError:
    xarray = None

SYSTEM = dict(
    dt_us=20,
    ducts=[dict(name="d1", length_mm=600, diameter_mm=25), dict(name="d2", length_mm=300, diameter_mm=25)],
    ends={"d1.left": dict(type="valve", plenum="P1"), "d2.right": dict(type="open")},
    plenums=[dict(name="P1", volume_l=0.5, pressure_atm=2, temperature_k=773)],
    junctions=[dict(name="J1", ports=["d1.right", "d2.left"])],
    sensors=[dict(duct="d1", x_mm=100), dict(duct="d2", x_mm=200)],
)


class SystemTest(unittest.TestCase):
    def test_the_dictionary_is_the_input_sets(self):
        written = json.loads(_condotto.input_set_json(SYSTEM))
        for key in ("ducts", "ends", "plenums", "junctions", "sensors"):
            self.assertEqual(written[key], SYSTEM[key])
        with self.assertRaises(condotto.InputError) as refused:
            _condotto.input_set_json(dict(SYSTEM, ducts=[dict(name="d1", length=600, diameter_mm=25)]))
        self.assertIn("Condotto 1 \"d1\": chiave sconosciuta \"length\"", str(refused.exception))

    def test_a_run_of_the_dictionary_writes_a_file_a_duct(self):
        with tempfile.TemporaryDirectory() as d:
            r = condotto.run(**dict(SYSTEM, steps=200), file=os.path.join(d, "s.cnd"))
            self.assertEqual(sorted(os.listdir(d)), ["s.cnd", "s.d2.cnd", "s.json"])
            self.assertEqual(r.summary["records"], 200)
            d2 = condotto.read(os.path.join(d, "s.d2.cnd"))
            self.assertEqual((d2.steps, d2.meshes), (200, 10))


@unittest.skipIf(xarray is None, "xarray or netCDF4 not installed")
class SystemNcTest(unittest.TestCase):
    """condotto-run's one .nc of a system: a group a duct, opened by xarray
    with its units and by condotto.read(path, duct=...)."""

    def test_each_duct_in_its_group(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "set.json"), "w") as f:
                f.write(_condotto.input_set_json(dict(SYSTEM, steps=120)))
            subprocess.run([os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-run"), "--ingressi", "set.json",
                            "--file", "s.cnd", "--formato", "entrambi"], cwd=d, check=True, capture_output=True)
            path = os.path.join(d, "s.nc")
            with xarray.open_dataset(path, group="ducts/d2") as ds:
                self.assertEqual(ds.sizes["time"], 120)
                self.assertEqual(ds.sizes["x"], 10)
                self.assertEqual(ds["p_left"].attrs["units"], "atm")
                self.assertEqual(ds["x"].attrs["units"], "m")
                self.assertEqual(ds["velocity"].attrs["units"], "m s-1")
                d2 = condotto.read(path, duct="d2")
                self.assertEqual((d2.steps, d2.meshes), (120, 10))
                np.testing.assert_array_equal(np.asarray(d2.fields["pL"]), ds["p_left"].values)
            with xarray.open_dataset(path) as root:
                self.assertEqual(root.attrs["ducts"].split("\n"), ["d1", "d2"])
                self.assertEqual(root.sizes["x"], condotto.read(path, duct="d1").meshes)
            self.assertEqual(condotto.read(os.path.join(d, "s.cnd"), duct="d2").meshes, 10)
            with self.assertRaises(condotto.InputError) as refused:
                condotto.read(path, duct="d7")
            self.assertIn("d1, d2", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
