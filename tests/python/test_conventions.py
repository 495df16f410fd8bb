"""The module's manners: Python's own exceptions with their attributes,
English messages under an English locale, keyword-only inputs, the gas by
its English name, a sweep's progress."""

import errno
import io
import os
import pickle
import subprocess
import sys
import tempfile
import unittest

import condotto
from condotto._progress import ProgressBar

SHORT = dict(length_mm=600, x1_mm=50, x2_mm=400, pressure_atm=2.5)


class ExceptionTest(unittest.TestCase):
    def test_refused_inputs_are_value_errors_that_name_their_key(self):
        cases = [
            (lambda: condotto.run(length_mm=10), condotto.InputError, "length_mm"),
            (lambda: condotto.run(**{"valve.open_ms": "1"}), condotto.InputError, "valve.open_ms"),
            (lambda: condotto.run(gas="elio"), condotto.InputError, "gas"),
            (lambda: condotto.run(file=""), condotto.InputError, "file"),
            (lambda: condotto.sweep([SHORT], threads=-1), condotto.InputError, "threads"),
            # A keyword that is no input: also the TypeError of a bad keyword.
            (lambda: condotto.run(bogus=1), condotto.UnknownInputError, "bogus"),
            (lambda: condotto.sweep([SHORT, {"lunghezza": 1}]), condotto.UnknownInputError, "lunghezza"),
        ]
        for call, kind, key in cases:
            with self.subTest(key=key):
                with self.assertRaises(kind) as e:
                    call()
                self.assertIsInstance(e.exception, ValueError)
                self.assertIsInstance(e.exception, condotto.CondottoError)
                self.assertEqual(e.exception.key, key)
                if kind is condotto.UnknownInputError:
                    self.assertIsInstance(e.exception, TypeError)
        with self.assertRaises(TypeError):
            condotto.run(SHORT)  # inputs are keywords only

    def test_files_that_cannot_be_read_are_os_errors_with_errno_and_filename(self):
        with tempfile.TemporaryDirectory() as d:
            garbage = os.path.join(d, "garbage.cnd")
            with open(garbage, "w") as f:
                f.write("no result file\n")
            cases = [
                (os.path.join(d, "missing.cnd"), FileNotFoundError, errno.ENOENT),
                (d, IsADirectoryError, errno.EISDIR),
                (garbage, condotto.IoError, None),
            ]
            for path, kind, code in cases:
                with self.subTest(path=path):
                    with self.assertRaises(kind) as e:
                        condotto.read(path)
                    self.assertIsInstance(e.exception, condotto.IoError)
                    self.assertEqual((e.exception.errno, e.exception.filename), (code, path))
                    self.assertIn(path, str(e.exception))
                    self.assertNotIn("Errno", str(e.exception))
            target = os.path.join(d, "no-folder", "r.cnd")
            with self.assertRaises(condotto.IoError) as e:
                condotto.run(**SHORT, file=target)
            self.assertEqual(e.exception.filename, target)

    def test_errors_cross_processes_whole(self):
        # As Dask and multiprocessing send them back: pickled.
        caught = []
        for call in (lambda: condotto.run(length_mm=10), lambda: condotto.run(bogus=1),
                     lambda: condotto.read("missing.cnd"), lambda: condotto.run(pressure_atm=40, steps=90)):
            try:
                call()
            except condotto.CondottoError as e:
                caught.append(e)
        self.assertEqual(len(caught), 4)
        for e in caught:
            with self.subTest(error=type(e).__name__):
                back = pickle.loads(pickle.dumps(e))
                self.assertIs(type(back), type(e))
                self.assertEqual(str(back), str(e))
                for name in ("key", "errno", "filename", "step", "status"):
                    self.assertEqual(getattr(back, name, None), getattr(e, name, None), name)
        self.assertEqual(back.result.steps, 84)

    def test_the_gas_by_its_english_name(self):
        for english, italian in (("air", "aria"), ("exhaust", "scarico")):
            self.assertEqual(condotto.run(**SHORT, gas=english).summary, condotto.run(**SHORT, gas=italian).summary)
        self.assertEqual(condotto.sweep([dict(SHORT, gas="exhaust")]), condotto.sweep([dict(SHORT, gas="scarico")]))

    def test_messages_follow_the_locale_as_in_the_tools(self):
        script = ("import condotto\n"
                  "for call in (lambda: condotto.run(length_mm=10), lambda: condotto.run(pressure_atm=40),\n"
                  "             lambda: condotto.read('missing.cnd')):\n"
                  "    try:\n"
                  "        call()\n"
                  "    except condotto.CondottoError as e:\n"
                  "        print(e)\n")
        expected = {
            "LANG=en_US.UTF-8": ["length_mm: Duct length: value read 10 mm", "at step 85", "Cannot open the file"],
            "LANG=C": ["length_mm: Lunghezza del condotto: valore letto 10 mm", "al passo 85", "Impossibile aprire"],
            "LANG=C LC_MESSAGES=en_GB": ["Duct length", "at step 85", "Cannot open"],
        }
        for setting, parts in expected.items():
            with self.subTest(setting=setting), tempfile.TemporaryDirectory() as d:
                env = dict(os.environ, LC_ALL="", LC_MESSAGES="")
                env.update(item.split("=") for item in setting.split())
                done = subprocess.run([sys.executable, "-c", script], cwd=d, env=env, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = done.stdout.splitlines()
                self.assertEqual(len(out), 3, out)
                for line, part in zip(out, parts):
                    self.assertIn(part, line)


class ProgressTest(unittest.TestCase):
    def test_the_callback_sees_every_case_end(self):
        cases = [dict(SHORT, pressure_atm=p) for p in (1.5, 2.0, 3.0)] + [dict(SHORT, x2_mm=900)]
        calls = []
        rows = condotto.sweep(cases, threads=2, progress=lambda *a: calls.append(a))
        self.assertEqual(len(rows), 4)
        self.assertEqual(calls[-1], (4, 4, 1))
        done = [c[0] for c in calls]
        self.assertEqual(done, sorted(set(done)))  # each count once, never back
        self.assertEqual({c[1] for c in calls}, {4})

    def test_an_exception_of_the_callback_stops_the_sweep_and_is_raised(self):
        cases = [dict(SHORT, length_mm=300, x2_mm=200)] * 2000

        def refuse(done, total, failed):
            if done:
                raise ZeroDivisionError("enough")

        with self.assertRaisesRegex(ZeroDivisionError, "enough"):
            condotto.sweep(cases, threads=2, progress=refuse)
        with self.assertRaises(TypeError):
            condotto.sweep(cases[:1], progress="yes")

    def test_the_bar_fits_a_terminal_and_stays_out_of_files(self):
        class Terminal(io.StringIO):
            def isatty(self):
                return True

        for columns in (80, 30, 12):
            with self.subTest(columns=columns):
                os.environ["COLUMNS"] = str(columns)  # what shutil reads first
                try:
                    terminal = Terminal()
                    bar = ProgressBar(terminal, notebook=False)
                    for done in range(4):
                        bar(done, 3, min(done, 1))
                finally:
                    del os.environ["COLUMNS"]
                text = terminal.getvalue()
                self.assertTrue(text.endswith("\n"))
                lines = text.rstrip("\n").split("\r")[1:]
                self.assertEqual(len(lines), 4)
                for line in lines:
                    self.assertLessEqual(len(line), columns - 1, line)
                self.assertIn("3/3 cases, 1 failed"[:columns - 1], lines[-1])
                if columns == 80:
                    self.assertTrue(lines[-1].startswith("[" + "#" * 10), lines[-1])
                    self.assertTrue(lines[0].startswith("[....."), lines[0])
        piped = io.StringIO()
        ProgressBar(piped, notebook=False)(1, 3, 0)
        self.assertEqual(piped.getvalue(), "")


if __name__ == "__main__":
    unittest.main()
