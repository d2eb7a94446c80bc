// Java or the HSQLDB jar missing: one clear DocumentError, no crash. The JVM can be created only
// once per process, so each case runs in a process of its own (office_probe).

#include "OfficeTestSupport.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace varrowmere::test {
namespace {

// An exit code of -1 means the pipe could not be opened or the probe did not exit normally.
struct ProbeResult {
    int exitCode = -1;
    std::string output;
};

// The environment assignments go in front of the command, so they apply to the probe alone.
// Standard error is merged into the output because the probe prints its DocumentError there. The
// output is read to its end before pclose supplies the exit status.
ProbeResult runProbe(const std::string& environment, const std::string& arguments) {
    const std::string command =
        environment + " '" + std::string(OFFICE_PROBE) + "' " + arguments + " 2>&1";
    ProbeResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct MissingCase {
    const char* what;
    const char* environment;
    const char* mode;
    const char* message;
};

class JavaMissingTest : public ScratchFolderTest {};

TEST_F(JavaMissingTest, EachMissingPieceIsOneClearDocumentError) {
    const MissingCase cases[] = {
        {"no jar", "VARROWMERE_HSQLDB_JAR=/nonexistent/hsqldb.jar", "create",
         "The HSQLDB 1.8 jar was not found at /nonexistent/hsqldb.jar"},
        {"not the HSQLDB jar", "VARROWMERE_HSQLDB_JAR=/etc/hostname", "create",
         "Java class org/hsqldb/jdbcDriver not found on the class path /etc/hostname"},
        {"no Java", "", "nolibjvm", "Java is not installed: no libjvm.so found"},
    };
    for (const auto& c : cases) {
        // The two jar cases share "create.odb". Checking that it is absent after each run still
        // holds because a failed run must leave nothing behind.
        const std::string path = at(std::string(c.mode) + ".odb");
        // In "nolibjvm" mode the probe does not use the path argument.
        const ProbeResult result = runProbe(c.environment, std::string(c.mode) + " " + path);
        EXPECT_EQ(result.exitCode, 2) << c.what << ": " << result.output;
        EXPECT_NE(result.output.find(std::string("DocumentError: ") + c.message), std::string::npos)
            << c.what << ": " << result.output;
        // A document left at the path would mean the failure came after the file was already
        // created.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
}

TEST_F(JavaMissingTest, WithJavaAndTheJarTheSameProgramWritesTheDocument) {
    const std::string path = at("ok.odb");
    // An empty environment leaves the probe on its default jar and Java.
    const ProbeResult result = runProbe("", "create " + path);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

} // namespace
} // namespace varrowmere::test
