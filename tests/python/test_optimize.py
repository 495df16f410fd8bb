"""condotto.optimize and condotto.calibrate: the same searches as the core's,
a callable objective, targets beyond reach, measured traces as a file and as
a DataFrame, and the refusals."""

import os
import tempfile
import unittest

import numpy as np
import pandas as pd

import condotto

# Runs of 800 steps (22 ms) on ducts of 1 to 4 m, the second sensor inside.
SHORT = dict(x2_mm=500, steps=800)


class OptimizeTest(unittest.TestCase):
    def test_length_of_the_highest_valve_pressure_at_20_ms(self):
        r = condotto.optimize({"length_mm": (1000, 4000)}, objective="valore,x=0,t=20", goal="max",
                              method="multistart", evaluations=40, threads=4, **SHORT)
        # The highest peak of a 200-length sweep (tests of the core): 1588 mm.
        self.assertAlmostEqual(r.best["length_mm"], 1588, delta=30)
        self.assertEqual(r.best["steps"], 800)
        self.assertEqual(len(r.evaluations), 40)
        self.assertEqual(list(r.evaluations.columns),
                         ["evaluation", "start", "length_mm", "objective", "shift_ms", "status", "error"])
        self.assertEqual(r.objective, r.evaluations["objective"].max())
        self.assertEqual(r.unit, "atm")
        self.assertTrue((r.evaluations["status"] == "ok").all())

    def test_a_callable_objective_makes_the_same_search_as_its_text(self):
        text = condotto.optimize({"length_mm": (1000, 4000)}, objective="picco,sensore=2", goal="max",
                                 evaluations=12, **SHORT)
        called = condotto.optimize({"length_mm": (1000, 4000)}, objective=lambda res: res.sensor2.max(), goal="max",
                                   evaluations=12, **SHORT)
        self.assertEqual(list(text.evaluations["length_mm"]), list(called.evaluations["length_mm"]))
        self.assertEqual(text.best, called.best)
        self.assertEqual(text.objective, called.objective)

    def test_an_exception_of_the_callable_is_raised(self):
        def broken(res):
            raise KeyError("nessuna")
        with self.assertRaises(KeyError):
            condotto.optimize({"length_mm": (1000, 4000)}, objective=broken, evaluations=5, **SHORT)

    def test_a_target_beyond_reach_gives_the_closest(self):
        # The reflected suction at the first sensor comes at 14.28 ms at the
        # shortest duct, 2 m: 5 ms cannot be had.
        with self.assertWarnsRegex(RuntimeWarning, "14.2778"):
            r = condotto.optimize({"length_mm": (2000, 8000)}, objective="aspirazione", goal=5, x2_mm=1000)
        self.assertFalse(r.target_reached)
        self.assertAlmostEqual(r.best["length_mm"], 2000, delta=1)
        self.assertAlmostEqual(r.objective, 14.28, delta=0.05)
        reached = condotto.optimize({"length_mm": (2000, 8000)}, objective="aspirazione", goal=20, x2_mm=1000)
        self.assertTrue(reached.target_reached)
        self.assertAlmostEqual(reached.objective, 20, delta=0.02)

    def test_refusals_name_what_is_wrong(self):
        cases = [
            (dict(vary={"lunghezza": (1000, 4000)}), "non è una chiave degli ingressi"),
            (dict(vary={"length_mm": 5}), "vary"),
            (dict(vary={"length_mm": (4000, 1000)}), "il primo deve essere minore"),
            (dict(vary={"length_mm": (1000, 400000)}), "400000"),
            (dict(vary={"length_mm": (1000, 4000)}, goal="massimo"), "goal"),
            (dict(vary={"length_mm": (1000, 4000)}, method="newton"), "newton"),
            (dict(vary={"length_mm": (1000, 4000)}, objective="pico"), "pico"),
            (dict(vary=[1, 2]), "vary"),
        ]
        for kwargs, says in cases:
            with self.subTest(kwargs=kwargs):
                with self.assertRaises(condotto.InputError) as e:
                    condotto.optimize(**kwargs, **SHORT)
                self.assertIn(says, str(e.exception))


def _measured(delay_ms=0.2, friction=0.0075):
    """The first sensor of a run with friction 0.0075, delayed, as gauge kPa."""
    truth = condotto.run(friction=friction, steps=800)
    return pd.DataFrame({"t [ms]": truth.time * 1e3 + delay_ms, "p1 [kPa]": (truth.sensor1 - 1.0) * 101.325})


class CalibrateTest(unittest.TestCase):
    FIT = {"friction": (0.003, 0.012, 0.006), "shift_ms": (-1, 1)}

    def test_the_fit_from_a_dataframe_and_from_its_file(self):
        frame = _measured()
        r = condotto.calibrate(frame, fit=self.FIT, gauge=True, steps=800, threads=2)
        self.assertAlmostEqual(r.best["friction"], 0.0075, delta=0.0075 * 0.01)
        self.assertAlmostEqual(r.shift_ms, 0.2, delta=0.01)
        self.assertGreater(r.uncertainty["friction"], 0)
        self.assertLess(r.rms, 1e-3)
        self.assertEqual(r.objective, r.rms)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "misure.csv")
            frame.to_csv(path, index=False)
            again = condotto.calibrate(path, fit=self.FIT, gauge=True, steps=800, threads=2)
        self.assertEqual(again.best, r.best)
        self.assertEqual(again.shift_ms, r.shift_ms)

    def test_the_reference_of_gauge_pressures_is_added(self):
        # The same absolute pressures relative to 100 kPa.
        frame = _measured()
        shifted = frame.assign(**{"p1 [kPa]": frame["p1 [kPa]"] + 1.325})
        a = condotto.calibrate(frame, fit=self.FIT, gauge=True, steps=800)
        b = condotto.calibrate(shifted, fit=self.FIT, gauge=True, reference_kpa=100.0, steps=800)
        # Within the search's tolerance (1e-4 of the bound's span); an
        # ignored reference would leave 1.325 kPa = 0.013 atm in the RMS.
        self.assertAlmostEqual(a.best["friction"], b.best["friction"], delta=2e-6)
        self.assertAlmostEqual(a.rms, b.rms, delta=1e-6)

    def test_a_trace_that_does_not_overlap_the_run_is_refused(self):
        late = _measured(delay_ms=1000)
        with self.assertRaises(condotto.InputError) as e:
            condotto.calibrate(late, fit=self.FIT, gauge=True, steps=800)
        self.assertIn("non si sovrappone", str(e.exception))


if __name__ == "__main__":
    unittest.main()
