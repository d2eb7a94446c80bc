// Prints everything mdb-reader reads from an Access file as JSON on stdout:
// {"tables": [{"name", "rowCount", "columns": [{"name", "type"}], "rows": [[value, ...]]}],
//  "linkedTables": [names], "systemTables": [names], "password": the database password or null}
// A protected file is opened with the password in the environment variable
// JETWRITER_DUMP_PASSWORD (never on the command line).
// Dates become ISO 8601 text (UTC), binary data lowercase hex; other values as mdb-reader
// returns them.
import { readFileSync, writeSync } from "node:fs";
import MDBReader from "mdb-reader";

function value(v) {
    if (v === null || v === undefined) return null;
    if (v instanceof Date) return v.toISOString();
    if (Buffer.isBuffer(v)) return v.toString("hex");
    if (typeof v === "bigint") return v.toString();
    return v;
}

const path = process.argv[2];
if (!path) {
    process.stderr.write("usage: node dump.mjs <file.mdb|file.accdb>\n");
    process.exit(2);
}
const password = process.env.JETWRITER_DUMP_PASSWORD;
const reader = new MDBReader(readFileSync(path), password === undefined ? {} : { password });
const userTables = reader.getTableNames();
const out = {
    tables: userTables.map((name) => {
        const table = reader.getTable(name);
        const columns = table.getColumns();
        return {
            name,
            rowCount: table.rowCount,
            columns: columns.map((c) => ({ name: c.name, type: c.type })),
            rows: table.getData().map((row) => columns.map((c) => value(row[c.name]))),
        };
    }),
    linkedTables: reader
        .getTableNames({ normalTables: false, systemTables: false, linkedTables: true }),
    systemTables: reader
        .getTableNames({ normalTables: false, systemTables: true, linkedTables: false }),
    password: reader.getPassword(),
};
// Large dumps go out in pieces: a single write of a long string to a pipe can be cut short.
const text = JSON.stringify(out) + "\n";
for (let i = 0; i < text.length; i += 1 << 20) writeSync(1, text.slice(i, i + (1 << 20)));
