// Prints the streams of the storage tree that an ACE file keeps in MSysAccessStorage, as
// mdb-reader reads its rows: one line per stream, "path/of/stream<TAB>bytes in hex", the path
// made of the Name of each storage from below the root (the row that is its own parent).
import { readFileSync, writeSync } from "node:fs";
import MDBReader from "mdb-reader";

const path = process.argv[2];
if (!path) {
    process.stderr.write("usage: node storage.mjs <file.accdb>\n");
    process.exit(2);
}
const reader = new MDBReader(readFileSync(path));
const rows = reader.getTable("MSysAccessStorage").getData();
const byId = new Map(rows.map((row) => [row.Id, row]));
function pathOf(row) {
    const names = [];
    for (let at = row, steps = 0; at && at.ParentId !== at.Id; at = byId.get(at.ParentId)) {
        if (++steps > rows.length) throw new Error("the storage rows do not make a tree");
        names.unshift(at.Name);
    }
    return names.join("/");
}
let text = "";
for (const row of rows) {
    if (row.Type !== 2) continue;
    text += pathOf(row) + "\t" + (row.Lv ? Buffer.from(row.Lv).toString("hex") : "") + "\n";
}
for (let i = 0; i < text.length; i += 1 << 20) writeSync(1, text.slice(i, i + (1 << 20)));
