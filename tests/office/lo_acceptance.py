#!/usr/bin/python3
"""Opens documents written by the Base document writer in LibreOffice itself (headless, through
python3-uno) and checks what LibreOffice sees: the tables, their column types and every row.
Then LibreOffice migrates copies of them to its embedded Firebird database, as it offers to do
for every HSQLDB document, and every row must arrive there too.

With the converter and the Access writer given too, a converted Access file with keys,
autonumbers and relationships is checked as a person would use it: its tables are editable, a
new row gets the next autonumber, foreign keys are listed, Currency sums exactly.

usage: lo_acceptance.py <office_probe> <work folder> [<varrowmere-convert> <varrowmere-mkaccess>]
       lo_acceptance.py --firebird <firebird_probe> <varrowmere-convert> <fixtures> <work folder>
                        [<varrowmere-mkaccess>]
The second form checks documents with an embedded Firebird database: the probe's sample and
shortened-name documents, a keyed table edited and stored, every shared fixture converted
with --engine firebird (every table, every row) and, with the Access writer given, the
converted design fixture as a person would use it, as for HSQLDB.
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno or no soffice)."""

import json

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import threading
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

# What LibreOffice must read from the sample document: per table, the columns as
# (name, SDBC type name) and the rows as read through typed getters.
EXPECTED = {
    "Customers": {
        "columns": [("ID", "BIGINT"), ("Name", "VARCHAR"), ("Born", "DATE")],
        "sizes": {"Name": 75},
        "rows": [
            (1, "Smith", (1970, 1, 2)),
            (2, "O'Brien", None),
            (3, "Zo\u00eb \U0001F600", (2001, 12, 31)),
        ],
    },
    'Odd "Names"': {
        "columns": [("Flag", "BOOLEAN"), ("Amount", "DOUBLE"), ("Note", "LONGVARCHAR"),
                    ("At", "TIMESTAMP")],
        "sizes": {},
        "rows": [
            (True, 1e20, "line one\r\nline two", (1999, 12, 31, 23, 59, 0, 500000000)),
            (False, -2.5, None, None),
        ],
    },
}


# The same sample written into a Firebird document: LibreOffice's Firebird driver names the
# memo type BLOB SUB_TYPE TEXT and DOUBLE PRECISION as DOUBLE.
EXPECTED_FIREBIRD = {
    "Customers": EXPECTED["Customers"],
    'Odd "Names"': {
        "columns": [("Flag", "BOOLEAN"), ("Amount", "DOUBLE"), ("Note", "BLOB SUB_TYPE TEXT"),
                    ("At", "TIMESTAMP")],
        "sizes": {},
        "rows": EXPECTED['Odd "Names"']["rows"],
    },
}

# Names shortened to Firebird's 31 bytes by the statement generators (firebird_probe shortened).
EXPECTED_SHORTENED = {
    "Customer addresses of the nor_2": {
        "columns": [("ID", "BIGINT"), ("Telephone number of the contact", "VARCHAR"),
                    ("Telephone number of the conta_2", "VARCHAR")],
        "sizes": {},
        "rows": [(1, "555-1", "0170-1"), (2, "555-2", None)],
    },
    "Customer addresses of the north": {
        "columns": [("ID", "BIGINT")],
        "sizes": {},
        "rows": [(3,)],
    },
}


def cell(rs, index, type_name):
    if type_name == "BIGINT":
        value = rs.getLong(index)
    elif type_name == "BOOLEAN":
        value = rs.getBoolean(index)
    elif type_name == "DOUBLE":
        value = rs.getDouble(index)
    elif type_name == "DATE":
        d = rs.getDate(index)
        value = (d.Year, d.Month, d.Day)
    elif type_name == "TIMESTAMP":
        t = rs.getTimestamp(index)
        value = (t.Year, t.Month, t.Day, t.Hours, t.Minutes, t.Seconds, t.NanoSeconds)
    else:
        value = rs.getString(index)
    return None if rs.wasNull() else value


def quoted(name):
    return '"' + name.replace('"', '""') + '"'


def check_document(databases, path, expected, failures, other_tables_allowed=False):
    # The database context loads the document without a window, as Base does for forms and
    # reports that use a registered database.
    try:
        source = databases.getByName(uno.systemPathToFileUrl(path))
    except Exception as error:
        failures.append(f"{path}: LibreOffice does not open the document: {error}")
        return
    doc = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            tables = connection.getTables()
            names = list(tables.getElementNames())
            missing = [name for name in expected if name not in names]
            if missing or (sorted(names) != sorted(expected) and not other_tables_allowed):
                failures.append(f"{path}: tables {names}, expected {sorted(expected)}")
                return
            for table, want in expected.items():
                described = tables.getByName(table).getColumns()
                columns = [(c, described.getByName(c).TypeName) for c in described.getElementNames()]
                if columns != want["columns"]:
                    failures.append(f"{path}: {table} columns {columns}, expected {want['columns']}")
                    continue
                for name, size in want["sizes"].items():
                    got = described.getByName(name).Precision
                    if got != size:
                        failures.append(f"{path}: {table}.{name} size {got}, expected {size}")
                names = ", ".join(quoted(c) for c, _ in columns)
                statement = connection.createStatement()
                # LibreOffice 7.4's own SQL parser aborts the office on a table name holding a
                # doubled quote; the query goes to the engine unparsed.
                statement.EscapeProcessing = False
                rs = statement.executeQuery(
                    f"SELECT {names} FROM {quoted(table)} ORDER BY {quoted(columns[0][0])} DESC"
                    if columns[0][1] == "BOOLEAN" else
                    f"SELECT {names} FROM {quoted(table)} ORDER BY {quoted(columns[0][0])}")
                rows = []
                while rs.next():
                    rows.append(tuple(cell(rs, i + 1, t) for i, (_, t) in enumerate(columns)))
                if rows != want["rows"]:
                    failures.append(f"{path}: {table} rows {rows}, expected {want['rows']}")
        finally:
            connection.close()
    finally:
        doc.close(True)


def check_editable(databases, path, failures):
    """The keyed table takes a changed cell and a row without its autonumber; both are still
    there after the document is stored and opened again."""
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            table = connection.getTables().getByName("Keyed")
            privileges = table.Privileges
            # com.sun.star.sdbcx.Privilege: INSERT 2, UPDATE 4, DELETE 8
            if privileges & 14 != 14:
                failures.append(f"{path}: Keyed privileges {privileges}, not editable")
                return
            keys = [k.Name for k in table.Keys.createEnumeration()] if table.Keys else []
            if not keys:
                failures.append(f"{path}: Keyed has no key in LibreOffice")
            statement = connection.createStatement()
            statement.executeUpdate('UPDATE "Keyed" SET "Name" = \'changed\' WHERE "ID" = 1')
            statement.executeUpdate('INSERT INTO "Keyed" ("Name") VALUES (\'added\')')
            # Base writes the embedded database back into the document when the document is
            # stored with its connection open, as a person's Save does.
            doc.store()
        finally:
            connection.close()
    finally:
        doc.close(True)
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            rs = connection.createStatement().executeQuery(
                'SELECT "ID", "Name" FROM "Keyed" ORDER BY "ID"')
            rows = []
            while rs.next():
                rows.append((rs.getLong(1), rs.getString(2)))
            want = [(1, "changed"), (5, "five"), (6, "added")]
            if rows != want:
                failures.append(f"{path}: after editing and reopening {rows}, expected {want}")
        finally:
            connection.close()
    finally:
        doc.close(True)


def fixture_expectations(fixtures):
    """Per converted fixture: each user table with its row count and text values."""
    expected = {}
    folder = os.path.join(fixtures, "expected")
    for name in sorted(os.listdir(folder)):
        stem = name[:-5]
        sources = [os.path.join(fixtures, "access", stem + ext) for ext in (".mdb", ".accdb")]
        source = next((p for p in sources if os.path.exists(p)), None)
        if source is None:
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            data = json.load(f)
        tables = {}
        for table in data["tables"]:
            if table["name"].startswith(("MSys", "~")):
                continue
            kept = [i for i, c in enumerate(table["columns"]) if c["type"] not in ("ole", "complex")]
            if not kept:
                continue
            text_columns = [(table["columns"][i]["name"], i) for i in kept
                            if table["columns"][i]["type"] in ("text", "memo")]
            tables[table["name"]] = {
                "rows": len(table["rows"]),
                "text": [(column, [("" if row[i] is None else row[i]) for row in table["rows"]])
                         for column, i in text_columns],
            }
        expected[stem] = (source, tables)
    return expected


def check_fixture(databases, path, tables, failures):
    try:
        source = databases.getByName(uno.systemPathToFileUrl(path))
    except Exception as error:
        failures.append(f"{path}: LibreOffice does not open the document: {error}")
        return
    doc = source.DatabaseDocument
    try:
        connection = source.getConnection("", "")
        try:
            names = sorted(connection.getTables().getElementNames())
            if names != sorted(tables):
                failures.append(f"{path}: tables {names}, expected {sorted(tables)}")
                return
            for table, want in tables.items():
                statement = connection.createStatement()
                statement.EscapeProcessing = False
                rs = statement.executeQuery(f"SELECT COUNT(*) FROM {quoted(table)}")
                rs.next()
                if rs.getLong(1) != want["rows"]:
                    failures.append(f"{path}: {table} has {rs.getLong(1)} rows, expected {want['rows']}")
                for column, values in want["text"]:
                    rs = statement.executeQuery(f"SELECT {quoted(column)} FROM {quoted(table)}")
                    got = []
                    while rs.next():
                        got.append(rs.getString(1))
                    if sorted(got) != sorted(values):
                        failures.append(f"{path}: {table}.{column} values differ")
        finally:
            connection.close()
    finally:
        doc.close(True)


BULK_ROWS = 30000


def check_bulk(databases, path, failures):
    """The bulk document's table: every row, by count and by the sum of its IDs."""
    try:
        source = databases.getByName(uno.systemPathToFileUrl(path))
        # The document itself is loaded first, as check_document does: LibreOffice migrates a
        # database only when it belongs to a loaded document.
        doc = source.DatabaseDocument
        connection = source.getConnection("", "")
    except Exception as error:
        failures.append(f"{path}: LibreOffice does not open the document: {error}")
        return None
    try:
        statement = connection.createStatement()
        rs = statement.executeQuery('SELECT COUNT(*), SUM("ID"), MAX("Notes") FROM "Bulk"')
        rs.next()
        got = (rs.getLong(1), rs.getLong(2), len(rs.getString(3)))
        want = (BULK_ROWS, BULK_ROWS * (BULK_ROWS + 1) // 2, 6 * 40)
        if got != want:
            failures.append(f"{path}: Bulk holds (rows, sum of IDs, longest note) {got}, "
                            f"expected {want}")
        return connection.getMetaData().getDatabaseProductName()
    finally:
        connection.close()
        doc.close(True)


PRIVILEGE_INSERT, PRIVILEGE_UPDATE, PRIVILEGE_DELETE = 2, 4, 8
KEYED_TABLES = ("Customers", "OrderLines", "Orders")


def convert_design_fixture(convert, mkaccess, work, firebird=False):
    """Writes the design fixture with our own Access writer and converts it: into an HSQLDB
    document with Access number types kept, or into a Firebird document (which keeps the
    default number mapping). Returns the document's path."""
    source_dir = os.path.join(work, "design-source")
    out_dir = os.path.join(work, "design-out")
    for folder in (source_dir, out_dir):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    subprocess.run([mkaccess, "fixtures", source_dir], check=True, capture_output=True, timeout=120)
    # One relationship of the fixture is broken by its rows: that statement is rejected and the
    # converter ends with status 1; the document is written all the same.
    options = ["--engine", "firebird"] if firebird else []
    result = subprocess.run([convert, *options, "-o", out_dir,
                             os.path.join(source_dir, "design.mdb")],
                            capture_output=True, text=True, timeout=300)
    document = os.path.join(out_dir, "design.odb")
    if result.returncode not in (0, 1) or not os.path.exists(document):
        raise RuntimeError(f"conversion failed: {result.stderr.strip()}")
    # The table as Access's designer leaves it, with the default typed columns. One rule (Notes
    # not empty) is broken by the stored rows: it is left out and named, the document written.
    options = ["--engine", "firebird"] if firebird else []
    result = subprocess.run([convert, *options, "-o", out_dir,
                             os.path.join(source_dir, "appearance.mdb")],
                            capture_output=True, text=True, timeout=300)
    if result.returncode not in (0, 1) or not os.path.exists(appearance_document(document)):
        raise RuntimeError(f"conversion failed: {result.stderr.strip()}")
    return document


def appearance_document(design_document):
    return os.path.join(os.path.dirname(design_document), "appearance.odb")


def check_appearance(context, databases, path, failures, firebird=False):
    """The converted appearance fixture as Base shows it: descriptions, formats, widths, hidden
    columns, an exact Currency sum, a carried rule refusing a row, Now()'s default."""
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        table = connection.getTables().getByName("Products")
        columns = table.Columns
        helps = {name: columns.getByName(name).HelpText for name in ("ID", "Name", "Code")}
        if helps != {"ID": "Product number", "Name": "Name on invoices", "Code": "Internal code"}:
            failures.append(f"{path}: column help texts {helps}")
        if firebird:
            descriptions = {name: columns.getByName(name).Description for name in ("ID", "Code")}
            if table.Description != "Things we sell" or descriptions != {
                    "ID": "Product number", "Code": "Internal code"}:
                failures.append(f"{path}: descriptions {table.Description!r} {descriptions}")
        formats = source.NumberFormatsSupplier.NumberFormats
        shown = {}
        for name in ("Price", "Ratio", "Added"):
            key = columns.getByName(name).FormatKey
            shown[name] = formats.getByKey(key).FormatString if key is not None else None
        if (not shown["Price"] or "#,##0.00" not in shown["Price"] or "$" not in shown["Price"]
                or shown["Ratio"] != "0.0%" or shown["Added"] != "DD-MMM-YYYY"):
            failures.append(f"{path}: column formats {shown}")
        if not columns.getByName("Code").Hidden or columns.getByName("Name").Width != 508:
            failures.append(f"{path}: Code hidden {columns.getByName('Code').Hidden}, "
                            f"Name width {columns.getByName('Name').Width}")
        total = query(connection, "SELECT SUM(\"Price\") FROM \"Products\"")
        if total != ["1.5834"]:
            failures.append(f"{path}: Currency sums to {total}, expected ['1.5834']")
        rowset = context.ServiceManager.createInstanceWithContext("com.sun.star.sdb.RowSet", context)
        rowset.ActiveConnection = connection
        rowset.CommandType = 0  # TABLE
        rowset.Command = "Products"
        rowset.execute()
        try:
            rowset.moveToInsertRow()
            rowset.updateInt(rowset.findColumn("ID"), 20)
            rowset.updateString(rowset.findColumn("Name"), "")
            rowset.insertRow()
            failures.append(f"{path}: an empty Name was accepted")
        except Exception as error:
            if "Products_Name_NotEmpty" not in str(error) and "CHECK" not in str(error).upper():
                failures.append(f"{path}: the empty Name was refused for another reason: {error}")
        # A carried validation rule (Price >= 0) refuses a negative price.
        try:
            rowset.moveToInsertRow()
            rowset.updateInt(rowset.findColumn("ID"), 22)
            rowset.updateString(rowset.findColumn("Name"), "Negative")
            rowset.updateDouble(rowset.findColumn("Price"), -1.0)
            rowset.insertRow()
            failures.append(f"{path}: a negative Price was accepted")
        except Exception as error:
            if "Products_Price_Rule" not in str(error) and "CHECK" not in str(error).upper():
                failures.append(f"{path}: the negative Price was refused for another reason: "
                                f"{error}")
        try:
            rowset.moveToInsertRow()
            rowset.updateInt(rowset.findColumn("ID"), 21)
            rowset.updateString(rowset.findColumn("Name"), "Added in Base")
            rowset.insertRow()
        except Exception as error:
            failures.append(f"{path}: adding a product failed: {error}")
        rowset.dispose()
        added = query(connection, "SELECT \"Added\" FROM \"Products\" WHERE \"ID\" = 21")
        if len(added) != 1 or not added[0] or not added[0].startswith(time.strftime("%Y-")):
            failures.append(f"{path}: the added row's Added is {added}, expected Now()")
    finally:
        connection.close()
        doc.close(True)


def query(connection, sql):
    statement = connection.createStatement()
    statement.EscapeProcessing = False
    rs = statement.executeQuery(sql)
    rows = []
    while rs.next():
        rows.append(rs.getString(1))
    return rows


def check_design(context, databases, path, failures, firebird=False):
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        tables = connection.getTables()
        for name in KEYED_TABLES:
            privileges = tables.getByName(name).Privileges
            for bit, what in ((PRIVILEGE_INSERT, "insert"), (PRIVILEGE_UPDATE, "update"),
                              (PRIVILEGE_DELETE, "delete")):
                if not privileges & bit:
                    failures.append(f"{path}: {name} cannot {what} (privileges {privileges})")
        # Edit one cell and add one row the way a form or the table view does: a row set.
        rowset = context.ServiceManager.createInstanceWithContext("com.sun.star.sdb.RowSet", context)
        rowset.ActiveConnection = connection
        rowset.CommandType = 0  # TABLE
        rowset.Command = "Customers"
        rowset.execute()
        try:
            if not rowset.first():
                failures.append(f"{path}: Customers has no row")
            else:
                rowset.updateString(rowset.findColumn("Status"), "edited in Base")
                rowset.updateRow()
            rowset.moveToInsertRow()
            rowset.updateString(rowset.findColumn("Name"), "Added in Base")
            rowset.insertRow()
        except Exception as error:  # a read-only table refuses: "Function sequence error"
            failures.append(f"{path}: editing Customers failed: {error}")
        rowset.dispose()
        added = query(connection, "SELECT \"ID\" FROM \"Customers\" WHERE \"Name\" = 'Added in Base'")
        if added != ["10"]:
            failures.append(f"{path}: the added row got ID {added}, expected ['10'] (largest was 9)")
        # Firebird has no schemas.
        keys = connection.getMetaData().getImportedKeys(None, "" if firebird else "PUBLIC",
                                                        "Orders")
        imported = []
        while keys.next():
            imported.append((keys.getString(3), keys.getString(4), keys.getString(8)))
        if imported != [("Customers", "ID", "CustomerID")]:
            failures.append(f"{path}: foreign keys of Orders {imported}")
        if not firebird:  # Currency is a DECIMAL with Access number types only
            total = query(connection,
                          "SELECT SUM(\"Credit\") FROM \"Customers\" WHERE \"ID\" < 10")
            if total != ["100.7345"]:
                failures.append(f"{path}: Currency sums to {total}, expected ['100.7345']")
        # LibreOffice backs the embedded Firebird database up into the document when it is
        # stored with its connection open, as a person's Save does.
        if firebird:
            doc.store()
    finally:
        connection.close()
    if not firebird:
        doc.store()
    doc.close(True)

    # Reopened, the edit and the new row are still there.
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        status = query(connection, "SELECT \"Status\" FROM \"Customers\" WHERE \"ID\" = 1")
        if status != ["edited in Base"]:
            failures.append(f"{path}: after reopening, the edited cell reads {status}")
        names = query(connection, "SELECT \"Name\" FROM \"Customers\" WHERE \"ID\" = 10")
        if names != ["Added in Base"]:
            failures.append(f"{path}: after reopening, the added row reads {names}")
    finally:
        connection.close()
        doc.close(True)


def run_probe(probe, mode, path, *extra):
    result = subprocess.run([probe, mode, path, *extra], capture_output=True, text=True,
                            timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"office_probe {mode} failed: {result.stderr.strip()}")


def prepare_firebird(args):
    probe, converter, fixtures, work = args[:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    design = (convert_design_fixture(converter, args[4], work, firebird=True)
              if len(args) > 4 else None)
    sample = os.path.join(work, "sample.odb")
    keys = os.path.join(work, "keys.odb")
    shortened = os.path.join(work, "shortened.odb")
    run_probe(probe, "sample", sample)
    run_probe(probe, "keys", keys)
    run_probe(probe, "shortened", shortened)
    converted = os.path.join(work, "fixtures")
    os.makedirs(converted)
    expected = fixture_expectations(fixtures) if os.path.isdir(fixtures) else {}
    if expected:
        result = subprocess.run([converter, "--engine", "firebird", "-o", converted] +
                                [source for source, _ in expected.values()],
                                capture_output=True, text=True, timeout=600)
        if result.returncode != 0:
            raise RuntimeError(f"varrowmere-convert failed: {result.stdout} {result.stderr}")
    else:
        print("note: no shared fixtures; only the probe's documents are checked")

    steps = [("the sample document", on_databases(check_document, sample, EXPECTED_FIREBIRD)),
             ("the shortened names", on_databases(check_document, shortened, EXPECTED_SHORTENED)),
             ("the keyed table", on_databases(check_editable, keys))]
    if design:
        steps.append(("the design", lambda context, found: check_design(
            context, database_context(context), design, found, firebird=True)))
        steps.append(("the appearance", lambda context, found: check_appearance(
            context, database_context(context), appearance_document(design), found,
            firebird=True)))
    for stem, (_, tables) in expected.items():
        steps.append((stem, on_databases(check_fixture, os.path.join(converted, stem + ".odb"), tables)))
    return steps


# How long one step may wait for LibreOffice. The slowest step (migrating the bulk table) takes
# a few minutes on a loaded machine; an office that has not answered by then is hung.
STEP_SECONDS = float(os.environ.get("VARROWMERE_LO_STEP_SECONDS", "480"))


class Office:
    """A headless LibreOffice with its own profile, reached through a named pipe."""

    started = 0  # offices this test started, for unique pipe names

    def __init__(self, environment):
        self.profile = tempfile.mkdtemp(prefix="varrowmere-lo-profile-")
        Office.started += 1
        self.pipe = f"varrowmere_acceptance_{os.getpid()}_{Office.started}"
        self.process = subprocess.Popen(
            [SOFFICE, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             f"--accept=pipe,name={self.pipe};urp;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            env={**os.environ, **environment})
        self.killed = False
        self.context = None
        self.desktop = None
        # An office that never answers is ended like one hung in a step.
        watchdog = threading.Timer(STEP_SECONDS, self.kill)
        watchdog.start()
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext(
                "com.sun.star.bridge.UnoUrlResolver", local)
            deadline = time.time() + 90
            while self.context is None:
                try:
                    self.context = resolver.resolve(
                        f"uno:pipe,name={self.pipe};urp;StarOffice.ComponentContext")
                except Exception:
                    if time.time() > deadline or not self.answering():
                        raise RuntimeError("LibreOffice did not start")
                    time.sleep(0.5)
            self.desktop = self.context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", self.context)
        except BaseException as error:
            hung = self.killed
            self.stop()
            if hung:
                raise RuntimeError("LibreOffice did not answer") from error
            raise
        finally:
            watchdog.cancel()

    def answering(self):
        return not self.killed and self.process.poll() is None

    def kill(self):
        """Ends a hung office; a call waiting on it then fails with the bridge gone."""
        self.killed = True
        try:
            os.killpg(self.process.pid, 9)
        except ProcessLookupError:
            pass

    def stop(self):
        if self.answering():
            try:
                self.desktop.terminate()
            except Exception:
                pass  # not connected, or the bridge went down with the office
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
        # The office leaves its named pipe's socket file behind.
        for leftover in glob.glob(os.path.join(tempfile.gettempdir(), f"OSL_PIPE_*_{self.pipe}")):
            os.remove(leftover)


def with_office(environment, steps, failures):
    """Runs each step(context, failures) of the (name, step) list in a headless LibreOffice.

    LibreOffice's Firebird driver has been seen to corrupt its own heap while a connection is
    disposed and then hang in its crash handler. A step whose office dies or stops answering
    (no return within STEP_SECONDS) is run once more in a new office; the failures of an attempt
    cut short are dropped with it, and a second loss of the office is a failure of that step."""
    office = None
    try:
        for name, step in steps:
            for attempt in (1, 2):
                if office is None:
                    try:
                        office = Office(environment)
                    except RuntimeError as error:
                        if attempt == 2:
                            failures.append(f"{name}: {error}")
                            break
                        print(f"note: {error} for {name}; trying a new office", flush=True)
                        continue
                found = []
                watchdog = threading.Timer(STEP_SECONDS, office.kill)
                watchdog.start()
                try:
                    step(office.context, found)
                    failures.extend(found)
                    break
                except Exception as error:
                    if office.answering():
                        raise  # the check itself went wrong: LibreOffice is still there
                    how = "stopped answering" if office.killed else "died"
                    office.stop()
                    office = None
                    if attempt == 2:
                        failures.append(f"{name}: LibreOffice {how} twice ({error})")
                    else:
                        print(f"note: LibreOffice {how} during {name}; running it again in a new "
                              f"office", flush=True)
                finally:
                    watchdog.cancel()
    finally:
        if office is not None:
            office.stop()


def on_databases(check, *args, **kwargs):
    """A step that runs check(databases, *args, found, **kwargs)."""
    return lambda context, found: check(database_context(context), *args, found, **kwargs)


def database_context(context):
    return context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sdb.DatabaseContext", context)


def allow_migration(context):
    """LibreOffice migrates embedded HSQLDB to Firebird only with its experimental features on."""
    provider = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.configuration.ConfigurationProvider", context)
    node = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
    node.Name = "nodepath"
    node.Value = "/org.openoffice.Office.Common/Misc"
    access = provider.createInstanceWithArguments(
        "com.sun.star.configuration.ConfigurationUpdateAccess", (node,))
    access.setPropertyValue("ExperimentalMode", True)
    access.commitChanges()


def check_hsqldb(args, failures):
    """HSQLDB documents as written, then as LibreOffice migrates them to Firebird. Returns what
    the closing line says was checked."""
    probe, work = args[0], args[1]
    os.makedirs(work, exist_ok=True)
    sample = os.path.join(work, "sample.odb")
    empty = os.path.join(work, "empty.odb")
    initial = os.path.join(work, "initial.odb")
    bulk = os.path.join(work, "bulk.odb")
    migrated_sample = os.path.join(work, "migrated-sample.odb")
    migrated_bulk = os.path.join(work, "migrated-bulk.odb")
    for path in (sample, empty, initial, bulk, migrated_sample, migrated_bulk):
        if os.path.exists(path):
            os.remove(path)
    run_probe(probe, "sample", sample)
    run_probe(probe, "create", empty)
    run_probe(probe, "initial", initial)
    run_probe(probe, "bulk", bulk, str(BULK_ROWS))
    design = convert_design_fixture(args[2], args[3], work) if len(args) > 3 else None
    shutil.copyfile(sample, migrated_sample)
    shutil.copyfile(bulk, migrated_bulk)

    as_written = [("the sample document", on_databases(check_document, sample, EXPECTED)),
                  ("an empty document", on_databases(check_document, empty, {})),
                  ("an initial document", on_databases(check_document, initial, {})),
                  ("the bulk table", on_databases(check_bulk, bulk))]
    if design:
        as_written.append(("the design", lambda context, found: check_design(
            context, database_context(context), design, found)))
        as_written.append(("the appearance", lambda context, found: check_appearance(
            context, database_context(context), appearance_document(design), found)))

    def migrated_sample_check(context, found):
        allow_migration(context)
        # LibreOffice 7.4's migration cuts a table name at a doubled quote ('Odd "Names"' arrives
        # as 'Odd'), so only the plainly named table is compared here.
        check_document(database_context(context), migrated_sample,
                       {"Customers": EXPECTED["Customers"]}, found, other_tables_allowed=True)

    def migrated_bulk_check(context, found):
        allow_migration(context)
        product = check_bulk(database_context(context), migrated_bulk, found)
        if product is not None and "firebird" not in product.lower():
            found.append(f"{migrated_bulk}: not migrated to Firebird (the database is {product})")

    with_office({}, as_written, failures)
    with_office({"DBACCESS_HSQL_MIGRATION": "1"},
                [("the migrated sample", migrated_sample_check),
                 ("the migrated bulk table", migrated_bulk_check)], failures)
    return (", also after migrating to Firebird" +
            ("; the converted design is editable, numbered, related and exact" if design else ""))


def main():
    failures = []
    if sys.argv[1] == "--firebird":
        with_office({}, prepare_firebird(sys.argv[2:7]), failures)
        summary = " in Firebird documents; the keyed table is editable" + (
            "; the converted design is editable, numbered and related" if len(sys.argv) > 6 else "")
    else:
        summary = check_hsqldb(sys.argv[1:], failures)

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("LibreOffice reads every table, column type and row" + summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
