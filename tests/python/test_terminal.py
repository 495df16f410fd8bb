"""condotto-sweep's progress line on a real terminal (a pseudo-terminal of
a given width): every line drawn fits the terminal less one column, whatever
COLUMNS says; the terminal's own width comes first."""

import fcntl
import os
import pty
import struct
import subprocess
import termios
import unittest


def drawn_lines(columns):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    tool = os.path.join(os.environ["CONDOTTO_BIN_DIR"], "condotto-sweep")
    env = dict(os.environ, LANG="C", LC_ALL="", LC_MESSAGES="", COLUMNS="200")
    process = subprocess.Popen([tool, "--lunghezza", "300", "--sensore1", "50", "--sensore2", "200,250,900"],
                               stdout=subprocess.DEVNULL, stderr=slave, env=env)
    os.close(slave)
    out = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the tool has closed the terminal
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    process.wait()
    text = out.decode().replace("\r\n", "\n").replace("\r", "\n")
    return process.returncode, [line for line in text.split("\n") if line]


class TerminalTest(unittest.TestCase):
    def test_progress_line_fits_the_terminal(self):
        for columns, shows in ((120, "] 3/3 casi, 1 fallito, tempo rimanente"),
                               (50, "3/3 casi, 1 fallito, tempo rimanente"),
                               (30, "3/3 casi, 1 fallito, 00:00:")):
            with self.subTest(columns=columns):
                status, lines = drawn_lines(columns)
                self.assertEqual(status, 3)  # one case refused
                self.assertTrue(lines)
                for line in lines:
                    self.assertLessEqual(len(line.rstrip(" ")), columns - 1, line)
                    self.assertLessEqual(len(line), columns - 1, line)
                self.assertIn(shows, lines[-1])


if __name__ == "__main__":
    unittest.main()
