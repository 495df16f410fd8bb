#!/usr/bin/python3
"""The dependency check itself: it must fail for an install list that lacks a
package whose files the build read, and for a file that no package owns.

    test_check_deps.py SOURCE_DIR BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD = sys.argv[1], sys.argv[2]
CHECK = os.path.join(SOURCE, "scripts", "check-deps.py")


def install_list():
    out = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "install-deps.sh"), "--list"],
                         capture_output=True, text=True, check=True).stdout
    return out.split()


def with_window(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        return any(line.strip() in ("CONDOTTO_WINDOW:BOOL=ON", "CONDOTTO_WINDOW:BOOL=TRUE") for line in cache)


def check(build, packages):
    return subprocess.run(["/usr/bin/python3", CHECK, build, *packages], capture_output=True, text=True)


class CheckDeps(unittest.TestCase):
    def test_full_list_passes(self):
        r = check(BUILD, install_list())
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_list_without_one_package_fails_naming_it(self):
        # The window's build reads the OpenGL headers only through Qt Gui's
        # configuration (a package no source names); a build without the
        # window reads none of them: there, the optimiser's library.
        second = ("libqt6opengl6-dev", "Qt6") if with_window(BUILD) else ("libnlopt-cxx-dev", "/usr/include/nlopt")
        for package, file_part in (("libcli11-dev", "/usr/include/CLI/"), second):
            with self.subTest(package=package):
                r = check(BUILD, [p for p in install_list() if p != package])
                self.assertEqual(r.returncode, 1, r.stdout)
                lines = [l for l in r.stdout.splitlines() if f"pacchetto {package}:" in l]
                self.assertTrue(lines, r.stdout)
                self.assertIn(file_part, lines[0])

    def test_file_that_no_package_owns_fails(self):
        with tempfile.TemporaryDirectory() as outside, tempfile.TemporaryDirectory() as build:
            library = os.path.join(outside, "libamano.so")
            open(library, "w").close()
            with open(os.path.join(build, "build.ninja"), "w") as f:
                f.write("rule link\n  command = /usr/bin/c++ -o $out $in\n"
                        f"build prog: link main.o\n  LINK_LIBRARIES = {library}\n")
            r = check(build, install_list())
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            self.assertIn(f"file senza pacchetto: la build usa {library}", r.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
