#pragma once
// The process's Java virtual machine. libjvm.so is loaded with dlopen on first use, so the program
// starts and reports a clear error on a machine without Java. A JVM can be created only once per
// process: it is kept until the process ends.

#include <jni.h>
#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere {

struct JavaVmOptions {
    // libjvm.so paths tried in order; the first that exists is loaded.
    std::vector<std::string> libjvmCandidates;
    // The JVM's class path: the HSQLDB jar.
    std::string classPath;
    // Our own classes for the engine (varrowmere-hsqldb.jar), added to the class path when the
    // file exists. Without them the engine runs with its own data file storage.
    std::string helperJar = {};
};

class JavaVm {
  public:
    // The JVM, started with defaultOptions() on first use. Throws DocumentError.
    static JavaVm& instance();
    // Starts the JVM with these options unless it runs already. A failure to find libjvm or the
    // class path may be retried; a JVM that failed to start cannot, and the error is repeated.
    static JavaVm& start(const JavaVmOptions& options);

    // $JAVA_HOME, then /usr/lib/jvm/default-java, then the installation of `java` on PATH.
    static std::vector<std::string> defaultLibjvmCandidates();
    // $VARROWMERE_HSQLDB_JAR, else the jar configured at build time.
    static std::string defaultHsqldbJar();
    // varrowmere-hsqldb.jar beside the program or in ../share/varrowmere, else the one in the
    // build folder.
    static std::string defaultHelperJar();
    static JavaVmOptions defaultOptions();
    // The JVM's largest heap: VARROWMERE_JAVA_HEAP ("512m", "2g") when set, else a quarter of
    // the machine's memory and at least 256 MB. Throws EngineError for a setting that is not a
    // size or is more than the machine's memory.
    static uint64_t javaHeapBytes();

    // The calling thread's JNI environment; attaches the thread when needed.
    JNIEnv* env();
    const std::string& classPath() const { return classPath_; }

  private:
    JavaVm(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

    JavaVM* vm_;
    std::string classPath_;
};

} // namespace varrowmere
