#!/usr/bin/python3
"""Converts our own Access file with a VBA project (varrowmere-mkaccess vba-project) into a
document of each embedded engine and opens the documents in LibreOffice itself (headless,
through python3-uno): the document's Basic library, named after the Access file, must hold one
module per VBA module, each the source the Access file was written with, after the
"Option VBASupport 1" line and a comment naming the Access object it came from. The office
opens the documents without running any of it.

usage: lo_modules.py <varrowmere-mkaccess> <varrowmere-convert> <work folder>
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno or no soffice)."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import uno
except ImportError:
    print("SKIP: python3-uno is not installed")
    sys.exit(77)

SOFFICE = shutil.which("soffice") or shutil.which("libreoffice")
if not SOFFICE:
    print("SKIP: LibreOffice (soffice) is not installed")
    sys.exit(77)

KIND_WORDS = {"standard": "module", "class": "class module"}


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.strip()}")


def expected_modules(folder):
    """Basic module name -> the text the document must hold, from the sources the writer used."""
    expected = {}
    for path in sorted(glob.glob(os.path.join(folder, "modules", "*.txt"))):
        with open(path, encoding="utf-8", newline="") as f:
            first, source = f.read().split("\n", 1)
        kind, name = first.split("\t")
        if kind == "document":
            prefix, obj = name.split("_", 1)
            word = "form" if prefix == "Form" else "report"
        else:
            word, obj = KIND_WORDS[kind], name
        basic = "".join(c if c.isascii() and (c.isalnum() or c == "_") else "_" for c in name)
        expected[basic] = f"Option VBASupport 1\n' Access {word}: {obj}\n{source}"
    return expected


def library_seen_by_libreoffice(databases, path, library):
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    try:
        libraries = doc.BasicLibraries
        if not libraries.hasByName(library):
            return None
        libraries.loadLibrary(library)
        modules = libraries.getByName(library)
        return {name: modules.getByName(name) for name in modules.getElementNames()}
    finally:
        doc.close(True)


def main():
    mkaccess, convert, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    sources, out = os.path.join(work, "in"), os.path.join(work, "out")
    run(mkaccess, "vba-project", sources)
    expected = expected_modules(sources)
    engines = ("hsqldb", "firebird")
    for engine in engines:
        os.makedirs(os.path.join(out, engine))
        run(convert, "--engine", engine, "-o", os.path.join(out, engine),
            os.path.join(sources, "vba-project.accdb"))

    profile = tempfile.mkdtemp(prefix="varrowmere-lo-profile-")
    pipe = f"varrowmere_modules_{os.getpid()}"
    office = subprocess.Popen(
        [SOFFICE, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         f"--accept=pipe,name={pipe};urp;"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    desktop = None
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        deadline = time.time() + 90
        while context is None:
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            except Exception:
                if time.time() > deadline or office.poll() is not None:
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.5)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        databases = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.sdb.DatabaseContext", context)
        seen = {engine: library_seen_by_libreoffice(
            databases, os.path.join(out, engine, "vba-project.odb"), "vba_project")
            for engine in engines}
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(office.pid, 9)
            office.wait()
        shutil.rmtree(profile, ignore_errors=True)
        for leftover in glob.glob(os.path.join(tempfile.gettempdir(), f"OSL_PIPE_*_{pipe}")):
            os.remove(leftover)

    failures = []
    for engine, modules in seen.items():
        if modules is None:
            failures.append(f"{engine}: the document has no Basic library vba_project")
            continue
        if sorted(modules) != sorted(expected):
            failures.append(f"{engine}: modules {sorted(modules)}, not {sorted(expected)}")
        for name, text in expected.items():
            if name in modules and modules[name] != text:
                failures.append(f"{engine}: module {name} holds {modules[name][:200]!r}...")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"LibreOffice finds the {len(expected)} modules with their source, in both engines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
