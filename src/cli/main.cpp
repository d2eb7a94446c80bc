// varrowmere-convert: converts Access files to Base documents from the command line.

#include "CommandLine.h"
#include "TerminalHost.h"
#include "convert/ConversionDriver.h"
#include "platform/engine/EngineFactory.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace varrowmere;

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "varrowmere-convert: %s\n", message.c_str());
    std::fprintf(stderr, "Try 'varrowmere-convert --help' for more information.\n");
    return 2;
}

// The Access files named by the arguments, folders searched. Empty after an error message.
bool collectFiles(const std::vector<std::string>& inputs, std::vector<std::string>& files) {
    namespace fs = std::filesystem;
    for (const std::string& input : inputs) {
        std::error_code error;
        const fs::path absolute = fs::absolute(input, error);
        if (fs::is_directory(absolute, error)) {
            const auto found = cli::scanFolder(absolute.lexically_normal().string());
            if (found.empty())
                std::fprintf(stderr, "varrowmere-convert: no Access file in %s\n", input.c_str());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(absolute, error)) {
            files.push_back(absolute.lexically_normal().string());
        } else {
            usageError(input + ": no such file or folder");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const cli::ParseResult parsed = cli::parseCommandLine(argc, argv);
    if (!parsed.commandLine) return usageError(parsed.error);
    const cli::CommandLine& line = *parsed.commandLine;
    if (line.help) {
        std::fputs(cli::usageText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("varrowmere-convert %s\n", VARROWMERE_VERSION);
        return 0;
    }

    ConversionOptions options;
    options.preview = false;
    options.saveBesideSource = line.besideSource;
    options.engine = line.engine;
    options.saveToFolder = !line.besideSource;
    options.carryDesign = !line.noKeys;
    options.addKeyColumns = line.addKeys;
    options.accessNumberTypes = line.accessTypes;
    if (!line.besideSource) {
        std::error_code error;
        const auto folder = std::filesystem::absolute(line.outputFolder, error);
        if (!std::filesystem::is_directory(folder, error))
            return usageError("output folder " + line.outputFolder + " does not exist");
        if (::access(folder.c_str(), W_OK) != 0)
            return usageError("output folder " + line.outputFolder + " is not writable");
        options.outputFolder = folder.lexically_normal().string() + "/";
    }

    std::vector<std::string> files;
    if (!collectFiles(line.inputs, files)) return 2;
    if (files.empty()) return 1;

    cli::TerminalHost host(files, options, stderr, ::isatty(STDERR_FILENO) == 1);
    PreviewSession state;
    ConversionDriver driver(state, makeConversionEngine());
    driver.run(host);

    const ConversionSummary& s = driver.lastSummary();
    for (const std::string& note : s.notes)
        std::fprintf(stderr, "varrowmere-convert: note: %s\n", note.c_str());
    std::printf("%d of %zu files converted, %d tables, %lld rows written, %d statements "
                "rejected, %d errors reported\n",
                s.filesWritten, files.size(), s.tables, s.rowsWritten, s.statementsRejected,
                s.errorsReported);
    if (!s.readOnlyTables.empty()) {
        std::printf("Tables without a primary key (read-only in Base; --add-keys adds one):\n");
        for (const std::string& table : s.readOnlyTables)
            std::printf("  %s\n", table.c_str());
    }
    if (!s.notCarried.empty()) {
        std::printf("Design not carried:\n");
        for (const std::string& note : s.notCarried)
            std::printf("  %s\n", note.c_str());
    }
    return s.errorsReported == 0 && s.filesWritten == static_cast<int>(files.size()) ? 0 : 1;
}
