/*
 * Builds .odb packages with libzip and reads entries back out of them. write() makes a temporary
 * file beside the target with createTemporary, then adds the mimetype, settings, content, database
 * entries and manifest as libzip sources. zip_close is where libzip actually pulls every source,
 * including Reader callbacks through ReaderSource. The file is then fsynced, renamed over the
 * target, and the folder fsynced. TemporaryFile records the temporary path with Leftovers and
 * unlinks it on every exit until release() after the rename; the reading side opens a package
 * read-only and copies named entries out, mapping database/PART back to db.PART.
 */
#include "platform/odb/OdbPackage.h"

#include "convert/run/BaseDocument.h"
#include "platform/odb/OdbXml.h"
#include "platform/process/Leftovers.h"
#include "convert/run/StopToken.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace varrowmere {

namespace fs = std::filesystem;

namespace {

// Deleter for an archive that was not closed successfully: zip_discard frees the handle without
// writing anything.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

// Deleter that closes an entry opened by zip_fopen_index once reading is done.
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Removes the temporary package unless it has been renamed into place.
class TemporaryFile {
  public:
    // The path is recorded with Leftovers while the file exists; the destructor and release() both
    // drop that record again.
    explicit TemporaryFile(std::string path) : path_(std::move(path)) { Leftovers::add(path_); }
    ~TemporaryFile() {
        // A moved-from or released object has an empty path and touches neither the disk nor
        // Leftovers.
        if (path_.empty()) return;
        ::unlink(path_.c_str());
        Leftovers::forget(path_);
    }
    // Moving clears the source's path so only one object unlinks the file; createTemporary relies
    // on this to return by value.
    TemporaryFile(TemporaryFile&& other) noexcept : path_(std::move(other.path_)) {
        other.path_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    // Called once the file has been renamed onto the target: the path now names the finished
    // document, so it is dropped from Leftovers and left on disk.
    void release() {
        Leftovers::forget(path_);
        path_.clear();
    }

  private:
    std::string path_;
};

// Must be called right after the failing system call, before anything else can overwrite errno.
std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The mode a newly created file gets from this process's umask (read without changing it).
mode_t newFileMode() {
    // The umask is an octal field of /proc/self/status. Example: "Umask:\t0022" gives substr
    // "\t0022", parsed as 022, so 0666 & ~022 = 0644.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~std::stoul(line.substr(6), nullptr, 8);
    }
    // Without a readable Umask line the mode falls back to 0644.
    return 0644;
}

std::string zipError(zip_t* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

// The buffer is passed without ownership (freep 0), so `data` must stay alive until zip_close. A
// source that fails to be added is freed here because the archive never took it; `stored` turns
// compression off, as the mimetype entry needs.
void addBuffer(zip_t* archive, const char* name, const std::string& data, bool stored) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source) throw DocumentError("Cannot add " + std::string(name) + ": " + zipError(archive));
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw DocumentError("Cannot add " + std::string(name) + ": " + zipError(archive));
    }
    if (stored && zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) != 0) {
        throw DocumentError("Cannot store " + std::string(name) + ": " + zipError(archive));
    }
}

// An entry's data from a Reader, pulled by libzip while it writes the package. An exception of
// the reader is kept (libzip only learns that the read failed) and thrown again by write().
class ReaderSource {
  public:
    // Holds references only: the Reader and the exception slot must outlive zip_close, which is
    // when libzip calls back.
    ReaderSource(const OdbPackage::Reader& read, std::exception_ptr& failure)
        : read_(read), failure_(failure) {
        zip_error_init(&error_);
    }
    ~ReaderSource() { zip_error_fini(&error_); }
    ReaderSource(const ReaderSource&) = delete;
    ReaderSource& operator=(const ReaderSource&) = delete;

    // libzip's source callback; `state` is the heap ReaderSource made in addFile. OPEN and CLOSE
    // need no work because the Reader only streams forward, and READ returns the byte count, with
    // 0 ending the entry.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        auto* self = static_cast<ReaderSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return 0;
        case ZIP_SOURCE_READ:
            try {
                // A Reader's exception cannot cross the C library, so it is parked in failure_ and
                // turned into a libzip read error.
                return static_cast<zip_int64_t>(self->read_(static_cast<char*>(data), length));
            } catch (...) {
                self->failure_ = std::current_exception();
                zip_error_set(&self->error_, ZIP_ER_READ, 0);
                return -1;
            }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // No size: libzip then records sizes and CRC once the data has been written.
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error_);
            if (!stat) return -1;
            zip_stat_init(stat);
            // The entry's time is the moment libzip asks, since the data has no file of its own.
            stat->mtime = std::time(nullptr);
            stat->valid |= ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            // Hands libzip the error recorded by READ or the default case, so zip_close can report
            // it.
            return zip_error_to_data(&self->error_, data, length);
        case ZIP_SOURCE_FREE:
            // Once zip_source_function succeeds, libzip owns the state and sends FREE when the
            // source is released, after writing or after a failed zip_file_add, so the object
            // deletes itself here.
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Lists exactly the commands handled above; anything else reaches the default case and
            // fails with ZIP_ER_OPNOTSUPP.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

  private:
    const OdbPackage::Reader& read_;
    std::exception_ptr& failure_;
    zip_error_t error_;
};

// Adds a file of the database. `alreadyCompressed` entries are stored as they are: deflating
// them again costs time and gains nothing.
void addFile(zip_t* archive, const OdbPackage::Entry& entry, std::exception_ptr& failure) {
    const std::string& name = entry.name;
    const bool alreadyCompressed = entry.stored;
    zip_source_t* source = nullptr;
    // A Reader takes precedence over `file`: the data is streamed through a ReaderSource instead
    // of opened from disk.
    if (entry.read) {
        auto* state = new ReaderSource(entry.read, failure);
        source = zip_source_function(archive, &ReaderSource::callback, state);
        // Only when libzip did not take the state does it still belong to this function.
        if (!source) delete state;
    } else {
        source = zip_source_file(archive, entry.file.c_str(), 0, 0);
    }
    if (!source) throw DocumentError("Cannot read " + name + ": " + zipError(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive did not take the source, so it is freed here; for a Reader this also deletes
        // the ReaderSource through its FREE command.
        zip_source_free(source);
        throw DocumentError("Cannot add " + name + ": " + zipError(archive));
    }
    // libzip's default is the slowest level: on a large data file that costs seconds at file
    // end for a few per cent of size.
    const int result = alreadyCompressed
                           ? zip_set_file_compression(archive, index, ZIP_CM_STORE, 0)
                           : zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
    if (result != 0) throw DocumentError("Cannot compress " + name + ": " + zipError(archive));
}

// fsync through a fresh descriptor; `flags` lets the same helper open a folder with O_DIRECTORY.
// errno is saved around close() so the message reports the fsync failure, and EINVAL, which fsync
// returns for files that cannot be synced, is not an error.
void syncFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) throw DocumentError(systemError("Cannot open", path));
    const int result = ::fsync(fd);
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    if (result != 0 && errno != EINVAL) throw DocumentError(systemError("Cannot flush", path));
}

// The folder a document at `outputPath` is written in; throws when it is not a folder.
std::string folderOf(const std::string& outputPath) {
    const fs::path target(outputPath);
    // A bare name such as "Shop.odb" has no parent path and is written in "."; "/data/Shop.odb"
    // gives "/data". The error_code form makes a failing check count as not a folder instead of
    // throwing.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw DocumentError("Cannot write " + outputPath + ": the folder " + folder +
                            " does not exist");
    }
    return folder;
}

// ".NAME.odb.PID." : the start of this process's temporary files for `outputPath`.
std::string temporaryPrefix(const fs::path& target, long pid) {
    // Example: outputPath "/data/Shop.odb" and pid 4321 give ".Shop.odb.4321."; the leading dot
    // hides the file from ordinary listings.
    return "." + target.filename().string() + "." + std::to_string(pid) + ".";
}

// A temporary file beside `outputPath`, named after it and this process. Throws DocumentError.
TemporaryFile createTemporary(const std::string& outputPath, const std::string& folder) {
    std::string pattern =
        folder + "/" + temporaryPrefix(fs::path(outputPath), ::getpid()) + "XXXXXX";
    // mkstemp replaces the six X characters in place, so `pattern` holds the real name afterwards;
    // its file starts private, and fchmod gives it the mode an ordinary new file would get.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw DocumentError(systemError("Cannot create a file in the folder", folder));
    ::fchmod(fd, newFileMode());
    ::close(fd);
    return TemporaryFile(pattern);
}

// Asked by libzip while it writes the package (`state`: the run's StopToken): non-zero ends
// the writing.
int cancelOnStop(zip_t*, void* state) {
    // Called repeatedly during zip_close; each call reports the Zip stage to the token before
    // checking whether a stop was raised.
    auto& stop = *static_cast<StopToken*>(state);
    stop.reached(RunStage::Zip);
    return stop.raised() ? 1 : 0;
}

std::string databaseFile(const std::string& folder, const std::string& part) {
    // Example: folder "/tmp/x" and part "script" give "/tmp/x/db.script".
    return folder + "/" + std::string(OdbPackage::hsqldbFileName) + "." + part;
}

} // namespace

const std::vector<std::string>& OdbPackage::databaseParts() {
    // hsqldbEntries and extractDatabase both walk this list, so it fixes the order of database
    // entries in the package.
    static const std::vector<std::string> parts = {"script", "properties", "data", "backup"};
    return parts;
}

void OdbPackage::checkWritable(const std::string& outputPath) {
    const std::string folder = folderOf(outputPath);
    Leftovers::removeStaleBesideDocuments(folder);
    // Creating a real temporary file is the writability test; the returned TemporaryFile is
    // destroyed at the end of the statement, which unlinks it.
    createTemporary(outputPath, folder); // and removed again at once
}

std::vector<OdbPackage::Entry> OdbPackage::hsqldbEntries(const std::string& databaseFolder) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const auto& part : databaseParts()) {
        if (databaseFolder.empty()) break;
        const std::string path = databaseFile(databaseFolder, part);
        // HSQLDB's back-up of the data file is a zip stream of its own.
        if (fs::is_regular_file(path, ec))
            entries.push_back({"database/" + part, path, part == "backup", {}});
    }
    return entries;
}

void OdbPackage::write(const std::string& outputPath, const std::string& databaseFolder,
                       StopToken* stop) {
    // Uses the default content: the HSQLDB connection with no queries, tables or forms.
    write(outputPath, OdbXml::content(OdbXml::hsqldbConnection), hsqldbEntries(databaseFolder),
          stop);
}

void OdbPackage::write(const std::string& outputPath, const std::string& contentXml,
                       const std::vector<Entry>& databaseEntries, StopToken* stop) {
    const std::string folder = folderOf(outputPath);
    // Made first, so a missing folder or a failed mkstemp throws before libzip is touched.
    TemporaryFile temporary = createTemporary(outputPath, folder);

    int zipErrorCode = 0;
    // ZIP_TRUNCATE lets libzip treat the empty file from mkstemp as a new archive; nothing is
    // written until zip_close.
    ZipArchive archive(zip_open(temporary.path().c_str(), ZIP_TRUNCATE, &zipErrorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, zipErrorCode);
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw DocumentError("Cannot create " + temporary.path() + ": " + message);
    }

    // The buffers must live until the archive is closed.
    const std::string mimeType = OdbXml::mimeType;
    const std::string settings = OdbXml::settings();
    // mimetype is added first and stored, so it is the first entry and readable without inflating.
    addBuffer(archive.get(), "mimetype", mimeType, true);
    addBuffer(archive.get(), "settings.xml", settings, false);
    addBuffer(archive.get(), "content.xml", contentXml, false);
    std::vector<std::pair<std::string, std::string>> entries;
    std::exception_ptr readFailure; // what a Reader threw while the archive was written
    for (const Entry& entry : databaseEntries) {
        // Every database entry goes into the manifest, including folder-only entries that add no
        // zip entry.
        entries.emplace_back(entry.name, entry.mediaType);
        // These bytes live in `databaseEntries`, which outlives zip_close, so the unowned buffer
        // stays valid.
        if (entry.data)
            addBuffer(archive.get(), entry.name.c_str(), *entry.data, false);
        else if (entry.name.empty() || entry.name.back() != '/')
            addFile(archive.get(), entry, readFailure);
    }
    const std::string manifest = OdbXml::manifest(entries);
    // Added last, after every entry has been collected into `entries`.
    addBuffer(archive.get(), "META-INF/manifest.xml", manifest, false);

    // A stop ends the writing at its next block; libzip then removes its own file.
    if (stop) zip_register_cancel_callback_with_state(archive.get(), &cancelOnStop, nullptr, stop);
    // zip_close is where every source is read and compressed, so Reader failures and stops surface
    // here. The Reader's own exception wins, then a raised stop, then libzip's message; on failure
    // the unique_ptr still holds the archive and discards it.
    if (zip_close(archive.get()) != 0) {
        if (readFailure) std::rethrow_exception(readFailure);
        if (stop) stop->throwIfRaised();
        throw DocumentError("Cannot write " + outputPath + ": " + zipError(archive.get()));
    }
    // After a successful zip_close the handle is already freed, so it must not reach zip_discard.
    archive.release(); // closed: nothing left to discard

    // The data reaches the disk before the rename, so the target never names a partly written
    // file.
    syncFile(temporary.path(), O_RDONLY);
    if (stop) stop->reached(RunStage::Rename);
    {
        // A stop raised before this point keeps the old file; one raised later waits for it.
        std::unique_lock<std::mutex> gate;
        if (stop) gate = std::unique_lock(stop->exitGate());
        if (stop) stop->throwIfRaised();
        // rename replaces the target in one step only within one file system, which is why the
        // temporary file is made in the same folder.
        if (::rename(temporary.path().c_str(), outputPath.c_str()) != 0) {
            throw DocumentError(systemError("Cannot replace", outputPath));
        }
        // From here the temporary name is the document, so the destructor must not unlink it.
        temporary.release();
    }
    // Flushing the folder makes the rename itself durable.
    syncFile(folder, O_RDONLY | O_DIRECTORY);
}

namespace {

// Turns libzip's open error code into a message through a temporary zip_error_t.
ZipArchive openForReading(const std::string& odbPath) {
    int zipErrorCode = 0;
    ZipArchive archive(zip_open(odbPath.c_str(), ZIP_RDONLY, &zipErrorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, zipErrorCode);
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw DocumentError("Cannot open the document " + odbPath + ": " + message);
    }
    return archive;
}

bool copyEntry(zip_t* archive, const std::string& odbPath, const std::string& name,
               const std::string& path) {
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) return false;
    std::unique_ptr<zip_file_t, ZipFileClose> entry(zip_fopen_index(archive, index, 0));
    if (!entry) throw DocumentError("Cannot read " + name + " in " + odbPath);
    // A target that cannot be opened or written leaves the stream failed, which the flush check
    // below reports.
    std::ofstream out(path, std::ios::binary);
    char buffer[65536];
    zip_int64_t count = 0;
    // zip_fread returns the bytes read, 0 at the end and a negative value on error; the loop stops
    // on both and `count` tells them apart.
    while ((count = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
        out.write(buffer, count);
    }
    if (count < 0) throw DocumentError("Cannot read " + name + " in " + odbPath);
    if (!out.flush()) throw DocumentError("Cannot write " + path);
    return true;
}

} // namespace

// Any failure to open the package, find the entry or read it answers false rather than throwing.
bool OdbPackage::isBaseDocument(const std::string& path) {
    int zipErrorCode = 0;
    const ZipArchive archive(zip_open(path.c_str(), ZIP_RDONLY, &zipErrorCode));
    if (!archive) return false;
    const zip_int64_t index = zip_name_locate(archive.get(), "mimetype", 0);
    if (index < 0) return false;
    const std::unique_ptr<zip_file_t, ZipFileClose> entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) return false;
    const std::string expected = OdbXml::mimeType;
    // One byte more than expected is asked for, so a mimetype that only starts with the expected
    // text reads too many bytes and fails the count test.
    std::string text(expected.size() + 1, '\0');
    const zip_int64_t count = zip_fread(entry.get(), text.data(), text.size());
    return count == static_cast<zip_int64_t>(expected.size()) &&
           text.compare(0, expected.size(), expected) == 0;
}

bool OdbPackage::extractEntry(const std::string& odbPath, const std::string& name,
                              const std::string& file) {
    const ZipArchive archive = openForReading(odbPath);
    return copyEntry(archive.get(), odbPath, name, file);
}

int OdbPackage::extractDatabase(const std::string& odbPath, const std::string& folder) {
    const ZipArchive archive = openForReading(odbPath);
    int found = 0;
    // Each part present as database/PART is written as FOLDER/db.PART; absent parts are skipped
    // and not counted, so 0 means the document holds no database files.
    for (const auto& part : databaseParts()) {
        if (copyEntry(archive.get(), odbPath, "database/" + part, databaseFile(folder, part)))
            ++found;
    }
    return found;
}

} // namespace varrowmere
