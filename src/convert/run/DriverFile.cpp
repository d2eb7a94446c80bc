// The file scope of a run: one Access file into one document, or nothing of it.

#include "convert/run/DriverRun.h"

#include "convert/run/Paths.h"

#include <algorithm>
#include <stdexcept>

namespace varrowmere {

namespace {

// "folder/NAME.odb" as "folder/NAME" and ".odb" (no extension: the whole path and "").
std::pair<std::string, std::string> splitExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.rfind('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= nameStart) return {path, ""};
    return {path.substr(0, dot), path.substr(dot)};
}

} // namespace

std::optional<FileOutcome> ConversionDriver::Run::convertFile(int index) {
    fileStart_.reset(); // the files before are whole
    checkStop(RunStage::File);
    if (!host_.claimFile(index)) return std::nullopt;
    beginFile();
    try {
        source_ = host_.fileAt(index);
    } catch (const std::out_of_range& gone) {
        // An entry removed from the list during the run is reported once and passed over.
        fault(FaultKind::Internal, gone.what());
        ++summary_.filesFailed;
        return FileOutcome::Skipped;
    }
    host_.fileStarted(index, source_);
    fileStart_ = totals();
    try {
        // The source is opened before any document exists: a file that cannot be read (not
        // an Access database, a password, damage) leaves whatever is at the output path.
        FileWork work = openFile();
        openDocument(work);
        convertTables(work);
        return finishFile(work);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        return fileFailed(std::current_exception());
    }
}

void ConversionDriver::Run::beginFile() {
    state_.statements.clear();
    state_.datatypes.clear();
    previewBinaryBytes_ = 0;
    leftOut_ = false;
    // What a file abandoned on its way held for its queries goes with it.
    numbersAsText_.clear();
    renamedNames_ = {};
    queryCatalog_ = {};
    formTables_.clear();
    source_.clear();
    writtenDocument_.clear();
}

ConversionDriver::Run::FileWork ConversionDriver::Run::openFile() {
    FileWork work;
    work.outputPath = outputPathFor(source_, options_.outputFolder,
                                    options_.destination == OutputDestination::BesideSource);
    if (!sources_) throw SourceError("The Access reader is not available.");
    work.database = openSource();
    work.tables = work.database->tables();
    stop_.reached(RunStage::Reading);
    reserveTableNames(work.tables);
    return work;
}

// A protected file is opened with the passwords its host gives, asked again while they are
// wrong, until it opens or the host gives none (the file is then refused).
std::unique_ptr<SourceDatabase> ConversionDriver::Run::openSource() {
    std::vector<std::string> passwords;
    struct Wipe { // what was typed leaves memory with the file
        std::vector<std::string>& passwords;
        ~Wipe() {
            for (auto& p : passwords)
                std::fill(p.begin(), p.end(), '\0');
        }
    } wipe{passwords};
    for (;;) {
        try {
            return sources_->open(source_, passwords);
        } catch (const PasswordRefused& refused) {
            checkStop(RunStage::File);
            std::vector<std::string> next = host_.passwordsFor(source_, refused.wrongPassword());
            for (auto& p : passwords)
                std::fill(p.begin(), p.end(), '\0');
            passwords = std::move(next);
            if (passwords.empty()) throw;
        }
    }
}

// Names that fit the engine stay as they are; only longer ones give way.
void ConversionDriver::Run::reserveTableNames(const std::vector<TableEntry>& tables) {
    tableNames_ = NameScope();
    for (const TableEntry& table : tables)
        if (fitsNameLimit(table.name, nameBytes(dialect_))) tableNames_.reserve(table.name);
}

void ConversionDriver::Run::openDocument(FileWork& work) {
    checkStop(RunStage::File);
    work.outputPath = unusedOutputPath(work.outputPath);
    keepEarlierDocument(work.outputPath);
    // A document never replaces an Access file of the run, nor a file that is not one.
    const std::string why = targets_ ? targets_->refusal(work.outputPath) : std::string();
    if (!why.empty()) throw TargetRefused(why);
    if (!office_) throw EngineError("The database engine is not available.");
    document_ = office_->createDocument(work.outputPath);
    outputsOfRun_.insert(work.outputPath);
}

void ConversionDriver::Run::convertTables(FileWork& work) {
    design_.beginFile(options_, source_, dialect_);
    // A file with a damaged table counts as damaged, however the file ends.
    struct CountDamage {
        ConversionSummary& summary;
        const int before;
        ~CountDamage() {
            if (summary.tablesDamaged > before) ++summary.filesDamaged;
        }
    } countDamage{summary_, summary_.tablesDamaged};
    for (const TableEntry& table : work.tables)
        if (table.type == "TABLE") convertTable(*work.database, table.name);
}

// The file's preview, when the run shows one per file. Returns once every statement ran;
// leaving it otherwise skips the file or stops the run (see showPreview).
void ConversionDriver::Run::previewFile(FileWork& work) {
    if (options_.preview != PreviewMode::PerFile) return;
    if (options_.carryQueries) listQueries(*work.database);
    showPreview(false);
}

FileOutcome ConversionDriver::Run::finishFile(FileWork& work) {
    carryRelationships(*work.database);
    previewFile(work);
    if (options_.carryQueries) carryQueries(*work.database);
    carryApplication(*work.database);
    numbersAsText_.clear();
    renamedNames_ = {};
    queryCatalog_ = {};
    work.database.reset();
    checkStop(RunStage::File);
    // Taken out first: a document whose finish failed is dropped, never abandoned after it.
    std::unique_ptr<BaseDocument> document = std::move(document_);
    document->finish();
    document.reset();
    writtenDocument_ = work.outputPath;
    const bool damaged = summary_.tablesDamaged > fileStart_->tablesDamaged;
    if (summary_.errorsReported == fileStart_->errorsReported) {
        ++summary_.filesWritten;
        if (damaged) return FileOutcome::Damaged;
        // Design the engine cannot take is told after the outcome; it counts as left out too.
        const bool designLeftOut = design_.notCarried().size() > notCarriedTold_;
        return leftOut_ || designLeftOut ? FileOutcome::ConvertedWithNotes
                                         : FileOutcome::Converted;
    }
    ++summary_.filesFailed;
    return damaged ? FileOutcome::Damaged : FileOutcome::ConvertedWithNotes;
}

FileOutcome ConversionDriver::Run::fileFailed(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileAbandoned&) {
        return abandonFile(FileOutcome::Failed); // reported where it happened
    } catch (const FileSkipped&) {
        return abandonFile(FileOutcome::Skipped);
    } catch (...) {
    }
    const FaultKind kind = faultKindOf(error);
    // A catalog that cannot be read makes a damaged file, as a table that cannot be read does.
    if (kind == FaultKind::TableDamaged && !document_) ++summary_.filesDamaged;
    if (kind == FaultKind::EngineUnavailable) runEnded_ = true; // no document can be written
    fault(error);
    abandonFile(FileOutcome::Failed);
    return kind == FaultKind::SourceRefused ? FileOutcome::Refused : FileOutcome::Failed;
}

// Nothing of this file is written: an earlier document at its path stays whole. Returns
// `outcome`, the file's end (Failed, or Skipped in its preview).
FileOutcome ConversionDriver::Run::abandonFile(FileOutcome outcome) {
    if (document_) {
        document_->abandon();
        document_.reset();
    }
    if (fileStart_) restore(*fileStart_);
    // No table of it is in a document: none is named read-only, nor its design not carried.
    design_.forgetSince(readOnlyTold_, notCarriedTold_);
    ++summary_.filesFailed;
    return outcome;
}

ConversionDriver::Run::FileTotals ConversionDriver::Run::totals() const {
    return {summary_.tables, summary_.rowsWritten, summary_.errorsReported,
            summary_.tablesDamaged, summary_.modulesCarried};
}

void ConversionDriver::Run::restore(const FileTotals& before) {
    summary_.tables = before.tables;
    summary_.rowsWritten = before.rowsWritten;
    summary_.modulesCarried = before.modulesCarried;
}

// `path`, or when an earlier file of this run already wrote there, "NAME (2).odb",
// "NAME (3).odb"... beside it: a document of the run is never replaced by a later one.
std::string ConversionDriver::Run::unusedOutputPath(const std::string& path) {
    if (!outputsOfRun_.count(path)) return path;
    const auto [stem, extension] = splitExtension(path);
    std::string candidate;
    for (int n = 2;; ++n) {
        candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!outputsOfRun_.count(candidate)) break;
    }
    ++summary_.documentsRenamed;
    note(NoteKind::DocumentRenamed, path + " was already written in this run; this file's document is " + candidate);
    return candidate;
}

// A document made before the run at `path`: replaced, kept beside the new one (which takes
// the first free name "NAME (2).odb"...), or the file is skipped, as the options say.
void ConversionDriver::Run::keepEarlierDocument(std::string& path) {
    if (options_.existingDocuments == ExistingDocuments::Replace || !targets_ ||
        !targets_->occupied(path))
        return;
    if (options_.existingDocuments == ExistingDocuments::Skip) throw FileSkipped{};
    const std::string earlier = path;
    const auto [stem, extension] = splitExtension(path);
    for (int n = 2;; ++n) {
        path = stem + " (" + std::to_string(n) + ")" + extension;
        if (!outputsOfRun_.count(path) && !targets_->occupied(path)) break;
    }
    ++summary_.documentsRenamed;
    note(NoteKind::DocumentRenamed, earlier + " exists and is kept; this file's document is " + path);
}

} // namespace varrowmere
