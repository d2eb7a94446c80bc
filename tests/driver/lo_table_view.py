#!/usr/bin/python3
"""How LibreOffice itself (headless, python3-uno) shows the converted tables: numbers and dates
right-aligned in the table view, text left, and a field in Access's named Currency format in the
currency of the user's locale. The design fixture is converted and opened under de_DE (euro)
and en_US (dollar), for HSQLDB and Firebird documents.

usage: lo_table_view.py <varrowmere-mkaccess> <varrowmere-convert> <work folder>
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno, no soffice, or the two locales are
not installed: locales-all)."""

import locale
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "office"))
import lo_acceptance  # noqa: E402  (skips with 77 itself when python3-uno is missing)
import uno  # noqa: E402

LOCALES = {"de_DE.UTF-8": "\u20ac", "en_US.UTF-8": "$"}
RIGHT = 2  # com.sun.star.awt.TextAlign


def installed(name):
    try:
        saved = locale.setlocale(locale.LC_MONETARY)
        locale.setlocale(locale.LC_MONETARY, name)
        locale.setlocale(locale.LC_MONETARY, saved)
        return True
    except locale.Error:
        return False


def check_orders(context, path, symbol, failures):
    source = lo_acceptance.database_context(context).getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        columns = connection.getTables().getByName("Orders").Columns
        aligned = {name: columns.getByName(name).Align
                   for name in ("OrderID", "CustomerID", "Amount", "Note")}
        right = sorted(name for name, align in aligned.items() if align == RIGHT)
        if right != ["Amount", "CustomerID", "OrderID"]:
            failures.append(f"{path}: right-aligned columns {right} (Align {aligned})")
        key = columns.getByName("Amount").FormatKey
        if key is None:
            failures.append(f"{path}: Orders.Amount has no format")
            return
        formatter = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.util.NumberFormatter", context)
        formatter.attachNumberFormatsSupplier(source.NumberFormatsSupplier)
        shown = formatter.convertNumberToString(key, 1234.5)
        if symbol not in shown or "1" not in shown:
            failures.append(f"{path}: 1234.5 in Orders.Amount's format shows {shown!r}, "
                            f"not in {symbol}")
        if symbol != "$" and "$" in shown:
            failures.append(f"{path}: the currency shows a dollar sign: {shown!r}")
    finally:
        connection.close()
        doc.close(True)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    missing = [name for name in LOCALES if not installed(name)]
    if missing:
        print(f"SKIP: locales {missing} are not installed (locales-all)")
        return 77
    mkaccess, convert, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source_dir = os.path.join(work, "source")
    os.makedirs(source_dir)
    subprocess.run([mkaccess, "fixtures", source_dir], check=True, capture_output=True,
                   timeout=120)
    failures = []
    for name, symbol in LOCALES.items():
        environment = {"LC_ALL": name, "LANG": name, "LANGUAGE": ""}
        steps = []
        for engine in ("hsqldb", "firebird"):
            out_dir = os.path.join(work, name, engine)
            os.makedirs(out_dir)
            # The design fixture breaks one of its relationships: status 1, document written.
            subprocess.run([convert, "--engine", engine, "-o", out_dir,
                            os.path.join(source_dir, "design.mdb")],
                           capture_output=True, text=True, timeout=300,
                           env={**os.environ, **environment})
            document = os.path.join(out_dir, "design.odb")
            if not os.path.exists(document):
                print(f"FAIL: design.mdb not converted ({engine}, {name})")
                return 1
            steps.append((f"{engine} under {name}",
                          lambda context, found, d=document, s=symbol:
                              check_orders(context, d, s, found)))
        lo_acceptance.with_office(environment, steps, failures)
    for failure in failures:
        print("FAIL:", failure)
    print("table views: %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
