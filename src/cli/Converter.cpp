// varrowmere-convert: converts Access files to Base documents from the command line.

#include "Converter.h"

#include "CommandLine.h"
#include "ParallelRun.h"
#include "PasswordSource.h"
#include "TerminalHost.h"
#include "convert/run/ConversionDriver.h"
#include "convert/run/Paths.h"
#include "convert/run/RunReport.h"
#include "convert/run/StopToken.h"
#include "platform/engine/EngineFactory.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FolderWalk.h"
#include "platform/postgres/ServerAddress.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unistd.h>

using namespace varrowmere;

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "varrowmere-convert: %s\n", cli::printable(message).c_str());
    std::fprintf(stderr, "Try 'varrowmere-convert --help' for more information.\n");
    return 2;
}

// The Access files named by the arguments, folders searched; `passedOver` receives what was
// not taken because it is not a file ("PATH: a named pipe"), each named on standard error.
// False after a usage error's message.
bool collectFiles(const std::vector<std::string>& inputs, std::vector<std::string>& files,
                  std::vector<std::string>& passedOver, bool quiet) {
    namespace fs = std::filesystem;
    for (const std::string& input : inputs) {
        std::error_code error;
        const fs::path absolute = fs::absolute(input, error);
        std::vector<std::string> notFiles;
        if (fs::is_directory(absolute, error)) {
            const auto found = cli::scanFolder(absolute.lexically_normal().string(), &notFiles);
            if (found.empty() && !quiet)
                std::fprintf(stderr, "varrowmere-convert: no Access file in %s\n",
                             cli::printable(input).c_str());
            files.insert(files.end(), found.begin(), found.end());
        } else if (const std::string what = varrowmere::fs::FolderWalk::notAFile(absolute.string());
                   !what.empty()) {
            notFiles.push_back(absolute.lexically_normal().string() + ": " + what);
        } else if (fs::exists(absolute, error)) {
            files.push_back(absolute.lexically_normal().string());
        } else {
            usageError(input + ": no such file or folder");
            return false;
        }
        for (const std::string& entry : notFiles)
            if (!quiet)
                std::fprintf(stderr, "varrowmere-convert: skipped %s, not a file\n",
                             cli::printable(entry).c_str());
        passedOver.insert(passedOver.end(), notFiles.begin(), notFiles.end());
    }
    return true;
}

// The run's options from the command line; a message when the output folder cannot be used
// or the server's address cannot be read. A missing output folder is made (and said so).
std::string optionsOf(const cli::CommandLine& line, ConversionOptions& options) {
    options.preview = PreviewMode::Off;
    options.destination =
        line.besideSource ? OutputDestination::BesideSource : OutputDestination::Folder;
    options.engine = line.engine;
    options.server = line.server;
    options.carryBinary = line.carryBinary;
    options.carryDesign = !line.noKeys;
    options.carryQueries = !line.noQueries;
    options.makeForms = !line.noForms;
    options.carryModules = !line.noModules;
    options.addKeyColumns = line.addKeys;
    options.textMapping = line.textMapping;
    if (!line.server.empty()) {
        try {
            // The message never shows the address's password.
            (void)ServerAddress(line.server);
        } catch (const ServerAddressError& error) {
            return error.what();
        }
    }
    if (line.besideSource) return {};
    std::error_code error;
    const auto folder = std::filesystem::absolute(line.outputFolder, error);
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        return "output folder " + line.outputFolder + " is a file, not a folder";
    if (!std::filesystem::is_directory(folder, error)) {
        if (!std::filesystem::create_directories(folder, error) || error)
            return "cannot make output folder " + line.outputFolder + ": " + error.message();
        if (line.verbosity != cli::Verbosity::Quiet)
            std::fprintf(stderr, "varrowmere-convert: made output folder %s\n",
                         cli::printable(folder.lexically_normal().string()).c_str());
    }
    if (::access(folder.c_str(), W_OK) != 0)
        return "output folder " + line.outputFolder + " is not writable";
    options.outputFolder = folder.lexically_normal().string() + "/";
    return {};
}

// The run's totals on standard output.
void printSummary(const ConversionSummary& s, size_t files, bool stopped) {
    std::string damaged;
    if (s.filesDamaged > 0)
        damaged = ", " + std::to_string(s.filesDamaged) + " damaged (" +
                  std::to_string(s.tablesDamaged) + " tables)";
    std::printf("%d of %zu files converted%s, %d tables, %lld rows written, %d statements "
                "rejected, %d errors reported%s\n",
                s.filesWritten, files, damaged.c_str(), s.tables, s.rowsWritten,
                s.statementsRejected, s.errorsReported, stopped ? ", stopped" : "");
    if (s.modulesCarried > 0)
        std::printf("%d Visual Basic modules carried into the documents' Basic libraries\n",
                    s.modulesCarried);
    if (!s.fieldsNotCarried.empty())
        std::printf("%zu fields not carried (listed on standard error)\n",
                    s.fieldsNotCarried.size());
    if (!s.readOnlyTables.empty()) {
        std::printf("Tables without a primary key (read-only in Base; --add-keys adds one):\n");
        for (const Note& table : s.readOnlyTables)
            std::printf("  %s\n", cli::printable(summaryLine(table)).c_str());
    }
    if (!s.notCarried.empty()) {
        std::printf("Design not carried:\n");
        for (const Note& note : s.notCarried)
            std::printf("  %s\n", cli::printable(summaryLine(note)).c_str());
    }
    std::fflush(stdout);
}

} // namespace

int cli::runConverter(int argc, char* argv[], StageHook* stages) {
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
    if (const std::string error = optionsOf(line, options); !error.empty())
        return usageError(error);

    // Passwords of protected files: from the password file, or asked on the terminal.
    std::optional<std::vector<std::string>> passwordFile;
    if (!line.passwordFile.empty()) {
        std::string error;
        passwordFile = cli::readPasswordFile(line.passwordFile, error);
        if (!passwordFile) return usageError(error);
    }
    cli::PasswordSource passwords(std::move(passwordFile),
                                  ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1,
                                  stdin, stderr);

    // The report's folder must take it at the end, also when the run is stopped.
    std::string reportPath;
    if (!line.reportFile.empty()) {
        std::error_code error;
        const auto report = std::filesystem::absolute(line.reportFile, error);
        if (std::filesystem::is_directory(report, error))
            return usageError("report " + line.reportFile + " is a folder");
        if (::access(report.parent_path().c_str(), W_OK) != 0)
            return usageError("report " + line.reportFile + ": its folder is missing or not writable");
        reportPath = report.string();
    }
    const bool quiet = line.verbosity == cli::Verbosity::Quiet;

    std::vector<std::string> files, passedOver;
    if (!collectFiles(line.inputs, files, passedOver, quiet)) return 2;

    const bool interactive = ::isatty(STDERR_FILENO) == 1;
    int jobs = line.jobs > 0 ? line.jobs : static_cast<int>(std::thread::hardware_concurrency());
    std::unique_ptr<RunReport> report;
    auto writeReport = [&] {
        if (!report) return;
        if (const std::string error = fs::writeFileAtomically(reportPath, report->json());
            !error.empty())
            std::fprintf(stderr, "varrowmere-convert: cannot write the report %s: %s\n",
                         cli::printable(reportPath).c_str(), error.c_str());
    };
    if (!reportPath.empty()) {
        report = std::make_unique<RunReport>(files, options, files.size() > 1 ? jobs : 1);
        for (const std::string& entry : passedOver)
            report->passedOver(entry);
    }
    if (files.empty()) {
        if (report) report->runEnded({}, 0, 1);
        writeReport();
        return 1;
    }

    // SIGINT, SIGTERM and SIGHUP stop the run at whatever stage it is: the document being
    // written is dropped with its temporary files, finished documents stay, and the report
    // says the run was stopped.
    if (report)
        cli::onStop([&report, &reportPath](int signal) {
            report->runEnded({}, signal, 128 + signal);
            (void)fs::writeFileAtomically(reportPath, report->json());
        });
    // The run's stop token; the process makes one run, and its watcher thread keeps the token
    // until the process ends.
    static StopToken stop;
    stop.setStageHook(stages);
    cli::installStopSignals(stop);
    const ConversionEngine engine = makeConversionEngine();
    // Sources that would give documents of the same name are renamed by one run, in list
    // order; parallel runs could not agree on the order, so such a list runs one file at a time.
    std::set<std::string> outputs;
    for (const std::string& file : files)
        if (!outputs.insert(outputPathFor(file, options.outputFolder, line.besideSource))
                 .second)
            jobs = 1;
    if (jobs > 1 && files.size() > 1 && options.engine == DocumentEngine::Hsqldb) {
        // One Java for all jobs, started before them. When it cannot start, the files go one
        // after another, and the first document reports why, once.
        try {
            warmUp(options);
        } catch (const EngineError&) {
            jobs = 1;
        }
    }

    ConversionSummary s;
    bool stopped = false;
    if (jobs > 1 && files.size() > 1) {
        try {
            s = cli::convertInParallel(files, options, jobs, engine, stop, stderr, interactive,
                                       line.verbosity, report.get(), &passwords);
        } catch (const Cancelled&) {
            stopped = true;
        }
    } else {
        cli::TerminalHost host(files, options, stderr, interactive, line.verbosity, report.get());
        host.usePasswords(&passwords);
        host.stopWith(stop);
        ConversionDriver driver(engine);
        try {
            driver.run(host);
        } catch (const Cancelled&) {
            stopped = true;
        }
        s = driver.lastSummary(); // a stopped run's totals leave out the file it was in
    }

    if (!quiet) printSummary(s, files.size(), stopped);
    if (stopped) {
        // Ended here, before the engines' own ends at exit (which would wait for their work):
        // the documents being written are gone with their temporary files already.
        const std::lock_guard gate(stop.exitGate());
        const int signal = stop.reason();
        if (report) {
            report->runEnded(s, signal, 128 + signal);
            cli::onStop({});
            writeReport();
        }
        cli::endStopped(signal);
        std::_Exit(128 + signal);
    }
    const int status =
        s.errorsReported == 0 && s.filesWritten == static_cast<int>(files.size()) ? 0 : 1;
    if (report) report->runEnded(s, 0, status);
    writeReport();
    return status;
}
