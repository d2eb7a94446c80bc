#!/usr/bin/python3
"""Opens the Base forms the converter makes, in LibreOffice itself (headless, python3-uno), as a
person would use them: each form opens on its table, the first record's values are in its
controls, moving through the records shows the next one, a lookup's list box shows the
looked-up text and stores the key, and an edit made through the form is in the database when
the document is stored and opened again. For HSQLDB and Firebird documents.

usage: lo_forms.py <varrowmere-mkaccess> <varrowmere-convert> <work folder>
Exit status 0 passed, 1 failed, 77 skipped (no python3-uno, no soffice or no Writer)."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "office"))
import lo_acceptance  # noqa: E402  (skips with 77 itself when python3-uno is missing)
import uno  # noqa: E402
from com.sun.star.beans import PropertyValue  # noqa: E402

if not os.path.exists("/usr/lib/libreoffice/program/libswlo.so"):
    print("SKIP: LibreOffice Writer (libreoffice-writer-nogui) is not installed")
    sys.exit(77)


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


def open_form(doc, connection, name):
    """The form document `name` opened for data entry, and its main form on the first record.
    The window is hidden: a headless office has no screen to show it on."""
    component = doc.FormDocuments.loadComponentFromURL(
        name, "_blank", 0, (prop("ActiveConnection", connection), prop("OpenMode", "open"),
                            prop("Hidden", True)))
    form = component.DrawPage.Forms.getByName("MainForm")
    if not form.isLoaded():
        form.load()
    form.first()
    return component, form


def close_form(doc, name, component):
    """Closes a form document without any question: it is marked unchanged (the office would
    ask whether to save a changed form), then its definition in the database document closes
    it (an embedded document is closed through its holder)."""
    component.setModified(False)
    doc.FormDocuments.getByName(name).close()


def check_appearance(databases, path, failures):
    """Products: captions as labels, kinds of control, the Supplier lookup as a list box."""
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        names = list(doc.FormDocuments.getElementNames())
        if sorted(names) != ["Products", "Suppliers"]:
            failures.append(f"{path}: forms {names}")
            return
        form_document, form = open_form(doc, connection, "Products")
        try:
            expected_kinds = {"ID": "FormattedField", "Name": "TextField", "Price": "FormattedField",
                              "Active": "CheckBox", "Notes": "TextField",
                              "SupplierID": "ListBox"}
            for column, kind in expected_kinds.items():
                model = form.getByName(column)
                if not model.supportsService("com.sun.star.form.component." + kind):
                    failures.append(f"{path}: control {column} is not a {kind}")
            if not form.getByName("ID").ReadOnly:
                failures.append(f"{path}: the autonumber's control can be edited")
            if not form.getByName("Notes").MultiLine:
                failures.append(f"{path}: the memo's control has one line")
            label = form.getByName("ID").LabelControl
            if label is None or label.Label != "Product ID":
                failures.append(f"{path}: the ID's label is not its caption")
            if form.getByName("Name").Text != "Tea":
                failures.append(f"{path}: first record's Name shows {form.getByName('Name').Text!r}")
            if form.getByName("Active").State != 1:
                failures.append(f"{path}: first record's Active box is not ticked")
            supplier = form.getByName("SupplierID")
            shown = [supplier.StringItemList[i] for i in supplier.SelectedItems]
            if shown != ["Leaf & Co"]:
                failures.append(f"{path}: the Supplier list box shows {shown}, not Leaf & Co")
            # The list box stores the key of the text chosen.
            supplier.SelectedItems = (list(supplier.StringItemList).index("Bean Ltd"),)
            supplier.commit()
            form.updateString(form.findColumn("Name"), "Teapot")
            form.updateRow()
        finally:
            close_form(doc, "Products", form_document)
        doc.store()
    finally:
        connection.close()
        doc.close(True)
    # Stored and opened again: the edits are in the database.
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        result = connection.createStatement().executeQuery(
            'SELECT "Name", "SupplierID" FROM "Products" WHERE "ID" = 1')
        result.next()
        got = (result.getString(1), result.getInt(2))
        if got != ("Teapot", 2):
            failures.append(f"{path}: after the edit Products row 1 holds {got}")
    finally:
        connection.close()
        doc.close(True)


def check_records(databases, path, failures):
    """Customers: a form per table; the first record in the controls, then the next one."""
    source = databases.getByName(uno.systemPathToFileUrl(path))
    doc = source.DatabaseDocument
    connection = source.getConnection("", "")
    try:
        names = sorted(doc.FormDocuments.getElementNames())
        if names != ["Customers", "Notes", "OrderLines", "Orders", "Tags", "Visits"]:
            failures.append(f"{path}: forms {names}")
        form_document, form = open_form(doc, connection, "Customers")
        try:
            shown = (form.getByName("Name").Text, form.getByName("Email").Text)
            if shown != ("Ada", "ada@example.org"):
                failures.append(f"{path}: the first customer shows {shown}")
            form.next()
            if form.getByName("Name").Text != "Brian O'Neill":
                failures.append(f"{path}: the next customer shows {form.getByName('Name').Text!r}")
        finally:
            close_form(doc, "Customers", form_document)
    finally:
        connection.close()
        doc.close(True)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    mkaccess, convert, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source_dir = os.path.join(work, "source")
    os.makedirs(source_dir)
    subprocess.run([mkaccess, "fixtures", source_dir], check=True, capture_output=True,
                   timeout=120)
    steps = []
    for engine in ("hsqldb", "firebird"):
        out_dir = os.path.join(work, engine)
        os.makedirs(out_dir)
        for stem in ("appearance", "design"):
            result = subprocess.run(
                [convert, "--engine", engine, "-o", out_dir,
                 os.path.join(source_dir, stem + ".mdb")],
                capture_output=True, text=True, timeout=300)
            if not os.path.exists(os.path.join(out_dir, stem + ".odb")):
                print(f"FAIL: {stem}.mdb not converted ({engine}): {result.stderr.strip()}")
                return 1
        steps.append((f"{engine} appearance", lo_acceptance.on_databases(
            check_appearance, os.path.join(out_dir, "appearance.odb"))))
        steps.append((f"{engine} design", lo_acceptance.on_databases(
            check_records, os.path.join(out_dir, "design.odb"))))
    failures = []
    lo_acceptance.with_office({}, steps, failures)
    for failure in failures:
        print("FAIL:", failure)
    print("forms: %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
