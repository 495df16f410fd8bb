"""The progress bar of condotto.sweep(progress=True): a line redrawn in a
terminal, an HTML bar updated in a Jupyter notebook, nothing elsewhere
(a file, a pipe). Called as progress(done, total, failed)."""

import shutil
import sys
import time


def _in_notebook():
    """Whether this process is a Jupyter kernel (IPython's ZMQ shell)."""
    shell = sys.modules.get("IPython")
    if shell is None:
        return False
    try:
        ip = shell.get_ipython()
    except AttributeError:
        return False
    return ip is not None and type(ip).__name__ == "ZMQInteractiveShell"


def _clock(seconds):
    """hh:mm:ss of a duration [s]."""
    seconds = int(round(seconds))
    return f"{seconds // 3600:02d}:{seconds % 3600 // 60:02d}:{seconds % 60:02d}"


class ProgressBar:
    """progress(done, total, failed) drawn as a bar.

    Parameters
    ----------
    stream : file object, optional
        Where a terminal's line goes (standard error by default); drawn
        only when it is a terminal.
    notebook : bool, optional
        Draw an HTML bar through IPython's display (default: when running
        in a Jupyter kernel).
    """

    def __init__(self, stream=None, notebook=None):
        self.stream = sys.stderr if stream is None else stream
        self.notebook = _in_notebook() if notebook is None else notebook
        self.start = time.monotonic()
        self.handle = None
        self.drawn = False

    def text(self, done, total, failed):
        """The words beside the bar: "3/10 cases, 1 failed, 00:00:12 left"."""
        words = f"{done}/{total} cases"
        if failed:
            words += f", {failed} failed"
        elapsed = time.monotonic() - self.start
        if 0 < done < total:
            words += f", {_clock(elapsed * (total - done) / done)} left"
        elif done == total:
            words += f", {_clock(elapsed)}"
        return words

    def __call__(self, done, total, failed):
        if self.notebook:
            self._html(done, total, failed)
            return
        isatty = getattr(self.stream, "isatty", None)
        if not (isatty and isatty()):
            return
        # One column short of the terminal's width: a line that fills it
        # would wrap on some terminals.
        width = shutil.get_terminal_size((80, 24)).columns - 1
        words = " " + self.text(done, total, failed)
        room = width - len(words) - 2
        if room >= 10:
            filled = room * done // total if total else room
            line = "[" + "#" * filled + "." * (room - filled) + "]" + words
        else:
            line = words.strip()[:max(width, 1)]
        self.stream.write("\r" + line.ljust(width)[:width])
        if done == total:
            self.stream.write("\n")
        self.stream.flush()
        self.drawn = True

    def _html(self, done, total, failed):
        from html import escape
        from IPython.display import HTML, display
        html = HTML(f"<progress value='{done}' max='{max(total, 1)}' style='width:40em'></progress> "
                    f"{escape(self.text(done, total, failed))}")
        if self.handle is None:
            self.handle = display(html, display_id=True)
        else:
            self.handle.update(html)
