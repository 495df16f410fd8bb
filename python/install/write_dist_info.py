"""Writes the package metadata of an installed condotto: the folder
condotto-VERSION.dist-info beside the package, with METADATA, INSTALLER,
top_level.txt and RECORD (every installed file with its sha256 and size),
so that importlib.metadata.version("condotto") and pip list know it, and
pip uninstall removes it whole.

    python3 write_dist_info.py SITE_DIR VERSION
"""

import base64
import hashlib
import os
import shutil
import sys

METADATA = """Metadata-Version: 2.1
Name: condotto
Version: {version}
Summary: A pressure pulse from a plenum along a duct: one-dimensional unsteady gas dynamics
Requires-Python: >=3.9
Requires-Dist: numpy
Provides-Extra: dataframe
Requires-Dist: pandas; extra == "dataframe"
Provides-Extra: xarray
Requires-Dist: xarray; extra == "xarray"
Requires-Dist: netCDF4; extra == "xarray"
Provides-Extra: dask
Requires-Dist: distributed; extra == "dask"
"""


def digest(path):
    """The RECORD form of a file's sha256: urlsafe base64 without padding."""
    with open(path, "rb") as f:
        value = hashlib.sha256(f.read()).digest()
    return "sha256=" + base64.urlsafe_b64encode(value).rstrip(b"=").decode()


def main(site, version):
    # An earlier version's metadata would make two versions visible.
    for name in os.listdir(site):
        if name.startswith("condotto-") and name.endswith(".dist-info"):
            shutil.rmtree(os.path.join(site, name))
    info = os.path.join(site, f"condotto-{version}.dist-info")
    os.makedirs(info)
    for name, text in (("METADATA", METADATA.format(version=version)), ("INSTALLER", "cmake\n"),
                       ("top_level.txt", "condotto\n")):
        with open(os.path.join(info, name), "w") as f:
            f.write(text)
    rows = []
    for folder in (os.path.join(site, "condotto"), info):
        for root, dirs, files in os.walk(folder):
            dirs[:] = [d for d in dirs if d != "__pycache__"]
            for name in sorted(files):
                path = os.path.join(root, name)
                rows.append(f"{os.path.relpath(path, site)},{digest(path)},{os.path.getsize(path)}")
    rows.append(f"{os.path.relpath(os.path.join(info, 'RECORD'), site)},,")
    with open(os.path.join(info, "RECORD"), "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
