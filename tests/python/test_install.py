"""make install's Python package: under the prefix /usr where Debian's
python3 reads its own packages, under a user's ~/.local where the user site
is; a fresh /usr/bin/python3 imports it there with its metadata."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.environ.get("CONDOTTO_BUILD_DIR")
CMAKE = os.environ.get("CONDOTTO_CMAKE", "cmake")
VERSION = "import condotto, importlib.metadata as m; print(condotto.__file__); print(condotto.__version__, m.version('condotto'))"


def install(prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], env=env, check=True, capture_output=True)


def fresh_python(home, code, pythonpath=None):
    """/usr/bin/python3 with only what a user's shell gives it: HOME, PATH."""
    env = {"HOME": home, "PATH": "/usr/bin:/bin", "PYTHONDONTWRITEBYTECODE": "1"}
    if pythonpath:
        env["PYTHONPATH"] = pythonpath
    done = subprocess.run([sys.executable, "-c", code], env=env, cwd=home, capture_output=True, text=True)
    return done.returncode, done.stdout.split("\n"), done.stderr


@unittest.skipIf(BUILD is None, "CONDOTTO_BUILD_DIR not set")
class InstallTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_the_user_site_of_home_finds_the_package(self):
        home = os.path.join(self.root, "home")
        os.makedirs(home)
        install(os.path.join(home, ".local"))
        status, out, err = fresh_python(home, "import site; print(site.getusersitepackages())\n" + VERSION)
        self.assertEqual(status, 0, err)
        site = out[0]
        self.assertEqual(out[1], os.path.join(site, "condotto", "__init__.py"))
        self.assertEqual(*out[2].split())  # __version__ is the metadata's
        for name in ("py.typed", "__init__.pyi"):
            self.assertTrue(os.path.isfile(os.path.join(site, "condotto", name)), name)
        # The metadata lists every file, each with its hash.
        info = os.path.join(site, "condotto-%s.dist-info" % out[2].split()[0])
        with open(os.path.join(info, "RECORD")) as f:
            record = [line.split(",") for line in f.read().splitlines()]
        listed = {row[0] for row in record}
        self.assertIn("condotto/py.typed", listed)
        self.assertTrue(all(row[1].startswith("sha256=") for row in record if not row[0].endswith("RECORD")))
        for root, _, files in os.walk(os.path.join(site, "condotto")):
            for name in files:
                self.assertIn(os.path.relpath(os.path.join(root, name), site), listed)
        # A run works from there.
        status, out, err = fresh_python(home, "import condotto; print(condotto.run(length_mm=300, x1_mm=50, "
                                              "x2_mm=200, steps=5).steps)")
        self.assertEqual((status, out[0]), (0, "5"), err)

    def test_the_prefix_usr_puts_it_where_debian_keeps_its_own(self):
        install("/usr", destdir=self.root)
        status, out, err = fresh_python(self.root, "import sys; print('/usr/lib/python3/dist-packages' in sys.path)")
        self.assertEqual((status, out[0]), (0, "True"), err)
        dist = os.path.join(self.root, "usr", "lib", "python3", "dist-packages")
        status, out, err = fresh_python(self.root, VERSION, pythonpath=dist)
        self.assertEqual(status, 0, err)
        self.assertEqual(out[0], os.path.join(dist, "condotto", "__init__.py"))
        self.assertEqual(*out[1].split())


if __name__ == "__main__":
    unittest.main()
