#pragma once
// What the conversion driver needs from the window (or terminal) that starts it.

#include "convert/run/Outcome.h"
#include "convert/values/PreviewSession.h"
#include "convert/values/SqlDialect.h"
#include "convert/run/StatementListRunner.h"
#include "convert/run/StopToken.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace varrowmere {

// Which database engine the written Base documents embed, or (Postgres) the server that holds
// the tables of a front-end document.
enum class DocumentEngine { Hsqldb, Firebird, Postgres };

// The SQL dialect of the engine's statements.
inline SqlDialect dialectOf(DocumentEngine engine) {
    switch (engine) {
    case DocumentEngine::Firebird: return SqlDialect::Firebird;
    case DocumentEngine::Postgres: return SqlDialect::Postgres;
    default: return SqlDialect::Hsqldb;
    }
}

// Where the documents go.
enum class OutputDestination {
    Folder,      // into outputFolder
    BesideSource // beside their Access files
};

// Whether the statements are shown before they run, and how many at a time.
enum class PreviewMode {
    Off,      // statements run as they are made
    PerFile,  // one preview per Access file
    PerTable, // one preview per table
};

// What a run does where a document made before the run lies at a file's output path.
enum class ExistingDocuments {
    Replace,  // the new document takes its place (the batch converter's way)
    KeepBoth, // the new document gets the first free name "NAME (2).odb", "NAME (3).odb"...
    Skip      // the file is not converted and ends Skipped
};

struct ConversionOptions {
    std::string outputFolder; // "Save results to this folder:"
    OutputDestination destination = OutputDestination::Folder;
    PreviewMode preview = PreviewMode::Off;
    bool carryDesign = true;       // keys, autonumbers, indexes and relationships
    bool addKeyColumns = false;    // an identity column for tables without a primary key
    bool textMapping = false;      // numbers and dates as text, as earlier versions wrote them
    bool carryBinary = false;      // pictures, files and attachments
    bool carryQueries = true;      // saved select, union and crosstab queries
    bool makeForms = true;         // a Base form per table (--no-forms)
    bool carryModules = true;      // the VBA code into a Basic library (--no-modules)
    DocumentEngine engine = DocumentEngine::Hsqldb;
    // With engine Postgres: the server as a libpq connection URI
    // (postgresql://[user@]host[:port]/dbname), never with a password.
    std::string server;
    ExistingDocuments existingDocuments = ExistingDocuments::Replace;
};

// Something the user should know about a file that is not a fault.
enum class NoteKind {
    DocumentRenamed, // an earlier file of the run already took this file's document name
    NameChanged,     // a table, field, constraint or index has another name in the document
    ValueChanged,    // a value written as Null or cut: the document's engine has no room for it
    FieldNotCarried, // a field the reader cannot read
    QueryNotCarried, // a saved query the engine does not run, or not stored for another reason
    QueryBrokenInAccess, // a saved query that fails in Access itself (reads a missing table)
    ReadOnlyTable,   // a table written without a primary key: Base opens it read-only
    DesignNotCarried, // a key, index or rule read from the file but not carried
    TableSkipped,     // a table left out with "Skip Table" in its SQL Preview
    ObjectNotCarried, // a form, report, macro or module of the file not in the document
    ObjectCarried     // the code of a module, form or report, in the document's Basic library
};

// A note as a record: its kind and place, made by the engine; each front end renders it (the
// window in the user's language, the batch converter in English, the report file as data).
// `detail` is the engine's own English words for what happened, without the file's name
// (for ReadOnlyTable the table's name); the place names what it concerns where it is known.
struct Note {
    Note(NoteKind kind = NoteKind::NameChanged, std::string file = {}, std::string detail = {},
         std::string table = {}, std::string field = {})
        : kind(kind), file(std::move(file)), detail(std::move(detail)), table(std::move(table)),
          field(std::move(field)) {}

    NoteKind kind = NoteKind::NameChanged;
    std::string file;   // the Access file it concerns (its path as the run was given it)
    std::string detail; // what, in the engine's words
    std::string table;  // the table, when the note is about one
    std::string field;  // the field, when it is about one
    long long row = 0;  // the row (from 1), when it is about one value
    long long count = 0; // how many values, rows or names it stands for (0: one, or not counted)
};

// The stable name of a note's kind, as the report file and tests write it ("value-changed").
const char* noteKindName(NoteKind kind);
// "NAME: detail" with the file's name (not its folder) before the detail: how the batch
// converter's summary lists a note.
std::string summaryLine(const Note& note);

// Totals of one run, for batch front ends.
// Tables and rows count only what is in the finished documents.
struct ConversionSummary {
    int filesWritten = 0;
    int filesFailed = 0;
    int filesDamaged = 0;  // files with a damaged catalog or at least one damaged table
    int tablesDamaged = 0; // tables whose definition or rows could not all be read
    int tables = 0;
    long long rowsWritten = 0;
    int statementsRejected = 0;
    int errorsReported = 0;
    // Every field not carried for a reason other than the run's options, as reported.
    std::vector<Note> fieldsNotCarried;
    int documentsRenamed = 0; // documents named "NAME (2).odb"... to keep an earlier one
    // VBA modules (standard, class, form and report code) in the documents' Basic libraries.
    int modulesCarried = 0;
    // Tables written without a primary key: Base opens them read-only.
    std::vector<Note> readOnlyTables;
    // Design read from the files but not carried.
    std::vector<Note> notCarried;
};

// Why a run did not start.
enum class RunRefusal {
    NoFiles, // the list is empty
    NoFolder // the output folder does not exist
};

// What a preview ended with: how the user left it, and what ran in the document meanwhile.
struct PreviewResult {
    PreviewDecision decision = PreviewDecision::Stop;
    long long rowsRun = 0;      // row statements that ran
    int statementsRejected = 0; // statements the database rejected
    // The saved queries' statements as they ran, by name (edited or not).
    std::map<std::string, std::string> queriesRun;
    // The items of the list (numbered from 1) that ran and are neither rows nor queries: the
    // tables, keys and indexes made in the document.
    std::vector<int> definitionsRun;
};

// The statements of a preview, run at the user's word on the preview's own thread. It counts
// what ran; the host hands the count back with the user's decision (see result()).
class PreviewRun : public StatementListRunner {
  public:
    using StatementListRunner::StatementListRunner;
    // What ran so far, with `decision`. Called once the preview has ended.
    PreviewResult result(PreviewDecision decision) const;

  protected:
    void ran(int i) override;
    void rejected() override;

  private:
    mutable std::mutex mutex_;
    PreviewResult tally_;
};

// The window or terminal that starts a run: it supplies the file list and the options, and
// hears what happens. Events come on the run's own thread, in order.
class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // The file list, read when the driver asks (items numbered from 0).
    virtual int fileCount() = 0;
    virtual std::string fileAt(int index) = 0; // throws std::out_of_range past the end
    virtual ConversionOptions options() = 0;
    // The run's stop token, made by the front end for this run: raised (from any thread, or a
    // signal handler) it stops the run at once, leaving only whole documents. The driver hands
    // it to the engines, which cancel their long work on it.
    virtual StopToken& stopToken() = 0;
    // Whether this run converts file `index`. A host whose list several runs share at once (the
    // batch converter's jobs) gives each file to one run only; the others pass over it.
    virtual bool claimFile(int index) {
        (void)index;
        return true;
    }
    // File `path` is protected by a password, and the passwords tried so far do not open it:
    // `wrong` when some were tried (each was wrong), false before the first try. Returns the
    // passwords to try next, or none to give the file up (it ends refused: "password needed"
    // or "wrong password"). The host may ask its user. Passwords live in memory only: never
    // printed, logged, reported or stored in settings.
    virtual std::vector<std::string> passwordsFor(const std::string& path, bool wrong) {
        (void)path, (void)wrong;
        return {};
    }
    // Shows the statements of the session for review and returns how the user left them, with
    // `run.result(decision)`. `run` runs listed statements in the document being written while
    // the preview is shown ("Execute SQL"). The session names the file and, in a table's own
    // preview, the table (see PreviewSession).
    virtual PreviewResult showPreview(PreviewRun& run) = 0;

    virtual void runRefused(RunRefusal why) { (void)why; }
    virtual void runStarted(int files) { (void)files; }
    virtual void fileStarted(int index, const std::string& path) { (void)index, (void)path; }
    // `rows`: the table's record count (0 when unknown).
    virtual void tableStarted(const std::string& table, long long rows) { (void)table, (void)rows; }
    // Rows of the current table done so far; told now and then, and once at the table's end.
    // `previewBytes`: the hexadecimal text of binary values the preview's list holds by now
    // (showing a list of many megabytes takes a while).
    virtual void rowsDone(long long done, long long total, size_t previewBytes) {
        (void)done, (void)total, (void)previewBytes;
    }
    virtual void note(const Note& note) { (void)note; }
    virtual void fault(const Fault& fault) { (void)fault; }
    // `document`: the path of the document written for the file; empty when none was.
    virtual void fileEnded(int index, FileOutcome outcome, const std::string& document) {
        (void)index, (void)outcome, (void)document;
    }
    virtual void runEnded(const ConversionSummary& totals) { (void)totals; }
};

} // namespace varrowmere
