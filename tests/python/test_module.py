"""The Python module against condotto-run and the core's own sweep."""

import json
import os
import signal
import subprocess
import tempfile
import threading
import unittest
import warnings

import numpy as np

import condotto

SHORT = dict(length_mm=600, x1_mm=50, x2_mm=400, pressure_atm=2.5)


class RunTest(unittest.TestCase):
    def test_arrays_equal_the_result_file_that_condotto_run_writes(self):
        with tempfile.TemporaryDirectory() as d:
            subprocess.run([os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-run"), "--lunghezza", "600",
                            "--sensore1", "50", "--sensore2", "400", "--pressione", "2.5", "--gas", "scarico",
                            "--file", "r.cnd"], cwd=d, check=True, capture_output=True)
            from_file = condotto.read(os.path.join(d, "r.cnd"))
            os.rename(os.path.join(d, "r.json"), os.path.join(d, "kept.json"))
            alone = condotto.read(os.path.join(d, "r.cnd"))
            os.rename(os.path.join(d, "kept.json"), os.path.join(d, "r.json"))
            r = condotto.run(gas="scarico", **SHORT, file=os.path.join(d, "py.cnd"))
            # The same bytes as condotto-run's file, on the writer thread or not.
            with open(os.path.join(d, "r.cnd"), "rb") as a, open(os.path.join(d, "py.cnd"), "rb") as b:
                self.assertEqual(a.read(), b.read())
            # Its inputs beside the file under its name, as condotto-run writes them.
            with open(os.path.join(d, "r.json")) as a, open(os.path.join(d, "py.json")) as b:
                self.assertEqual(json.load(a), json.load(b))
        self.assertEqual((r.steps, r.meshes), (2500, 20))
        self.assertEqual((from_file.steps, from_file.meshes), (2500, 20))
        # The inputs from the set beside the file; without it only the length.
        self.assertEqual(from_file.inputs, r.inputs)
        self.assertEqual(alone.inputs, dict(dict.fromkeys(r.inputs), length_mm=600))
        # The time line holds 15 significant digits.
        for name in ("time", "plenum_pressure", "sensor1", "sensor2"):
            np.testing.assert_allclose(getattr(r, name), getattr(from_file, name), rtol=1e-14, atol=0, err_msg=name)
        self.assertEqual(r.sensors.shape, (2500, 2))
        np.testing.assert_array_equal(r.sensors[:, 1], r.sensor2)
        np.testing.assert_allclose(r.x_bounds, from_file.x_bounds, atol=0.005e-3)
        # The mesh lines: pressures with 3 decimals, the wave travel with 1 [mm].
        held = set(from_file.fields)
        self.assertTrue({"pL", "pR"} <= held, held)
        for key in held:
            a, b = r.fields[key], from_file.fields[key]
            self.assertEqual(a.shape, (2500, 20))
            self.assertEqual(a.dtype, np.float32)
            tolerance = 0.05e-3 if key == "wave_travel" else 0.0005
            self.assertLessEqual(float(np.max(np.abs(a.astype(np.float64) - b))), tolerance * 1.001, key)
        self.assertEqual(set(r.fields), set(r.quantities))

    def test_summary_and_dataframe(self):
        r = condotto.run(**SHORT)
        s = r.summary
        self.assertEqual(s["error"], "")
        self.assertEqual((s["records"], s["meshes"], s["length_mm"], s["gas"]), (2500, 20, 600, "aria"))
        self.assertEqual(s["sensor2_peak"], r.sensor2.max())
        self.assertEqual(s["sensor2_peak_time"], r.time[np.argmax(r.sensor2)])
        # The same case in the core's pool gives the same bits.
        self.assertEqual(condotto.sweep([SHORT])[0], s)
        try:
            import pandas  # noqa: F401
        except ImportError:
            return
        frame = r.to_dataframe()
        self.assertEqual(frame.shape, (2500, 5))
        self.assertEqual(r.to_dataframe(field=True).shape[0], 2500 * 20)

    def test_errors_are_exceptions_with_the_italian_message(self):
        with self.assertRaises(ValueError) as e:
            condotto.run(length_mm=10)
        self.assertIsInstance(e.exception, condotto.InputError)
        self.assertIn("Lunghezza del condotto", str(e.exception))
        with self.assertRaises(ValueError):
            condotto.run(gas="elio")
        with self.assertRaises(OSError):
            condotto.read(os.path.join(tempfile.gettempdir(), "non-esiste-condotto.cnd"))

    def test_read_refuses_what_is_no_result_file(self):
        # A device that never ends, a folder, a file with NUL bytes: refused
        # with the message naming it, never read for ever.
        with tempfile.TemporaryDirectory() as d:
            nul = os.path.join(d, "nul.cnd")
            with open(nul, "wb") as f:
                f.write(b"\0" * 100000)
            for path, says in (("/dev/zero", "dispositivo"), (d, "cartella"), (nul, "byte nullo")):
                with self.subTest(path=path):
                    with self.assertRaises(OSError) as e:
                        condotto.read(path)
                    self.assertIn(says, str(e.exception))
                    self.assertIn(path, str(e.exception))

    def test_sweep_rows_in_order_failed_cases_keep_their_error(self):
        cases = [dict(SHORT, pressure_atm=p) for p in (1.5, 2.0, 3.0)]
        cases.insert(1, dict(SHORT, x2_mm=900))
        rows = condotto.sweep(cases, threads=3)
        self.assertEqual([r["pressure_atm"] for r in rows], [1.5, 2.5, 2.0, 3.0])
        self.assertIn("secondo sensore", rows[1]["error"])
        # A refused case has no plenum state, peak, time or arrival: None, not 0.
        for key in ("plenum_pressure", "valve_mass", "sensor1_peak", "sensor1_peak_time", "sensor2_arrival_time"):
            self.assertIsNone(rows[1][key], key)
        for case, row in zip(cases, rows):
            if not row["error"]:
                self.assertEqual(row, condotto.run(**case).summary)
        with_arrays = condotto.sweep(cases[:1], arrays=True)
        self.assertEqual(with_arrays[0].summary, rows[0])
        self.assertEqual(with_arrays[0].fields["p"].shape, (2500, 20))
        try:
            import pandas as pd
        except ImportError:
            return
        self.assertEqual(condotto.sweep(pd.DataFrame(cases)), rows)
        # A column that some rows leave out: their empty cells (NaN) take the
        # default, as a key left out of a dict does.
        ragged = [SHORT, dict(SHORT, volume_l=2.0), dict(SHORT, gas="scarico")]
        self.assertEqual(condotto.sweep(pd.DataFrame(ragged)), condotto.sweep(ragged))
        with self.assertRaises(condotto.InputError):
            condotto.sweep([dict(SHORT, length_mm=None)])

    def test_refused_values_name_the_key_the_value_and_what_is_accepted(self):
        # bool and bytes are no numbers a user means, though float() takes them.
        cases = [
            (lambda: condotto.run(volume_l=True), ["volume_l", "True", "non è un numero", "in l"]),
            (lambda: condotto.run(pressure_atm=b"2"), ["pressure_atm", "b'2'", "non è un numero"]),
            (lambda: condotto.run(length_mm="3000"), ["length_mm", "'3000'", "non è un numero"]),
            (lambda: condotto.run(gas=1), ["gas", "1", "\"aria\" (\"air\") oppure \"scarico\" (\"exhaust\")"]),
            (lambda: condotto.sweep("abc"), ["cases", "'abc'", "elenco di dizionari"]),
            (lambda: condotto.sweep({"length_mm": 1000}), ["cases", "elenco di dizionari"]),
            (lambda: condotto.sweep([SHORT, 1]), ["cases[1]", "il valore 1", "dizionario di ingressi"]),
            (lambda: condotto.sweep([dict(SHORT, x1_mm=True)]), ["cases[0]", "x1_mm", "True"]),
            (lambda: condotto.sweep([{"lunghezza": 1}]), ["cases[0]", "\"lunghezza\"", "length_mm"]),
            (lambda: condotto.sweep([SHORT], threads=10**12), ["threads", "1000000000000", "da 0", "1024"]),
            (lambda: condotto.sweep([SHORT], threads=True), ["threads", "True"]),
            (lambda: condotto.sweep([SHORT], threads=-1), ["threads", "-1"]),
        ]
        for call, parts in cases:
            with self.subTest(parts=parts):
                with self.assertRaises(condotto.InputError) as e:
                    call()
                for part in parts:
                    self.assertIn(part, str(e.exception))
        # numpy's numbers are numbers, numpy's bool is not.
        self.assertEqual(condotto.run(**dict(SHORT, volume_l=np.float32(1.0))).summary["volume_l"], 1.0)
        self.assertEqual(len(condotto.sweep([SHORT], threads=np.int64(1))), 1)
        with self.assertRaises(condotto.InputError):
            condotto.run(volume_l=np.bool_(True))

    def test_a_result_file_named_json_is_refused_as_condotto_run_refuses_it(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.json")
            with open(path, "w") as f:
                f.write("mine")
            with self.assertRaises(condotto.InputError) as e:
                condotto.run(**SHORT, file=path)
            self.assertIn("estensione .json", str(e.exception))
            self.assertTrue(str(e.exception).startswith("file: "), str(e.exception))
            with open(path) as f:
                self.assertEqual(f.read(), "mine")
            tool = subprocess.run([os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-run"), "--file", "y.json"],
                                  cwd=d, capture_output=True, text=True, env=dict(os.environ, LANG="C", LC_ALL=""))
            self.assertEqual(tool.returncode, 2)
            self.assertIn(str(e.exception).replace(path, "y.json"), tool.stderr)
        # An empty name is refused too; None writes no file.
        with self.assertRaises(condotto.InputError) as e:
            condotto.run(**SHORT, file="")
        self.assertEqual(str(e.exception), "file: il nome del file dei risultati è vuoto.")

    def test_default_threads_follow_the_affinity_mask(self):
        saved = os.sched_getaffinity(0)
        self.assertLessEqual(condotto._core.default_threads(), len(saved))
        os.sched_setaffinity(0, {min(saved)})
        try:
            under_one = condotto._core.default_threads()
        finally:
            os.sched_setaffinity(0, saved)
        self.assertEqual(under_one, 1)

    def test_ctrl_c_stops_the_sweep_and_returns_the_rows_done(self):
        # Far more cases than run in the second before Ctrl-C.
        cases = [dict(SHORT, length_mm=300, x2_mm=200, pressure_atm=1.5 + i * 1e-4) for i in range(20000)]
        timer = threading.Timer(1.0, os.kill, (os.getpid(), signal.SIGINT))
        timer.start()
        try:
            with warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                rows = condotto.sweep(cases, threads=2)
        except KeyboardInterrupt:
            self.fail("Ctrl-C raised KeyboardInterrupt instead of returning the rows done")
        finally:
            timer.join()
        self.assertGreater(len(rows), 0)
        self.assertLess(len(rows), len(cases))
        # The rows done are the first cases, in case order.
        self.assertEqual([r["pressure_atm"] for r in rows], [c["pressure_atm"] for c in cases[:len(rows)]])
        messages = [str(w.message) for w in caught if issubclass(w.category, RuntimeWarning)]
        self.assertEqual(len(messages), 1, messages)
        self.assertIn("interrotto da Ctrl-C: %d casi su %d" % (len(rows), len(cases)), messages[0])


if __name__ == "__main__":
    unittest.main()
