"""Every key of the input table as a keyword of condotto.run and a key of
condotto.sweep's cases, the tables of the valve and of the duct's shape, and
each cycle's peaks of a repeated valve."""

import json
import os
import subprocess
import tempfile
import unittest

import numpy as np

import condotto

SHORT = dict(length_mm=600, x1_mm=50, x2_mm=400, pressure_atm=2.5)
RAMPS = {"open_ms": 1, "hold_ms": 0.5, "close_ms": 1}


def tool(*args, cwd):
    return subprocess.run([os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-run"), *args], cwd=cwd,
                          check=True, capture_output=True, text=True)


class ModelInputsTest(unittest.TestCase):
    def test_every_key_of_the_table_is_a_keyword_and_comes_back_in_the_summary(self):
        table = condotto.input_table()
        self.assertEqual(list(table), condotto.input_keys)
        # Each key at its default gives the default run, bit for bit.
        defaults = {k: (0 if default is None else default) for k, (_, _, default, _) in table.items()}
        plain = condotto.run(**SHORT).summary
        self.assertEqual(condotto.run(**dict(defaults, **SHORT)).summary, plain)
        for key in condotto.input_keys:
            self.assertIn(key, plain)
        # Values apart from the defaults come back under their keys.
        given = {"steps": 300, "dt_us": 20, "mesh_mm": 20, "plenum_temperature_k": 600, "friction": 0.01,
                 "valve.open_ms": 1, "valve.peak_area_mm2": 300}
        s = condotto.run(**SHORT, **given).summary
        self.assertEqual({k: s[k] for k in given}, given)
        self.assertEqual(s["records"], 300)
        self.assertGreater(s["meshes"], 20)
        self.assertEqual(condotto.sweep([dict(SHORT, **given)])[0], s)

    def test_the_valve_as_a_dict_by_dotted_keys_and_through_condotto_run_alike(self):
        nested = condotto.run(**SHORT, steps=400, valve=RAMPS)
        dotted = condotto.run(**SHORT, steps=400, **{"valve." + k: v for k, v in RAMPS.items()})
        self.assertEqual(nested.summary, dotted.summary)
        self.assertNotEqual(nested.summary, condotto.run(**SHORT, steps=400).summary)
        with tempfile.TemporaryDirectory() as d:
            tool("--lunghezza", "600", "--sensore1", "50", "--sensore2", "400", "--pressione", "2.5", "--passi", "400",
                 "--apertura", "1", "--sosta", "0.5", "--chiusura", "1", "--file", "r.cnd", cwd=d)
            from_file = condotto.read(os.path.join(d, "r.cnd"))
        np.testing.assert_allclose(nested.sensors, from_file.sensors, rtol=1e-4, atol=0)
        self.assertEqual(from_file.inputs, nested.inputs)

    def test_tables_of_the_shape_and_the_lift_as_an_input_set_holds_them(self):
        shape = [(0, 25), (300, 25), (300, 35), (600, 35)]
        lift = [(0, 0), (0.5, 1), (1.5, 0)]
        r = condotto.run(**SHORT, shape=np.array(shape), valve={"lift": lift}, friction=0)
        self.assertEqual(r.inputs["shape"], shape)
        self.assertEqual(r.inputs["valve.lift"], lift)
        # The same inputs from a set through condotto-run give the same run.
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "set.json"), "w") as f:
                json.dump(dict(SHORT, shape=shape, valve={"lift": lift}, friction=0), f)
            with open(os.path.join(d, "lift.csv"), "w") as f:
                f.write("t_ms,fraction\n" + "".join("%s,%s\n" % p for p in lift))
            tool("--ingressi", "set.json", "--file", "r.cnd", cwd=d)
            from_file = condotto.read(os.path.join(d, "r.cnd"))
            cwd = os.getcwd()
            os.chdir(d)
            try:
                from_lift_file = condotto.run(**SHORT, shape=shape, valve={"lift_file": "lift.csv"}, friction=0)
            finally:
                os.chdir(cwd)
        self.assertEqual(from_file.inputs, r.inputs)
        np.testing.assert_allclose(r.sensors, from_file.sensors, rtol=1e-4, atol=0)
        self.assertEqual(from_lift_file.summary, r.summary)
        # A run's inputs give the same run again; None for a table: none.
        self.assertEqual(condotto.run(**r.inputs).summary, r.summary)
        plain = condotto.run(**SHORT, friction=0)
        self.assertEqual(condotto.run(**dict(plain.inputs, shape=None)).summary, plain.summary)

    def test_refused_values_name_the_key(self):
        cases = [
            (dict(friction=-1), ["friction", "valore letto -1"]),
            (dict(steps=1.5), ["steps", "valore letto 1.5"]),
            (dict(friction="0.01"), ["friction", "'0.01'", "non è un numero"]),
            (dict(valve={"open_ms": True}), ["valve.open_ms", "true"]),
            (dict(valve={"open_ms": float("nan")}), ["valve.open_ms", "nan"]),
            (dict(valve={"apertura": 1}), ["valve.apertura"]),
            (dict(valve={"lift": [(0, 0), (1, 2)]}), ["valve.lift", "punto 2"]),
            (dict(valve={"lift": [(0, 0), (0, 1)]}), ["valve.lift", "non cresce"]),
            (dict(valve=dict(RAMPS, lift=[(0, 0), (1, 1)])), ["valve", "non entrambe"]),
            (dict(shape=[(0, 25), (600, 0)]), ["shape", "punto 2"]),
            (dict(shape="abc"), ["shape", "coppie di numeri"]),
            (dict(shape=[(0, None)]), ["shape", "None"]),
            (dict(valve=None), ["valve", "None"]),
            (dict(cycles=3), ["period_ms"]),
            ({"valve.bogus": 1}, ["valve.bogus"]),
            (dict(friction=[0.01]), ["friction", "[0.01]", "numero"]),
        ]
        for given, parts in cases:
            with self.subTest(given=given):
                with self.assertRaises(condotto.InputError) as e:
                    condotto.run(**SHORT, **given)
                for part in parts:
                    self.assertIn(part, str(e.exception))
        with self.assertRaises(condotto.InputError) as e:
            condotto.sweep([SHORT, dict(SHORT, valve={"open_ms": "1"})])
        self.assertIn("cases[1]", str(e.exception))

    def test_each_cycles_peaks_of_a_repeated_valve(self):
        r = condotto.run(**SHORT, valve=RAMPS, period_ms=10, cycles=3)
        s = r.summary
        self.assertEqual(s["records"], 1080)  # 3 cycles of 10 ms in steps of 1/36000 s
        peaks = s["cycle_peaks"]
        self.assertEqual([len(p) for p in peaks], [3, 3])
        for sensor in range(2):
            self.assertEqual(max(peaks[sensor]), s["sensor%d_peak" % (sensor + 1)])
            per_cycle = r.sensors[:, sensor].reshape(3, 360).max(axis=1)
            self.assertEqual(peaks[sensor], list(per_cycle))
        self.assertEqual(condotto.run(**SHORT).summary["cycle_peaks"], [[], []])
        self.assertEqual(condotto.sweep([dict(SHORT, valve=RAMPS, period_ms=10, cycles=3)])[0], s)


if __name__ == "__main__":
    unittest.main()
