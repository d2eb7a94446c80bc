#!/usr/bin/python3
"""Opens converted Access files in LibreOffice itself (headless, through python3-uno), with both
embedded engines, and runs every stored query the way Base runs it (a row set over the query).
The rows a query returns are checked against the same question asked of the tables directly,
worked out here from their rows, never from the translated statements. A parameter query asks
for its parameters by name; the crosstab has one column per quarter and its rows in the order
of their headings.

usage: lo_queries.py <varrowmere-convert> <fixtures folder> <work folder>
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno, no soffice or no fixtures)."""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "office"))
import lo_acceptance as office  # noqa: E402  (skips with 77 when LibreOffice is missing)
import uno  # noqa: E402

QUERY = 1  # com.sun.star.sdb.CommandType.QUERY


def fixture_tables(fixtures, stem):
    """The rows of the Access file as an independent reader (mdb-reader) reads them: per table
    a list of rows keyed by column name; numbers and keys as text, dates as YYYY-MM-DD."""
    with open(os.path.join(fixtures, "expected", stem + ".json"), encoding="utf-8") as f:
        expected = json.load(f)
    tables = {}
    for table in expected["tables"]:
        names = [c["name"] for c in table["columns"]]
        rows = []
        for values in table["rows"]:
            row = {}
            for name, value in zip(names, values):
                if isinstance(value, dict) and "datetime" in value:
                    value = value["datetime"][:10]
                elif isinstance(value, bool):
                    value = "true" if value else "false"
                elif value is not None:
                    value = str(value)
                row[name] = value
            rows.append(row)
        tables[table["name"]] = rows
    return tables


def run_query(context, connection, name, parameters=(), values=True):
    """The query's column names and rows as text, run as Base runs it. `values`: True for
    every column, False for none (rows counted only), or the 1-based columns to read."""
    rowset = context.ServiceManager.createInstanceWithContext("com.sun.star.sdb.RowSet", context)
    rowset.ActiveConnection = connection
    rowset.CommandType = QUERY
    rowset.Command = name
    for index, value in enumerate(parameters, 1):
        if value is None:
            rowset.setNull(index, 0)
        elif isinstance(value, tuple):
            # Date/Time fields are TIMESTAMP columns: a date parameter is a midnight timestamp.
            moment = uno.createUnoStruct("com.sun.star.util.DateTime")
            moment.Year, moment.Month, moment.Day = value
            rowset.setTimestamp(index, moment)
        else:
            rowset.setString(index, str(value))
    rowset.execute()
    columns = rowset.getColumns()
    names = [columns.getByIndex(i).Name for i in range(columns.getCount())]
    rows = []
    while rowset.next():
        row = []
        wanted = range(1, len(names) + 1) if values is True else (values or [])
        for i in range(1, len(names) + 1):
            if i not in wanted:
                row.append(None)
                continue
            value = rowset.getString(i)
            row.append(None if rowset.wasNull() else value)
        rows.append(row)
    rowset.dispose()
    return names, rows


def parameter_names(connection, name):
    composer = connection.createInstance("com.sun.star.sdb.SingleSelectQueryComposer")
    composer.setQuery(connection.getQueries().getByName(name).Command)
    parameters = composer.getParameters()
    return [parameters.getByIndex(i).Name for i in range(parameters.getCount())]


def number(text):
    return float(text) if text is not None else 0.0


def day(text):
    return text[:10] if text else None


def expected_queries(fixtures, stem):
    with open(os.path.join(fixtures, "design", stem + ".json"), encoding="utf-8") as f:
        design = json.load(f)
    return sorted(q["name"] for q in design["queries"]
                  if q["type"] in ("SELECT", "UNION", "CROSS_TAB")
                  and not q["name"].startswith("~sq_"))


def check_northwind(context, connection, fixtures, failures, engine):
    def expect(what, got, want):
        if got != want:
            failures.append(f"{engine}: {what}: got {got!r}, expected {want!r}")

    stored = sorted(connection.getQueries().getElementNames())
    expect("stored queries", stored, expected_queries(fixtures, "sample-northwind"))
    for name in stored:
        try:
            count = len(parameter_names(connection, name)) if name in PARAMETER_QUERIES else 0
            run_query(context, connection, name, [None] * count, values=False)
        except Exception as error:
            failures.append(f"{engine}: query {name} does not run in Base: {error}")

    data = fixture_tables(fixtures, "sample-northwind")
    products = data["Products"]
    details = data["Order Details"]
    orders = {o["OrderID"]: o for o in data["Orders"]}

    by_price = sorted(products, key=lambda p: -number(p["UnitPrice"]))
    names, rows = run_query(context, connection, "Ten Most Expensive Products", values=[1])
    expect("Ten Most Expensive Products", [r[0] for r in rows],
           [p["ProductName"] for p in by_price[:10]])

    current = sorted(p["ProductName"] for p in products if p["Discontinued"] == "false")
    names, rows = run_query(context, connection, "Current Product List", values=[2])
    # Sorted here: the engine's collation orders accented names its own way.
    expect("Current Product List", sorted(r[1] for r in rows), current)

    average = sum(number(p["UnitPrice"]) for p in products) / len(products)
    names, rows = run_query(context, connection, "Products Above Average Price", values=[1])
    expect("Products Above Average Price", sorted(r[0] for r in rows),
           sorted(p["ProductName"] for p in products if number(p["UnitPrice"]) > average))

    people = set()
    for table, kind in (("Customers", "Customers"), ("Suppliers", "Suppliers")):
        for r in data[table]:
            people.add((r["City"], r["CompanyName"], r["ContactName"], kind))
    names, rows = run_query(context, connection, "Customers and Suppliers by City", values=False)
    expect("Customers and Suppliers by City rows", len(rows), len(people))

    subtotal = {}
    lines = {}
    for d in details:
        amount = number(d["UnitPrice"]) * number(d["Quantity"]) * (1 - number(d["Discount"]))
        subtotal[d["OrderID"]] = subtotal.get(d["OrderID"], 0.0) + amount
        lines[d["OrderID"]] = lines.get(d["OrderID"], 0) + 1
    names, rows = run_query(context, connection, "Order Subtotals")
    got = {r[0]: number(r[1]) for r in rows}
    expect("Order Subtotals orders", sorted(got), sorted(subtotal))
    off = [k for k in subtotal if k in got and abs(got[k] - subtotal[k]) > 0.01 * lines[k]]
    expect("Order Subtotals that differ", off, [])

    # The crosstab: a column per quarter, a row per product and customer of 1997.
    name_of = {p["ProductID"]: p["ProductName"] for p in products}
    totals = {}
    for d in details:
        order = orders[d["OrderID"]]
        if not order["OrderDate"] or not day(order["OrderDate"]).startswith("1997"):
            continue
        key = (name_of[d["ProductID"]], order["CustomerID"])
        amount = number(d["UnitPrice"]) * number(d["Quantity"]) * (1 - number(d["Discount"]))
        totals[key] = totals.get(key, 0.0) + amount
    names, rows = run_query(context, connection, "Quarterly Orders by Product",
                            values=[1, 2, 4, 5, 6, 7])
    expect("crosstab columns", names, ["ProductName", "CustomerID", "OrderYear",
                                       "Qtr 1", "Qtr 2", "Qtr 3", "Qtr 4"])
    got = {(r[0], r[1]): sum(number(v) for v in r[3:7]) for r in rows}
    expect("crosstab rows", sorted(got), sorted(totals))
    # Access shows a crosstab's rows in the order of their row headings. Each engine sorts the
    # product names by its own collation (accents, apostrophes), so what is checked is what
    # holds in any: each product's rows come together, its customers in ascending order.
    headings = [(r[0], r[1]) for r in rows]
    seen, out_of_order = set(), []
    for before, after in zip(headings, headings[1:]):
        if before[0] == after[0] and before[1] > after[1]:
            out_of_order.append(after)
        if before[0] != after[0]:
            seen.add(before[0])
            if after[0] in seen:
                out_of_order.append(after)
    expect("crosstab rows out of their headings' order", out_of_order[:3], [])
    expect("crosstab totals that differ",
           [k for k in totals if k in got and abs(got[k] - totals[k]) > 0.5], [])

    # Parameter queries ask for their parameters; given them, they return the asked rows.
    expect("Employee Sales by Country parameters",
           parameter_names(connection, "Employee Sales by Country"),
           ["Beginning_Date", "Ending_Date"])
    names, rows = run_query(context, connection, "Employee Sales by Country",
                            [(1997, 1, 1), (1997, 12, 31)], values=[5])
    shipped = sorted(k for k, o in orders.items()
                     if o["ShippedDate"] and "1997-01-01" <= day(o["ShippedDate"]) <= "1997-12-31"
                     and k in subtotal)
    expect("Employee Sales by Country orders", sorted(r[4] for r in rows), shipped)
    expect("Invoices Filter parameters", parameter_names(connection, "Invoices Filter"),
           ["OrderID"])
    names, rows = run_query(context, connection, "Invoices Filter", [10248], values=False)
    expect("Invoices Filter rows", len(rows), lines["10248"])


PARAMETER_QUERIES = {"Employee Sales by Country", "Invoices Filter", "Sales by Year"}


def convert_fixtures(convert, fixtures, work, engine):
    """Converts before LibreOffice starts: the office's own Firebird engine and ours must not
    share the machine's Firebird lock files at the same time."""
    out = os.path.join(work, engine)
    os.makedirs(out, exist_ok=True)
    for stem in ("sample-northwind", "v2003-queries"):
        path = os.path.join(out, stem + ".odb")
        if os.path.exists(path):
            os.remove(path)
    subprocess.run([convert, "--engine", engine, "-o", out,
                    os.path.join(fixtures, "access", "sample-northwind.mdb"),
                    os.path.join(fixtures, "access", "v2003-queries.mdb")],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return out


CURRENCY, PERCENT, DATE = 8, 128, 2  # com.sun.star.util.NumberFormat


def column_format(source, connection, query, column):
    """The number format Base shows a stored query's column in: its type (a NumberFormat
    flag set) and its format code."""
    columns = source.QueryDefinitions.getByName(query).getColumns()
    key = columns.getByName(column).FormatKey
    if key is None:
        return 0, ""
    number_format = source.NumberFormatsSupplier.getNumberFormats().getByKey(key)
    return number_format.Type, number_format.FormatString


def check_query_formats(source, connection, engine, failures):
    """A query's column that shows a table's field unchanged shows it in the field's format:
    prices as currency, discounts as percentages, dates as dates."""
    for query, column, kind in (("Ten Most Expensive Products", "UnitPrice", CURRENCY),
                                ("Order Details Extended", "UnitPrice", CURRENCY),
                                ("Order Details Extended", "Discount", PERCENT),
                                ("Orders Qry", "OrderDate", DATE)):
        try:
            kinds, code = column_format(source, connection, query, column)
        except Exception as error:
            failures.append(f"{engine}: {query}.{column} has no format: {error}")
            continue
        if not kinds & kind:
            failures.append(f"{engine}: {query}.{column} shows as {code!r} (type {kinds}), "
                            f"not in its field's format")


def check_engine(context, fixtures, out, engine, failures):
    databases = office.database_context(context)
    source = databases.getByName(uno.systemPathToFileUrl(os.path.join(out, "sample-northwind.odb")))
    connection = source.getConnection("", "")
    try:
        check_northwind(context, connection, fixtures, failures, engine)
        check_query_formats(source, connection, engine, failures)
    finally:
        connection.close()
    source = databases.getByName(uno.systemPathToFileUrl(os.path.join(out, "v2003-queries.odb")))
    connection = source.getConnection("", "")
    try:
        names, rows = run_query(context, connection, "SelectQuery")
        # Table1.* (col1..col3) and three columns of Table2/Table3.
        if len(names) != 6:
            failures.append(f"{engine}: v2003 SelectQuery columns {names}")
    except Exception as error:
        failures.append(f"{engine}: v2003 SelectQuery does not run in Base: {error}")
    finally:
        connection.close()


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    convert, fixtures, work = sys.argv[1:]
    if not os.path.isdir(os.path.join(fixtures, "access")):
        print(f"SKIP: Access fixtures not found in {fixtures}")
        return 77
    failures = []

    folders = {engine: convert_fixtures(convert, fixtures, work, engine)
               for engine in ("hsqldb", "firebird")}

    def engine_step(engine, out):
        return lambda context, found: check_engine(context, fixtures, out, engine, found)

    office.with_office({}, [(f"the {engine} documents", engine_step(engine, out))
                            for engine, out in folders.items()], failures)
    for failure in failures:
        print("FAIL:", failure)
    print("passed" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
