"""The exceptions of condotto: each is also the Python exception it stands for.

    CondottoError                      every error condotto raises on purpose
    ├── InputError(ValueError)         an input refused before the run starts; .key names it
    │   └── UnknownInputError(TypeError)   a keyword that is no input, as Python names a bad keyword
    ├── IoError(OSError)               a file that cannot be read or written; .errno, .filename
    │                                  (FileNotFoundError, PermissionError, IsADirectoryError too,
    │                                  where the cause is one of theirs)
    └── RunError(RuntimeError)         a run that failed while it computed; .result holds what it
                                       computed before the failure, .status, .message, .step
"""

import errno as _errno
import os as _os


class CondottoError(Exception):
    """Base of every error that condotto raises on purpose.

    The message is in the language of the locale (English under an English
    ``LC_ALL``, ``LC_MESSAGES`` or ``LANG``, Italian otherwise), as in the
    command-line tools.
    """


class InputError(CondottoError, ValueError):
    """An input refused before the run starts.

    Attributes
    ----------
    key : str or None
        The input's key as the keywords and the input sets name it
        (``"length_mm"``, ``"valve.open_ms"``, ``"gas"``, ``"file"``,
        ``"threads"``, ...); None when the refusal concerns no single key.
    """

    def __init__(self, message, key=None):
        super().__init__(message)
        self.key = key or None

    def __reduce__(self):
        # Whole across processes (Dask, multiprocessing): the key too.
        return type(self), (str(self), self.key)


class UnknownInputError(InputError, TypeError):
    """A keyword (or a case's key) that is no input of the run.

    A ``TypeError`` as Python raises for an unexpected keyword argument, and
    an `InputError` whose `key` is the name given.
    """


class IoError(CondottoError, OSError):
    """A file that cannot be opened, read or written.

    Attributes
    ----------
    errno : int or None
        The system's error number where the cause is known (``ENOENT``,
        ``EACCES``, ``EISDIR``), else None.
    filename : str or None
        The file's path as given.
    """

    def __init__(self, message, filename=None, code=None):
        if code is None:
            super().__init__(message)
        else:
            super().__init__(code, message)
        self.filename = filename

    def __reduce__(self):
        return type(self), (str(self), self.filename, self.errno)

    def __str__(self):
        # OSError writes "[Errno 2] message: 'name'"; the message already
        # names the file.
        if self.errno is not None:
            return str(self.strerror)
        return str(self.args[0]) if self.args else ""


class ResultFileNotFoundError(IoError, FileNotFoundError):
    """A file that does not exist (``errno.ENOENT``)."""


class ResultPermissionError(IoError, PermissionError):
    """A file that this process may not read or write (``errno.EACCES``)."""


class ResultIsADirectoryError(IoError, IsADirectoryError):
    """A folder where a file was expected (``errno.EISDIR``)."""


class RunError(CondottoError, RuntimeError):
    """A run that failed while it computed (a floating-point fault, an index
    out of range), raised with what it had computed.

    Attributes
    ----------
    result : Result
        The partial result: the steps completed before the failure, its
        ``status`` -1 and its ``message`` this error's.
    status : int
        -1, as ``result.status``.
    message : str
        The error's message, as ``str(error)``.
    step : int
        The step (1-based) during which the run failed.
    """

    def __init__(self, message, result=None, step=None):
        super().__init__(message)
        self.message = message
        self.result = result
        self.status = -1
        self.step = step

    def __reduce__(self):
        return type(self), (self.message, self.result, self.step)


def io_error(message, path):
    """An IoError for path whose type follows the cause, found from the
    file system once the read or write has failed: missing, a folder, not
    permitted; a plain IoError otherwise."""
    path = _os.fspath(path) if path is not None else None
    if path is not None:
        if not _os.path.lexists(path):
            return ResultFileNotFoundError(message, path, _errno.ENOENT)
        if _os.path.isdir(path):
            return ResultIsADirectoryError(message, path, _errno.EISDIR)
        if not _os.access(path, _os.R_OK):
            return ResultPermissionError(message, path, _errno.EACCES)
    return IoError(message, path)
