#include "platform/office/EmbeddedDatabase.h"

#include "convert/run/BaseDocument.h"
#include "platform/office/JavaVm.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JniLocalFrame.h"
#include "platform/odb/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace varrowmere {

namespace {

// The properties LibreOffice gives a new embedded database.
const JdbcConnection::Properties officeProperties = {
    {"user", "SA"},
    {"password", ""},
    {"hsqldb.default_table_type", "cached"},
    {"sql.enforce_strict_size", "true"},
    {"hsqldb.cache_scale", "13"},
    {"hsqldb.log_size", "10"},
    {"hsqldb.nio_data_file", "false"},
    // No other process can reach the private folder, so a lock file guards nothing; releasing one
    // costs HSQLDB 1.8 a fixed 100 ms sleep at every SHUTDOWN.
    {"hsqldb.lock_file", "false"},
};

// The office's properties, and while the document is filled our buffered data file. That one is
// a property of this connection only: the engine keeps it out of the database's properties file,
// so the office opens the document with its own storage.
JdbcConnection::Properties creationProperties() {
    JdbcConnection::Properties properties = officeProperties;
    if (JdbcApi::instance().hasBufferedDataFile)
        properties.emplace_back("storage_class_name", JdbcApi::bufferedDataFileClass);
    return properties;
}

std::string databaseUrl(const std::string& folder) {
    return "jdbc:hsqldb:file:" + folder + "/" + std::string(EmbeddedDatabase::fileName);
}

// Whether this process has a file of `folder` open.
bool holdsFileIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(folder, error);
    const std::string prefix = (error ? folder : real).string() + "/";
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable; // a descriptor closed meanwhile
        const std::string target = fs::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && target.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// HSQLDB 1.8 leaves files open when a SHUTDOWN fails while writing them (a full disk): it
// closes neither the new script nor the data file, yet lets go of the database all the same.
// Nothing refers to them any more, and Java closes them when it collects them: collect until
// no file of the folder is open (the closing happens on Java's cleaner thread), for about a
// second at most. Otherwise the files stay open, and their disk busy, until the JVM happens to
// collect.
void releaseAbandonedFiles(const std::string& folder) {
    if (!holdsFileIn(folder)) return;
    JNIEnv* env = JavaVm::instance().env();
    JniLocalFrame frame(env);
    jclass system = env->FindClass("java/lang/System");
    const jmethodID gc = system ? env->GetStaticMethodID(system, "gc", "()V") : nullptr;
    const jmethodID finalize =
        system ? env->GetStaticMethodID(system, "runFinalization", "()V") : nullptr;
    if (!gc || !finalize) {
        env->ExceptionClear();
        return;
    }
    for (int round = 0; round < 20; ++round) {
        // The engine's script writer has a finalizer: what it holds goes at the second collection.
        env->CallStaticVoidMethod(system, gc);
        env->CallStaticVoidMethod(system, finalize);
        env->CallStaticVoidMethod(system, gc);
        env->ExceptionClear();
        if (!holdsFileIn(folder)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
    }
}

} // namespace

EmbeddedDatabase::EmbeddedDatabase(StopToken* stop)
    : folder_("varrowmere-db"),
      connection_(JdbcConnection::open(databaseUrl(folder_.path()), creationProperties())),
      stop_(stop) {
    connection_.stopWith(stop);
    try {
        connection_.execute("SET DATABASE COLLATION \"Latin1_General\"");
        // While the document is filled, no log size: at every 10 MB of statements the engine
        // would otherwise rewrite its whole data file and back-up, which makes a large table
        // slower the further it gets. The office's 10 MB are set again before the file end.
        connection_.execute("SET LOGSIZE 0");
        // Nor a text log of every row: SHUTDOWN writes the whole schema, and a document whose
        // filling breaks off is not recovered from its log.
        connection_.stopStatementLog();
    } catch (const SqlError& error) {
        throw DocumentError(std::string("The new database refuses its settings: ") + error.what());
    }
}

EmbeddedDatabase::~EmbeddedDatabase() {
    if (connection_.isOpen()) {
        // Also after a stop: the program may go on (the window's Stop), and a database left
        // open keeps its files.
        connection_.stopWith(nullptr);
        try {
            connection_.execute("SHUTDOWN IMMEDIATELY");
        } catch (...) {
            // Nothing more can be done: the folder is removed below all the same.
        }
        connection_.close();
    }
    // Before the folder goes: a disk still holding its files stays busy.
    try {
        releaseAbandonedFiles(folder_.path());
    } catch (...) {
        // No JNI environment for this thread: the files go when Java collects them.
    }
}

void EmbeddedDatabase::shutdown() {
    try {
        // The engine takes no log size from the connection; LibreOffice's databases have 10 MB.
        connection_.execute("SET LOGSIZE 10");
        connection_.execute("SHUTDOWN");
    } catch (const SqlError& error) {
        connection_.close();
        throw DocumentError(std::string("The database cannot be closed: ") + error.what());
    }
    connection_.close();
    // A stop ends SHUTDOWN midway, and the engine may not say so.
    if (stop_) stop_->throwIfRaised();
    checkClosedCleanly();
}

void EmbeddedDatabase::checkClosedCleanly() const {
    // SHUTDOWN does not always raise a failure to write the database's files (a full disk
    // shows only in the engine's own console output). A database that closed cleanly has its
    // script, and its properties say it is not modified.
    const std::string base = folder_.path() + "/db";
    std::ifstream properties(base + ".properties");
    bool unmodified = false;
    for (std::string line; std::getline(properties, line);)
        if (line == "modified=no") unmodified = true;
    if (unmodified && std::filesystem::is_regular_file(base + ".script")) return;
    // Less than a megabyte left where the engine wrote: it ran out of room.
    if (roomBelow(folder_.path(), 1u << 20))
        throw DocumentError("The temporary folder is full: no room for the database's files in " +
                            folder_.path() + " (set TMPDIR to a folder with room)");
    throw DocumentError("File input/output error: the database's files in " + folder_.path() +
                            " are incomplete after closing it");
}

} // namespace varrowmere
