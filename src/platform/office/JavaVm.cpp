/*
 * Finds and loads libjvm.so with dlopen, creates or adopts the process's single JVM, and hands out
 * per-thread JNI environments. defaultOptions gathers libjvm candidates from JAVA_HOME, a fixed
 * default and the java on PATH, plus the HSQLDB and helper jar locations. start loads the first
 * candidate that exists, then either wraps a JVM already created in the process or creates one
 * with the class path, heap and tuning options, storing it in a process-wide pointer guarded by
 * startMutex. A bad heap setting or a failed creation is remembered in startFailure and thrown
 * again by every later start. env() attaches unknown threads as daemons and gives them the system
 * class loader.
 */
#include "platform/office/JavaVm.h"

#include "convert/run/BaseDocument.h"
#include "platform/process/SynchronousSignals.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <unistd.h>

#ifndef VARROWMERE_HELPER_JAR
// With no build-time helper jar this stays empty, and start then adds no helper jar to the class
// path unless defaultHelperJar found one beside the program.
#define VARROWMERE_HELPER_JAR ""
#endif

#ifndef VARROWMERE_HSQLDB_JAR
// Used only when the VARROWMERE_HSQLDB_JAR environment variable is unset or empty (see
// defaultHsqldbJar).
#define VARROWMERE_HSQLDB_JAR "/usr/share/java/hsqldb1.8.0.jar"
#endif

namespace varrowmere {

namespace fs = std::filesystem;

namespace {

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVmsFn = jint (*)(JavaVM**, jsize, jsize*);

// Guards running and startFailure, and is held for the whole of start, so two threads never both
// create a JVM.
std::mutex startMutex;
JavaVm* running = nullptr;               // never destroyed: the JVM lives as long as the process
// Also holds the error of an invalid VARROWMERE_JAVA_HEAP, so each later start repeats the first
// message instead of trying again.
std::optional<std::string> startFailure; // set when JNI_CreateJavaVM failed

// Appends the three places libjvm.so may sit under one Java home, in the order they are tried.
void addInstallation(std::vector<std::string>& out, const fs::path& home) {
    for (const char* sub :
         {"lib/server/libjvm.so", "jre/lib/server/libjvm.so", "jre/lib/amd64/server/libjvm.so"}) {
        out.push_back((home / sub).string());
    }
}

// Walks PATH left to right and returns the canonical path of the first executable java, so a chain
// of symlinks resolves to the real installation; empty entries are skipped, and a candidate that
// cannot be canonicalised is passed over.
std::optional<fs::path> javaOnPath() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const fs::path candidate = fs::path(dir) / "java";
        if (::access(candidate.c_str(), X_OK) == 0) {
            std::error_code ec;
            const fs::path real = fs::canonical(candidate, ec);
            if (!ec) return real;
        }
    }
    return std::nullopt;
}

// Comma-separated list for error messages, e.g. {"a", "b"} gives "a, b".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Only the first candidate that exists is opened; if dlopen fails on it the error is thrown rather
// than moving on to later candidates. RTLD_NOW resolves every symbol at load, so missing
// dependencies show up here.
void* loadLibjvm(const std::vector<std::string>& candidates) {
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* why = ::dlerror();
            throw EngineError("Java cannot be loaded from " + candidate + ": " +
                              (why ? why : "unknown dlopen error"));
        }
        return handle;
    }
    throw EngineError("Java is not installed: no libjvm.so found (looked in " + joined(candidates) +
                      "). Install a Java runtime (default-jre-headless) or set JAVA_HOME.");
}

template <class Fn> Fn symbol(void* handle, const char* name) {
    void* address = ::dlsym(handle, name);
    if (!address) throw EngineError(std::string("libjvm.so lacks the symbol ") + name);
    return reinterpret_cast<Fn>(address);
}

// A thread attached from outside Java has no context class loader, and HSQLDB looks the data
// file's storage class up through it: give the thread the one the class path is loaded with.
void giveSystemClassLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (threadClass && loaderClass) {
        jmethodID current =
            env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
        jmethodID setLoader =
            env->GetMethodID(threadClass, "setContextClassLoader", "(Ljava/lang/ClassLoader;)V");
        jmethodID systemLoader = env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                        "()Ljava/lang/ClassLoader;");
        if (current && setLoader && systemLoader) {
            jobject thread = env->CallStaticObjectMethod(threadClass, current);
            jobject loader = env->CallStaticObjectMethod(loaderClass, systemLoader);
            if (thread && loader) env->CallVoidMethod(thread, setLoader, loader);
            env->DeleteLocalRef(thread);
            env->DeleteLocalRef(loader);
        }
    }
    // Clears any exception left by the lookups or calls, so the thread stays usable even when the
    // loader could not be set; the local references are then dropped.
    env->ExceptionClear();
    env->DeleteLocalRef(threadClass);
    env->DeleteLocalRef(loaderClass);
}

} // namespace

std::vector<std::string> JavaVm::defaultLibjvmCandidates() {
    std::vector<std::string> out;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) addInstallation(out, home);
    out.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    // java sits at <home>/bin/java, so two parent_path steps give the home, e.g.
    // /usr/lib/jvm/x/bin/java gives /usr/lib/jvm/x.
    if (const auto java = javaOnPath()) addInstallation(out, java->parent_path().parent_path());
    return out;
}

std::string JavaVm::defaultHsqldbJar() {
    // An empty variable counts as unset.
    if (const char* jar = std::getenv("VARROWMERE_HSQLDB_JAR"); jar && *jar) return jar;
    return VARROWMERE_HSQLDB_JAR;
}

std::string JavaVm::defaultHelperJar() {
    std::error_code ec;
    // /proc/self/exe names the running executable; if it cannot be read, the build-time path is
    // returned.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the program in the build tree, in its data folder when installed.
        for (const fs::path& jar :
             {program.parent_path() / "varrowmere-hsqldb.jar",
              program.parent_path() / "../share/varrowmere/varrowmere-hsqldb.jar"})
            if (fs::is_regular_file(jar, ec)) return jar.lexically_normal().string();
    }
    return VARROWMERE_HELPER_JAR;
}

JavaVmOptions JavaVm::defaultOptions() {
    return JavaVmOptions{defaultLibjvmCandidates(), defaultHsqldbJar(), defaultHelperJar()};
}

// The lock is released before calling start, which takes the same non-recursive mutex; start
// checks running again, so two racing callers get the same JVM.
JavaVm& JavaVm::instance() {
    {
        std::lock_guard lock(startMutex);
        if (running) return *running;
    }
    return start(defaultOptions());
}

// Without a setting, the heap is a quarter of physical memory with a 256 MB floor: 16 GiB gives 4
// GiB, and 512 MiB gives 256 MB.
uint64_t JavaVm::javaHeapBytes() {
    constexpr uint64_t MB = 1024 * 1024;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    const uint64_t memory = pages > 0 && pageSize > 0
                                ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
                                : 0;
    const char* setting = std::getenv("VARROWMERE_JAVA_HEAP");
    if (!setting || !*setting) return std::max<uint64_t>(256 * MB, memory / 4);

    // "512m", "2g", "1048576k" or bytes.
    const std::string text = setting;
    size_t used = 0;
    uint64_t amount = 0;
    try {
        // stoull reads the leading number and reports how many characters it used, so "2g" gives
        // amount 2 and used 1, leaving unit "g"; text with no number throws and leaves used at 0,
        // which is rejected below.
        amount = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    const std::string unit = used ? text.substr(used) : std::string();
    uint64_t scale = 0;
    if (unit.empty())
        scale = 1;
    else if (unit == "k" || unit == "K")
        scale = 1024;
    else if (unit == "m" || unit == "M")
        scale = MB;
    else if (unit == "g" || unit == "G")
        scale = 1024 * MB;
    // Rejects a missing number, an unknown suffix, and any amount whose product with the scale
    // would overflow 64 bits.
    if (!used || !scale || amount > UINT64_MAX / scale)
        throw EngineError("VARROWMERE_JAVA_HEAP=" + text +
                          " is not a size (write it as 512m or 2g, for example)");
    const uint64_t bytes = amount * scale;
    if (bytes < 16 * MB)
        throw EngineError("VARROWMERE_JAVA_HEAP=" + text + " is too small: at least 16m");
    // memory is 0 when sysconf failed, and then no upper limit is applied.
    if (memory && bytes > memory)
        throw EngineError("VARROWMERE_JAVA_HEAP=" + text + " is more than this machine's " +
                          std::to_string(memory / MB) + " MB of memory");
    return bytes;
}

JavaVm& JavaVm::start(const JavaVmOptions& options) {
    std::lock_guard lock(startMutex);
    // Rechecked under the lock because instance() released it before calling start.
    if (running) return *running;
    // A missing jar or libjvm throws without setting startFailure, so those failures can be
    // retried after the file is installed.
    if (startFailure) throw EngineError(*startFailure);

    std::error_code ec;
    if (!fs::is_regular_file(options.classPath, ec)) {
        throw EngineError("The HSQLDB 1.8 jar was not found at " + options.classPath +
                          " (install libhsqldb1.8.0-java or set VARROWMERE_HSQLDB_JAR)");
    }
    void* handle = loadLibjvm(options.libjvmCandidates);
    const auto getCreated = symbol<GetCreatedJavaVmsFn>(handle, "JNI_GetCreatedJavaVMs");
    const auto create = symbol<CreateJavaVmFn>(handle, "JNI_CreateJavaVM");

    // Someone else in this process may have started a JVM already: use it.
    JavaVM* vm = nullptr;
    jsize count = 0;
    // Asks for at most one existing JVM; an adopted JVM keeps its own options, and the heap
    // setting is not read.
    if (getCreated(&vm, 1, &count) == JNI_OK && count > 0) {
        running = new JavaVm(vm, options.classPath);
        return *running;
    }

    std::string classPathOption = "-Djava.class.path=" + options.classPath;
    // The helper jar is appended with ':' only when the file exists.
    if (!options.helperJar.empty() && fs::is_regular_file(options.helperJar, ec))
        classPathOption += ":" + options.helperJar;
    uint64_t heap = 0;
    try {
        heap = javaHeapBytes();
    } catch (const EngineError& error) {
        startFailure = error.what(); // the same one report for every later document
        throw;
    }
    // The heap is given in whole megabytes, rounded down, e.g. 4294967296 bytes gives -Xmx4096m;
    // the 16m minimum keeps it above zero.
    std::string heapOption = "-Xmx" + std::to_string(heap / (1024 * 1024)) + "m";
    JavaVMOption jvmOptions[] = {
        {classPathOption.data(), nullptr},
        {const_cast<char*>("-Xrs"), nullptr}, // leave the process's signals alone
        // The engine keeps a bounded row cache, but one row of large memos is held whole: the
        // heap may grow to a quarter of the machine's memory. The parallel collectors cost more
        // than they bring to one thread of statements: the serial one is about twice as fast.
        {const_cast<char*>("-Xms16m"), nullptr},
        {heapOption.data(), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        // A conversion runs the engine's code for seconds, not hours: the optimising compiler's
        // threads took about 40 % of the process's CPU and paid nothing back within a run of
        // a million rows. The quick compiler alone converts that table with 25-30 % less CPU.
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        // No shared performance-counter file under the temporary folder.
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof jvmOptions / sizeof jvmOptions[0];
    args.options = jvmOptions;
    // An option the JVM does not know makes creation fail instead of being silently ignored.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint result = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        // substr(4) removes "-Xmx", leaving the size such as "4096m".
        startFailure = "The Java virtual machine could not be started with a heap of " +
                       heapOption.substr(4) + " (JNI_CreateJavaVM returned " +
                       std::to_string(result) + "; VARROWMERE_JAVA_HEAP sets the heap)";
        throw EngineError(*startFailure);
    }
    // Runs only after a JVM this code created, not after adopting one.
    keepSynchronousSignalHandlers();
    running = new JavaVm(vm, options.classPath);
    return *running;
}

JNIEnv* JavaVm::env() {
    JNIEnv* env = nullptr;
    // JNI_OK means the thread is already attached.
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (state == JNI_OK) return env;
    // As a daemon, the attached thread does not hold up the JVM's shutdown; it is never detached
    // here.
    if (state == JNI_EDETACHED &&
        vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        giveSystemClassLoader(env);
        return env;
    }
    // The number reported is GetEnv's state, also when attaching was the step that failed.
    throw DocumentError("This thread cannot use the Java virtual machine (JNI error " +
                        std::to_string(state) + ")");
}

} // namespace varrowmere
