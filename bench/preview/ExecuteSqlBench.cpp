// Prints SQL Preview's Execute SQL rate: a statement list of a CREATE TABLE and N INSERT rows
// (ID, Name, Born), run from the SQL Preview window (built offscreen) into a new Base document,
// from the click on Execute SQL until the window has closed. For comparison, the same list run
// one statement at a time by a plain loop into a second document, without any window. Once
// into an HSQLDB document and once into a Firebird document, each list in its engine's dialect.
//
//   QT_QPA_PLATFORM=offscreen execute_sql_bench [rows, default 100000]

#include "convert/run/BaseDocument.h"
#include "convert/values/PreviewSession.h"
#include "convert/run/StatementListRunner.h"
#include "platform/firebird/FirebirdOffice.h"
#include "platform/office/HsqldbOffice.h"
#include "platform/odb/TempFolder.h"
#include "platform/qt/Dialogs.h"
#include "preview/SqlPreviewDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using namespace varrowmere;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU time of the whole process (every thread, Java's included), in seconds.
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void print(const std::string& what, long rows, double seconds, double cpu, const char* note = "") {
    std::printf("%-36s %ld rows in %6.2f s = %8.0f rows/s; CPU %6.2f s = %8.0f rows per CPU "
                "second%s\n",
                what.c_str(), rows, seconds, rows / seconds, cpu, rows / cpu, note);
}

// The statements of one engine's dialect.
struct Dialect {
    const char* engine;
    const char* dateOpen; // a date literal is dateOpen + "yyyy-mm-dd" + dateClose
    const char* dateClose;
};
constexpr Dialect Hsqldb{"HSQLDB", "{d '", "'}"};
constexpr Dialect Firebird{"Firebird", "DATE '", "'"};

std::string insertFor(long i, const Dialect& dialect) {
    char date[16];
    std::snprintf(date, sizeof date, "%04ld-%02ld-%02ld", 1900 + i % 120, 1 + i % 12, 1 + i % 28);
    return "INSERT INTO \"Customers\"( \"ID\", \"Name\", \"Born\" ) VALUES (" + std::to_string(i) +
           ", 'Customer " + std::to_string(i) + " O''Brien', " + dialect.dateOpen + date +
           dialect.dateClose + " )";
}

void fill(StatementList& list, long rows, const Dialect& dialect) {
    list.append("CREATE TABLE \"Customers\"( \"ID\" INTEGER , \"Name\" VARCHAR(50) , "
                "\"Born\" DATE  )");
    for (long i = 1; i <= rows; ++i)
        list.append(insertFor(i, dialect), StatementKind::Row);
}

// Nobody answers: a message would mean the run failed.
struct SilentDialogs : Dialogs {
    void information(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void warning(QWidget*, const QString&, const QString& text) override {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    }
    void errorReport(QWidget*, const QString& summary, const QString&) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(summary));
    }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    ReplaceAnswer askReplace(QWidget*, const QString&, const QString&, bool&) override {
        return ReplaceAnswer::Cancel;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> password(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool openUrl(const QString&) override { return false; }
    bool openDocument(const QString&) override { return false; }
};

// Runs the list one statement at a time, then from the window; returns false when the window's
// run did not finish.
bool measure(Office& office, const Dialect& dialect, long rows, const std::string& folder) {
    const std::string engine = std::string(" (") + dialect.engine + "):";
    {
        StatementList list;
        fill(list, rows, dialect);
        auto document = office.createDocument(folder + "/Loop.odb");
        StatementListRunner runner(list, &document->statement());
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        for (int i = 1; i <= list.count(); ++i)
            runner.execute(i);
        print("one by one, no window" + engine, rows, secondsSince(start), cpuSeconds() - cpuStart);
        document->finish();
    }

    PreviewSession session;
    fill(session.statements, rows, dialect);
    auto document = office.createDocument(folder + "/Preview.odb");
    StatementListRunner runner(session.statements, &document->statement());
    SilentDialogs dialogs;
    SqlPreviewDialog preview(session, dialogs, nullptr);
    Clock::time_point start;
    double cpuStart = 0;
    QTimer::singleShot(0, &preview, [&] {
        start = Clock::now();
        cpuStart = cpuSeconds();
        preview.executeButton()->click();
    });
    const PreviewDecision decision = preview.showModal(runner);
    print("SQL Preview Execute SQL" + engine, rows, secondsSince(start), cpuSeconds() - cpuStart,
          decision == PreviewDecision::RunAll ? "" : "  (did not finish)");
    document->finish();
    return decision == PreviewDecision::RunAll;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const long rows = argc > 1 ? std::atol(argv[1]) : 100000;
    TempFolder out("varrowmere-execute-sql-bench");
    HsqldbOffice hsqldb;
    hsqldb.createDocument(out.path() + "/warmup.odb")->finish(); // starts Java
    FirebirdOffice firebird;
    bool finished = measure(hsqldb, Hsqldb, rows, out.path());
    finished = measure(firebird, Firebird, rows, out.path()) && finished;
    return finished ? 0 : 1;
}
