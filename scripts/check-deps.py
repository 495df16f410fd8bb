#!/usr/bin/python3
"""Checks that a fresh Debian machine gets every package the build used.

    scripts/check-deps.py BUILD_DIR [PACKAGE ...]

With no packages, the list is taken from `scripts/install-deps.sh --list`.

The files the build read are gathered from the build tree:
  - the headers of every compiled object (`ninja -t deps`);
  - the package configuration files that find_package found (the *_DIR
    entries of CMakeCache.txt: the config and target files in those folders);
  - the libraries and tools named in build.ninja (link lines, compilers, moc,
    cmake itself) and the programs that the configuration ran (CMakeCache.txt);
  - the compiler's own programs (cc1plus, as, ld).
Each file outside the source and build trees is mapped to the Debian package
that owns it (dpkg's file lists). The check fails, naming the package and the
file, for every package that is neither in the dependency closure of the
install list (`apt-cache depends --recurse` without Recommends and Suggests:
what a fresh `apt-get install --no-install-recommends` brings) nor Essential
or of Priority required; and it fails for every such file that no package
owns (a hand-installed header, a /usr/local library). Exit status 0 when
nothing is missing, 1 otherwise, 2 for a wrong call.
"""

import glob
import os
import re
import subprocess
import sys

DEPENDS_FLAGS = ["--recurse", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
                 "--no-replaces", "--no-enhances"]

# Merged /usr: a file reached as /usr/lib/x may be listed by dpkg as /lib/x.
MERGED = ("/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/")


def file_owners():
    """Path -> package, from dpkg's file lists."""
    owners = {}
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[:-len(".list")].split(":")[0]
        with open(listing, errors="replace") as f:
            for line in f:
                owners.setdefault(line.rstrip("\n"), package)
    return owners


def owner_of(path, owners):
    candidates = [path, os.path.realpath(path)]
    for p in list(candidates):
        if p.startswith("/usr/") and p[4:].startswith(MERGED):
            candidates.append(p[4:])
        elif p.startswith(MERGED):
            candidates.append("/usr" + p)
    for p in candidates:
        if p in owners:
            return owners[p]
    return None


def closure(packages):
    """The packages that installing `packages` without recommends brings."""
    if not packages:
        return set()
    out = subprocess.run(["apt-cache", "depends", *DEPENDS_FLAGS, *packages],
                         capture_output=True, text=True).stdout
    names = set(packages)
    for line in out.splitlines():
        m = re.match(r"^\s*(?:\|?(?:Pre)?Depends:\s*)?<?([a-z0-9][a-z0-9+.\-]*)(?::[a-z0-9]+)?>?\s*$", line)
        if m:
            names.add(m.group(1))
    return names


def base_packages():
    """Essential packages and those of Priority required: on every Debian machine."""
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Essential} ${Priority}\n"],
                         capture_output=True, text=True).stdout
    base = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and (fields[1] == "yes" or fields[2] == "required"):
            base.add(fields[0])
    return base


def inside(path, trees):
    real = os.path.realpath(path)
    return any(real == t or real.startswith(t + os.sep) for t in trees)


def used_files(build):
    """Absolute paths of the files the build read or ran."""
    files = set()

    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True)
    if deps.returncode != 0:
        raise SystemExit(f"check-deps: 'ninja -t deps' non riesce in {build}: {deps.stderr.strip()}")
    for line in deps.stdout.splitlines():
        if line.startswith((" ", "\t")):
            p = line.strip()
            files.add(p if os.path.isabs(p) else os.path.normpath(os.path.join(build, p)))

    cache_path = os.path.join(build, "CMakeCache.txt")
    cache = open(cache_path, errors="replace").read() if os.path.exists(cache_path) else ""
    for m in re.finditer(r"^\w+_DIR:(?:PATH|INTERNAL|STATIC)=(/\S+)$", cache, re.M):
        folder = m.group(1)
        if os.path.isdir(folder):
            for pattern in ("*Config.cmake", "*-config.cmake", "*ConfigVersion.cmake", "*Targets*.cmake"):
                files.update(glob.glob(os.path.join(folder, pattern)))
    # Programs that the configuration found and ran (a library found there is
    # used only when it reaches a link line, read from build.ninja below).
    for m in re.finditer(r"^\w+:FILEPATH=(/\S+)$", cache, re.M):
        p = m.group(1)
        if os.access(p, os.X_OK) and not re.search(r"\.(so(\.\d+)*|a)$", p):
            files.add(p)

    path_token = re.compile(r"(?<![\w.$])(/[A-Za-z0-9_+.,@%=/\-]+)")
    for ninja_file in glob.glob(os.path.join(build, "**", "*.ninja"), recursive=True):
        with open(ninja_file, errors="replace") as f:
            for line in f:
                for p in path_token.findall(line):
                    files.add(p.rstrip(",;"))

    compiler = re.search(r"^CMAKE_CXX_COMPILER:(?:FILEPATH|STRING)=(\S+)$", cache, re.M)
    if compiler:
        for prog in ("cc1plus", "as", "ld"):
            r = subprocess.run([compiler.group(1), f"-print-prog-name={prog}"], capture_output=True, text=True)
            name = r.stdout.strip()
            if name and not os.path.isabs(name):
                name = subprocess.run(["sh", "-c", f"command -v {name}"], capture_output=True,
                                      text=True).stdout.strip()
            if name:
                files.add(name)

    return {f for f in files if os.path.isfile(f)}


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 2
    build = os.path.abspath(argv[1])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    packages = argv[2:]
    if not packages:
        listed = subprocess.run(["bash", os.path.join(source, "scripts", "install-deps.sh"), "--list"],
                                capture_output=True, text=True, check=True).stdout
        packages = listed.split()
    if not os.path.exists(os.path.join(build, "build.ninja")):
        print(f"check-deps: {build} non contiene una build Ninja", file=sys.stderr)
        return 2

    owners = file_owners()
    have = closure(packages) | base_packages()
    trees = [os.path.realpath(source), os.path.realpath(build)]
    missing, unowned = {}, []
    for f in sorted(used_files(build)):
        if inside(f, trees):
            continue
        package = owner_of(f, owners)
        if package is None:
            unowned.append(f)
        elif package not in have:
            missing.setdefault(package, f)

    for package, f in sorted(missing.items()):
        print(f"manca il pacchetto {package}: la build usa {f}, ma l'elenco di scripts/install-deps.sh "
              f"non lo installa")
    for f in unowned:
        print(f"file senza pacchetto: la build usa {f}, che nessun pacchetto Debian installa")
    if missing or unowned:
        return 1
    print(f"dipendenze complete: {len(packages)} pacchetti nell'elenco, {len(have)} con le loro dipendenze")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
