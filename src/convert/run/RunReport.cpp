/*
 * Collects what happens during a conversion run and writes it as one JSON report. Workers call the
 * event methods with a file's index in the list given at construction. Every method, json()
 * included, takes the mutex, so calls from parallel jobs do not interleave. An index outside the
 * list makes a note or fault one of the whole run and is ignored by the other methods. json() can
 * be called at any time: files are reported from what was told so far, and a run whose end was
 * never told gets totals summed from its written documents.
 */
#include "convert/run/RunReport.h"

#include "convert/run/JsonWriter.h"

#include <ctime>

namespace varrowmere {

namespace {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// "statement rejected" as "statement-rejected".
std::string dashed(const char* name) {
    std::string key = name;
    for (char& c : key)
        if (c == ' ') c = '-';
    return key;
}

const char* engineKey(DocumentEngine engine) {
    switch (engine) {
    case DocumentEngine::Firebird: return "firebird";
    case DocumentEngine::Postgres: return "postgresql";
    // Any engine not named above is reported as hsqldb.
    default: return "hsqldb";
    }
}

// These kinds mean something of the source was left out of the document; json lists these notes a
// second time under notCarried.
bool notCarried(NoteKind kind) {
    return kind == NoteKind::FieldNotCarried || kind == NoteKind::QueryNotCarried ||
           kind == NoteKind::DesignNotCarried || kind == NoteKind::TableSkipped;
}

// Empty text and zero counts are left out of the object, but detail is always written, even when
// empty.
void writeNote(JsonWriter& json, const Note& note) {
    json.beginObject();
    json.value("kind", noteKindName(note.kind));
    if (!note.table.empty()) json.value("table", note.table);
    if (!note.field.empty()) json.value("field", note.field);
    if (note.row > 0) json.value("row", note.row);
    if (note.count > 0) json.value("count", note.count);
    json.value("detail", note.detail);
    json.endObject();
}

// Only kind, table, row, field and detail are written; the fault's file, statement and rule stay
// out of the report.
void writeFault(JsonWriter& json, const Fault& fault) {
    json.beginObject();
    json.value("kind", faultKey(fault.kind));
    if (!fault.table.empty()) json.value("table", fault.table);
    if (fault.row > 0) json.value("row", fault.row);
    if (!fault.field.empty()) json.value("field", fault.field);
    json.value("detail", fault.cause);
    json.endObject();
}

} // namespace

std::string outcomeKey(FileOutcome outcome) {
    return dashed(fileOutcomeName(outcome));
}

std::string faultKey(FaultKind kind) {
    return dashed(faultKindName(kind));
}

RunReport::RunReport(std::vector<std::string> files, ConversionOptions options, int jobs)
    : options_(std::move(options)), jobs_(jobs), started_(utcNow()) {
    // Each entry keeps its position in the list, which is the index every event method takes.
    for (std::string& file : files) {
        FileEntry entry;
        entry.source = std::move(file);
        files_.push_back(std::move(entry));
    }
}

RunReport::FileEntry* RunReport::entry(int index) {
    // A negative or too-large index, -1 for example, gives nullptr.
    if (index < 0 || static_cast<size_t>(index) >= files_.size()) return nullptr;
    return &files_[static_cast<size_t>(index)];
}

void RunReport::passedOver(const std::string& path) {
    const std::lock_guard lock(mutex_);
    passedOver_.push_back(path);
}

void RunReport::fileStarted(int index) {
    const std::lock_guard lock(mutex_);
    // This marks only that the file was reached; with no later fileEnded it is reported as
    // stopped.
    if (FileEntry* file = entry(index)) file->started = true;
}

void RunReport::tableStarted(int index, const std::string& table, long long recordCount) {
    const std::lock_guard lock(mutex_);
    if (FileEntry* file = entry(index)) file->tables.push_back({table, recordCount, 0});
}

void RunReport::rowsDone(int index, long long done) {
    const std::lock_guard lock(mutex_);
    FileEntry* file = entry(index);
    // Rows go to the last table started, so a table's tableStarted must come before its rowsDone
    // calls.
    if (file && !file->tables.empty()) file->tables.back().rows = done;
}

void RunReport::note(int index, const Note& note) {
    const std::lock_guard lock(mutex_);
    if (FileEntry* file = entry(index))
        file->notes.push_back(note);
    else
        runNotes_.push_back(note);
}

void RunReport::fault(int index, const Fault& fault) {
    const std::lock_guard lock(mutex_);
    if (FileEntry* file = entry(index)) {
        file->faults.push_back(fault);
        return;
    }
    // Every run of a parallel conversion meets a failing engine alike: once is enough.
    for (const Fault& told : runFaults_)
        if (told.kind == fault.kind && told.cause == fault.cause) return;
    runFaults_.push_back(fault);
}

void RunReport::fileEnded(int index, FileOutcome outcome, const std::string& document) {
    const std::lock_guard lock(mutex_);
    FileEntry* file = entry(index);
    if (!file) return;
    // Also marks the file started, so an ended file never reads as not-converted.
    file->started = true;
    file->ended = true;
    file->outcome = outcome;
    file->document = document;
}

void RunReport::runEnded(const ConversionSummary& totals, int signal, int exitStatus) {
    const std::lock_guard lock(mutex_);
    totals_ = totals;
    ended_ = true;
    signal_ = signal;
    exitStatus_ = exitStatus;
}

std::string RunReport::json() const {
    const std::lock_guard lock(mutex_);
    JsonWriter json;
    json.beginObject();
    json.value("version", Version);
    json.value("program", "varrowmere-convert");
    json.value("started", started_);
    // The time this report is built, not the time runEnded was called.
    json.value("ended", utcNow());

    json.beginObject("options");
    if (options_.destination == OutputDestination::BesideSource)
        json.value("besideSource", true);
    else
        json.value("outputFolder", options_.outputFolder);
    json.value("engine", engineKey(options_.engine));
    if (!options_.server.empty()) json.value("server", options_.server);
    json.value("binary", options_.carryBinary);
    json.value("design", options_.carryDesign);
    json.value("queries", options_.carryQueries);
    json.value("modules", options_.carryModules);
    json.value("addKeys", options_.addKeyColumns);
    json.value("textMapping", options_.textMapping);
    json.value("jobs", jobs_);
    json.endObject();

    json.beginArray("files");
    int converted = 0;
    for (const FileEntry& file : files_) {
        json.beginObject();
        json.value("source", file.source);
        if (file.document.empty())
            json.null("document");
        else
            json.value("document", file.document);
        // A file the run never reached, or one it was in when it was stopped without its
        // end being told.
        const std::string outcome = file.ended    ? outcomeKey(file.outcome)
                                    : file.started ? outcomeKey(FileOutcome::Stopped)
                                                   : std::string("not-converted");
        // documentsWritten counts entries with a document path, whatever their outcome.
        if (!file.document.empty()) ++converted;
        json.value("outcome", outcome);
        json.beginArray("tables");
        for (const Table& table : file.tables) {
            json.beginObject();
            json.value("name", table.name);
            json.value("recordCount", table.recordCount);
            json.value("rows", table.rows);
            json.endObject();
        }
        json.endArray();
        json.beginArray("notes");
        for (const Note& note : file.notes)
            writeNote(json, note);
        json.endArray();
        json.beginArray("notCarried");
        for (const Note& note : file.notes)
            if (notCarried(note.kind)) writeNote(json, note);
        json.endArray();
        json.beginArray("faults");
        for (const Fault& fault : file.faults)
            writeFault(json, fault);
        json.endArray();
        json.endObject();
    }
    json.endArray();

    json.beginArray("passedOver");
    for (const std::string& path : passedOver_)
        json.value("", path);
    json.endArray();
    json.beginArray("runNotes");
    for (const Note& note : runNotes_)
        writeNote(json, note);
    json.endArray();
    json.beginArray("runFaults");
    for (const Fault& fault : runFaults_)
        writeFault(json, fault);
    json.endArray();

    // A run ended by the process (a stop it did not end by itself within its grace time) has
    // no totals of its own: they are those of the documents written.
    int tables = totals_.tables;
    long long rows = totals_.rowsWritten;
    // An ended run's totals_ already holds its counts; otherwise each written document's tables
    // and rows are added to totals_, e.g. two tables of 100 and 50 rows add 2 tables and 150 rows.
    if (!ended_) {
        for (const FileEntry& file : files_) {
            if (file.document.empty()) continue;
            tables += static_cast<int>(file.tables.size());
            for (const Table& table : file.tables)
                rows += table.rows;
        }
    }
    json.beginObject("totals");
    json.value("files", static_cast<long long>(files_.size()));
    json.value("documentsWritten", converted);
    json.value("filesDamaged", totals_.filesDamaged);
    json.value("tables", tables);
    json.value("rowsWritten", rows);
    json.value("statementsRejected", totals_.statementsRejected);
    json.value("errorsReported", totals_.errorsReported);
    json.value("modulesCarried", totals_.modulesCarried);
    json.endObject();
    // A signal marks the run stopped even when it ended by itself.
    json.value("stopped", signal_ != 0 || !ended_);
    if (signal_ != 0) json.value("signal", signal_);
    // When runEnded was never called, the status is 128 plus signal_, which only runEnded sets, so
    // signal_ holds its initial value here.
    json.value("exitStatus", ended_ ? exitStatus_ : 128 + signal_);
    json.endObject();
    return json.text();
}

} // namespace varrowmere
