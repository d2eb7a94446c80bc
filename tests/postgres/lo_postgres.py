#!/usr/bin/python3
"""Converts the shared Northwind fixture to the tests' PostgreSQL server with varrowmere-convert
--server, then opens the front-end document in LibreOffice itself (headless, python3-uno, its own
PostgreSQL driver): the document lists the file's tables and views and nothing of another schema,
a row edited through Base's row set is on the server when read back with psql, and the saved
queries with parameters ask for them and return the rows psql counts for the same question.

usage: lo_postgres.py <varrowmere-convert> <server socket folder> <fixtures folder> <work folder>
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno, soffice, the LibreOffice driver or
the fixtures)."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

try:
    import uno
except ImportError:
    print("SKIP: python3-uno is not installed")
    sys.exit(77)

SOFFICE = shutil.which("soffice") or shutil.which("libreoffice")
if not SOFFICE:
    print("SKIP: LibreOffice (soffice) is not installed")
    sys.exit(77)
if not glob.glob("/usr/lib/libreoffice/program/libpostgresql-sdbc*"):
    print("SKIP: LibreOffice's PostgreSQL driver (libreoffice-sdbc-postgresql) is not installed")
    sys.exit(77)

SCHEMA = "sample-northwind"


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def psql(socket, sql):
    return run("psql", "-h", socket, "-U", "postgres", "-d", "varrowmere_test", "-At",
               "-v", "ON_ERROR_STOP=1", "-c", sql).strip()


def start_office(profile, pipe):
    office = subprocess.Popen(
        [SOFFICE, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         f"--accept=pipe,name={pipe};urp;"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 90
    while True:
        try:
            return office, resolver.resolve(
                f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        except Exception:
            if time.time() > deadline or office.poll() is not None:
                office.kill()
                raise RuntimeError("LibreOffice did not start")
            time.sleep(0.5)


def parameter_query_rows(context, connection, name, parameters):
    """How many rows a saved query returns, run as Base runs it with `parameters` given in
    order: (year, month, day) as a date, an int as a number."""
    rows = context.ServiceManager.createInstanceWithContext("com.sun.star.sdb.RowSet", context)
    rows.ActiveConnection = connection
    rows.CommandType = 1  # a saved query of the document
    rows.Command = name
    for index, value in enumerate(parameters, 1):
        if isinstance(value, tuple):
            moment = uno.createUnoStruct("com.sun.star.util.DateTime")
            moment.Year, moment.Month, moment.Day = value
            rows.setTimestamp(index, moment)
        else:
            rows.setInt(index, value)
    rows.execute()
    count = 0
    while rows.next():
        count += 1
    return count


def use_front_end(context, path):
    """Lists the tables, edits the phone of shipper 1 and counts the rows of a view by its bare
    name; returns the table names, the document's queries, that count and the document's URL."""
    smgr = context.ServiceManager
    databases = smgr.createInstanceWithContext("com.sun.star.sdb.DatabaseContext", context)
    source = databases.getByName(uno.systemPathToFileUrl(path))
    document = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            tables = sorted(connection.getTables().getElementNames())
            rows = smgr.createInstanceWithContext("com.sun.star.sdb.RowSet", context)
            rows.ActiveConnection = connection
            rows.CommandType = 0  # a table, as Base opens it from its table list
            rows.Command = f"{SCHEMA}.Shippers"
            rows.Filter = '"ShipperID" = 1'
            rows.ApplyFilter = True
            rows.execute()
            if not rows.first():
                raise RuntimeError("shipper 1 is not in the table Base opens")
            phone = rows.findColumn("Phone")
            rows.updateString(phone, "(503) 555-0199")
            rows.updateRow()
            queries = source.getQueryDefinitions().getElementNames()
            # Names without a schema reach the file's schema: the document's connection puts it
            # first on the search path, as its saved queries need.
            result = connection.createStatement().executeQuery('SELECT COUNT(*) FROM "Invoices"')
            invoices = result.getLong(1) if result.next() else -1
            asked = {
                "Sales by Year": parameter_query_rows(
                    context, connection, "Sales by Year", [(1997, 1, 1), (1997, 12, 31)]),
                "Employee Sales by Country": parameter_query_rows(
                    context, connection, "Employee Sales by Country",
                    [(1997, 1, 1), (1997, 12, 31)]),
                "Invoices Filter": parameter_query_rows(
                    context, connection, "Invoices Filter", [10248]),
            }
            return tables, queries, invoices, asked, source.URL
        finally:
            connection.close()
    finally:
        document.close(True)


def main():
    convert, socket, fixtures, work = sys.argv[1:5]
    source = os.path.join(fixtures, "access", "sample-northwind.mdb")
    if not os.path.exists(source):
        print(f"SKIP: shared fixtures not found at {fixtures}")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    out = os.path.join(work, "out")
    os.makedirs(out)
    psql(socket, f'DROP SCHEMA IF EXISTS "{SCHEMA}" CASCADE; DROP SCHEMA IF EXISTS other CASCADE;'
                 'CREATE SCHEMA other; CREATE TABLE other."Elsewhere"(n INTEGER PRIMARY KEY)')
    server = ("postgresql://postgres@" + urllib.parse.quote(socket, safe="") +
              "/varrowmere_test")
    run(convert, "--server", server, "-o", out, source)

    profile = tempfile.mkdtemp(prefix="varrowmere-lo-profile-")
    pipe = f"varrowmere_postgres_{os.getpid()}"
    office, context = start_office(profile, pipe)
    try:
        tables, queries, invoices, asked, url = use_front_end(context, os.path.join(out, "sample-northwind.odb"))
    finally:
        try:
            context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context).terminate()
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
    for name in ("Customers", "Orders", "Order Details", "Shippers", "Invoices"):
        if f"{SCHEMA}.{name}" not in tables:
            failures.append(f"{name} is not in the document's table list: {tables}")
    strangers = [t for t in tables if not t.startswith(SCHEMA + ".")]
    if strangers:
        failures.append(f"tables of other schemas are listed: {strangers}")
    phone = psql(socket, f'SELECT "Phone" FROM "{SCHEMA}"."Shippers" WHERE "ShipperID" = 1')
    if phone != "(503) 555-0199":
        failures.append(f"the edited phone reads {phone!r} on the server")
    expected_invoices = psql(socket, f'SELECT COUNT(*) FROM "{SCHEMA}"."Invoices"')
    if str(invoices) != expected_invoices:
        failures.append(f"the view Invoices has {invoices} rows in LibreOffice, "
                        f"{expected_invoices} on the server")
    if "Sales by Year" not in queries:
        failures.append(f"the saved query with parameters is not in the document: {queries}")
    # The same questions asked of the server: orders shipped in 1997 that have details, and
    # the invoice lines of order 10248.
    shipped = psql(socket, f'SELECT COUNT(*) FROM "{SCHEMA}"."Orders" o WHERE o."ShippedDate" '
                           "BETWEEN '1997-01-01' AND '1997-12-31' AND EXISTS (SELECT 1 FROM "
                           f'"{SCHEMA}"."Order Details" d WHERE d."OrderID" = o."OrderID")')
    lines = psql(socket, f'SELECT COUNT(*) FROM "{SCHEMA}"."Order Details" WHERE "OrderID" = 10248')
    expected = {"Sales by Year": shipped, "Employee Sales by Country": shipped,
                "Invoices Filter": lines}
    for name, count in expected.items():
        if str(asked[name]) != count:
            failures.append(f"the parameter query {name} returns {asked[name]} rows in "
                            f"LibreOffice, {count} on the server")
    psql(socket, f'DROP SCHEMA "{SCHEMA}" CASCADE; DROP SCHEMA other CASCADE')
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"LibreOffice opens {url}, lists {len(tables)} tables and views of the file's schema "
          "only, its edit of a row is on the server, and its parameter queries return "
          f"{asked}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
