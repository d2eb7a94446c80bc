/*
 * Builds the program's help as a list of headed sections of translatable paragraphs, and renders
 * that one list in two forms: HTML for a window and plain text wrapped for a terminal.
 * helpSections is the single source. helpHtml and helpPlainText each call it afresh and walk its
 * sections in order, so both forms carry the same headings and paragraphs in the same order. Every
 * heading and paragraph goes through QCoreApplication::translate under the context "HelpText", so
 * the translation installed at the time of the call decides the language.
 */
#include "HelpText.h"

#include "convert/run/Product.h"

#include <QCoreApplication>

namespace varrowmere {

namespace {

// Uses the view's explicit length, so the view need not end in a null character; an empty view
// gives an empty QString.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Breaks a paragraph into lines of at most `width` characters, at spaces.
QString wrapped(const QString& paragraph, int width, const QString& indent) {
    // Greedy fill. A word joins the current line unless the line already holds something and that
    // word, plus one joining space, would pass `width`; the line is then flushed with `indent` in
    // front. The indent is not counted against `width`. Example, width 10: "aaaa bbbb cc" gives
    // "aaaa bbbb" (9), because 9 + 1 + 2 = 12 > 10, then "cc".
    QString out;
    QString line;
    // SkipEmptyParts drops the empty pieces that runs of spaces produce, so doubled spaces
    // collapse to one. Only spaces split words, so a newline inside a paragraph stays inside a
    // word.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The empty-line test means a word longer than `width` is never split and never preceded
        // by an empty indented line; it simply sits alone on an overlong line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += indent + line + QLatin1Char('\n');
            line.clear();
        }
        // A space is put only between words, never before the first word of a line.
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Flushes the last partial line. A paragraph that is empty or holds only spaces yields an
    // empty string with no newline.
    if (!line.isEmpty()) out += indent + line + QLatin1Char('\n');
    return out;
}

} // namespace

// Each call builds the sections anew and translates them at that moment, so a language change
// shows on the next call. The last paragraph's %1 and %2 are filled by arg after translation from
// ContactPage and SupportAddress, so a translation must keep both placeholders.
std::vector<HelpSection> helpSections() {
    return {
        {QCoreApplication::translate("HelpText", "What it does"),
         {QCoreApplication::translate(
              "HelpText",
              "Varrowmere copies the tables of Microsoft Access databases (.mdb and .accdb "
              "files) into LibreOffice Base documents (.odb), one document for each Access file: "
              "every row, the field types closest to Access's, and (unless switched off) keys, "
              "autonumbers, indexes and relationships. The document embeds an HSQLDB or a "
              "Firebird database, or it is a front end to tables it creates on a PostgreSQL "
              "server."),
          QCoreApplication::translate(
              "HelpText",
              "Collect Access files in the list with Add Files, Add Folder (every Access file in "
              "a folder and its subfolders), Add Samples, by dropping files or folders on the "
              "list, or by naming them on the command line. A file that is listed already is not "
              "added again. A file that cannot be converted, such as one protected by a database "
              "password or one that is not an Access database, is marked as it is added. "
              "Double-click a file for its details; Delete or Remove takes it out of the list, "
              "and Edit > Undo Removal puts it back. Then press Start Converting (or "
              "Ctrl+Return); Escape stops a run at its next row. While a run goes, where the "
              "documents go and what they hold stay as they were at its start. Before a run "
              "writes over documents of an earlier one, one question names them: replace them, "
              "keep both (the new ones get new names), or skip those files."),
          QCoreApplication::translate(
              "HelpText",
              "The Status column follows the run. When it ends, the Results window lists every "
              "file with its outcome: converted, converted with notes, damaged, refused, failed, "
              "skipped or stopped. Select a file to read its notes (tables that Base opens "
              "read-only, fields and queries not carried, rejected rows); Open Folder and Open in "
              "LibreOffice open a written document.")}},
        {QCoreApplication::translate("HelpText", "Where documents go"),
         {QCoreApplication::translate(
              "HelpText",
              "Save documents in this folder: every document is written to the folder in the "
              "box (Browse chooses it). Save each document beside its Access file: each document "
              "goes to the folder of its Access file."),
          QCoreApplication::translate(
              "HelpText",
              "A document takes its Access file's name with .odb in place of .mdb or .accdb. It "
              "replaces a Base document of that name only once its file has been converted to "
              "the end; a file that is not a Base document, or one of the Access files being "
              "converted, is never written over. Two Access files of the same name in one run "
              "give NAME.odb and NAME (2).odb.")}},
        {QCoreApplication::translate("HelpText", "Document options"),
         {QCoreApplication::translate(
              "HelpText",
              "Carry keys, autonumbers and relationships: primary keys, autonumbers (numbering "
              "on from the largest stored value), unique and other indexes, required fields, "
              "default values and relationships with their cascade rules. A rule that the stored "
              "rows break is left out and named, never a row."),
          QCoreApplication::translate(
              "HelpText",
              "Add a key column where a table has none: gives such tables an identity column ID, "
              "so that Base can edit them (tables without a key open read-only in Base)."),
          QCoreApplication::translate(
              "HelpText",
              "Numbers and dates as text, as earlier versions wrote them: the older mapping of "
              "field types, for documents that must match ones made before."),
          QCoreApplication::translate(
              "HelpText",
              "Carry pictures, files and attachments: binary and OLE Object fields, with "
              "pictures and packaged files unwrapped, and attachment and multi-value fields as "
              "tables of their own."),
          QCoreApplication::translate(
              "HelpText",
              "Carry saved queries: select, union and crosstab queries become queries of the "
              "document."),
          QCoreApplication::translate(
              "HelpText",
              "Database engine in the document: HSQLDB (LibreOffice needs Java for it), "
              "Firebird (LibreOffice 6.1 or later), or a PostgreSQL server, whose host, port, "
              "database and user are then asked for; the password comes from ~/.pgpass or "
              "PGPASSWORD, never from the document.")}},
        {QCoreApplication::translate("HelpText", "SQL Preview"),
         {QCoreApplication::translate(
             "HelpText",
             "With Review the SQL statements on, the statements of each file (or each table) "
             "are shown before they run. Rows can be browsed, searched, edited (double-click or "
             "Enter), ticked (Copy SQL then copies only those), found and replaced, and run "
             "with Execute SQL (Stop SQL halts the run; Execute SQL goes on from there). A "
             "statement the database rejects is selected and its message shown. Skip Table "
             "leaves the table shown out of the document, Skip File writes no document for the "
             "file and goes on with the next, Stop Converting (or closing the window) ends the "
             "run without writing this file's document. The preview works for tables of any "
             "size.")}},
        {QCoreApplication::translate("HelpText", "Questions"),
         {QCoreApplication::translate(
              "HelpText", "Questions and reports of failures go to Team Quenlow: %1 or %2.")
              .arg(fromView(ContactPage), fromView(SupportAddress))}},
    };
}

QString helpHtml() {
    QString html;
    for (const HelpSection& section : helpSections()) {
        // Headings become h3 elements and paragraphs p elements. Both are escaped first, so a < or
        // & in a translation shows as text instead of being read as markup.
        html += QStringLiteral("<h3>%1</h3>").arg(section.heading.toHtmlEscaped());
        for (const QString& paragraph : section.paragraphs)
            html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    }
    return html;
}

QString helpPlainText() {
    QString text;
    for (const HelpSection& section : helpSections()) {
        // Each heading ends in a colon on its own line. Each paragraph is wrapped at 76 columns
        // behind a two-space indent, so its lines reach at most 78 characters unless one word is
        // longer. An extra newline follows every paragraph, leaving a blank line between
        // paragraphs.
        text += section.heading + QStringLiteral(":\n");
        for (const QString& paragraph : section.paragraphs)
            text += wrapped(paragraph, 76, QStringLiteral("  ")) + QLatin1Char('\n');
    }
    // trimmed removes the blank line left after the last paragraph, so the text ends without a
    // trailing newline. The first line is a heading with no indent, so nothing is lost at the
    // start.
    return text.trimmed();
}

} // namespace varrowmere
