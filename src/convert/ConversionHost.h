#pragma once
// What the conversion driver needs from the window (or terminal) that starts it.

#include "PreviewSession.h"

#include <string>

namespace varrowmere {

// Which database engine the written Base documents embed.
enum class DocumentEngine { Hsqldb, Firebird };

struct ConversionOptions {
    std::string outputFolder;      // "Save results to this folder:"
    bool saveToFolder = true;      // documents go to outputFolder
    bool saveBesideSource = false; // documents go beside their Access files
    bool preview = false;          // show the statements before they run
    bool previewPerFile = true;    // one preview per Access file
    bool previewPerTable = false;  // one preview per table
    bool carryDesign = true;       // keys, autonumbers, indexes and relationships
    bool addKeyColumns = false;    // an identity column for tables without a primary key
    bool textMapping = false;      // numbers and dates as text, as earlier versions wrote them
    bool carryBinary = false;      // pictures, files and attachments
    bool carryQueries = true;      // saved select, union and crosstab queries
    DocumentEngine engine = DocumentEngine::Hsqldb;
};

// One fault met during a run, with what it concerns. Each front end formats it its own way:
// the main window as an "Application Error" box, the batch converter as one line.
struct Fault {
    std::string cause;     // what went wrong, as the component that failed said it
    std::string file;      // the Access file being converted; empty before the first
    std::string table;     // the table being converted; empty outside a table
    long long row = 0;     // the row of that table (from 1); 0 when not about a row
    std::string field;     // the field of that row whose value was lost; empty otherwise
    std::string statement; // the statement that was rejected; empty otherwise
    std::string location;  // the procedure that met it, as locationText gives it
    int line = 0;          // its step number
};

class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // The file list, read when the driver asks (items numbered from 1).
    virtual int fileCount() = 0;
    virtual std::string fileAt(int index) = 0; // throws std::out_of_range past the end
    virtual ConversionOptions options() = 0;

    virtual void setProgressValue(int percent) = 0;
    virtual void setProgressText(const std::string& text) = 0;
    // Rows of the current table done so far, told before each row; `total` is the table's
    // record count (0 when unknown).
    virtual void setRowProgress(long long done, long long total) { (void)done, (void)total; }
    virtual void setBusy(bool busy) = 0;                   // busy pointer on/off
    virtual void processEvents() = 0;                      // one turn of the message loop
    virtual void showMessage(const std::string& text) = 0; // modal, OK only
    virtual void reportError(const Fault& fault) = 0;
    // Shows the statements of the session for review and returns how the user left them.
    // `runner` runs listed statements in the document being written while the preview is
    // shown ("Execute SQL").
    virtual PreviewDecision showPreview(StatementRunner& runner) = 0;

    // Something the user should know that is not a fault, e.g. that a document got another
    // name because an earlier file of the run already took its own.
    virtual void reportNote(const std::string& text) { (void)text; }

    // Asked before every row and every file, from the thread the run is on: true stops the
    // run at once (the driver throws Cancelled), leaving only whole documents. Must be cheap.
    virtual bool stopRequested() { return false; }
    // A field that the run does not carry although the document should have it (a kind of
    // field the reader does not know, a damaged definition): "file: table "T", field "F": why".
    // Not an error of the run; hosts list it in the run's report.
    virtual void reportFieldNotCarried(const std::string& text) { (void)text; }

    // Whether this run converts file `index`. A host whose list several runs share at once (the
    // batch converter's jobs) gives each file to one run only; the others pass over it.
    virtual bool claimFile(int index) {
        (void)index;
        return true;
    }
};

} // namespace varrowmere
