#!/usr/bin/python3
"""Converts our own Access file of pictures with --binary, once into each engine's document, and
opens the documents in LibreOffice itself (headless, through python3-uno): the picture carried
from an OLE Object field must read back byte for byte as the original image file, and the
packaged file as the original file, from the HSQLDB document and the Firebird document alike.

usage: lo_pictures.py <varrowmere-mkaccess> <varrowmere-convert> <work folder>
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


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.strip()}")


def pictures_seen_by_libreoffice(databases, path):
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            statement = connection.createStatement()
            rs = statement.executeQuery(
                'SELECT "ID", "Picture" FROM "Pictures" ORDER BY "ID"')
            rows = {}
            while rs.next():
                data = rs.getBytes(2)
                rows[rs.getLong(1)] = None if rs.wasNull() else bytes(data.value)
            return rows
        finally:
            connection.close()
    finally:
        doc.close(True)


def main():
    mkaccess, convert, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    sources, out = os.path.join(work, "in"), os.path.join(work, "out")
    run(mkaccess, "fixtures", sources)
    bitmap = os.path.join(work, "original.bmp")
    run(mkaccess, "bitmap", bitmap)
    engines = ("hsqldb", "firebird")
    for engine in engines:
        os.makedirs(os.path.join(out, engine))
        run(convert, "--binary", "--engine", engine, "-o", os.path.join(out, engine),
            os.path.join(sources, "pictures.mdb"))
    with open(bitmap, "rb") as f:
        original = f.read()

    profile = tempfile.mkdtemp(prefix="varrowmere-lo-profile-")
    pipe = f"varrowmere_pictures_{os.getpid()}"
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
        seen = {engine: pictures_seen_by_libreoffice(
            databases, os.path.join(out, engine, "pictures.odb")) for engine in engines}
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
    for engine, rows in seen.items():
        if rows.get(1) != original:
            got = rows.get(1)
            failures.append(f"{engine}: picture: {len(got) if got else 0} bytes, not the "
                            f"{len(original)}-byte original bitmap")
        if rows.get(2) != b"Hello, file\n":
            failures.append(f"{engine}: packaged file: {rows.get(2)!r}")
        if rows.get(3) != bytes([0, 1, 2, 0xFF]) or rows.get(4) is not None:
            failures.append(f"{engine}: plain bytes and Null: {rows.get(3)!r}, {rows.get(4)!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("LibreOffice reads the carried picture and file byte for byte, from both engines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
