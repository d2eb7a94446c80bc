#pragma once
// Ways to make a conversion fail for real, shared by the tests that provoke failures: a disk
// that fills up (a small tmpfs, when the tests run as root) and documents whose engine rejects
// chosen rows (a CHECK constraint added after each CREATE TABLE); and what a failure must not
// leave behind, open files.

#include "convert/run/BaseDocument.h"
#include "convert/run/ConversionHost.h"
#include "platform/engine/EngineFactory.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace varrowmere::test {

// A folder on a tmpfs of the given size ("64k", "8m") while it lives; mounted() is false when
// this process may not mount one (not root), and the folder is then an ordinary one.
class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        std::filesystem::create_directories(folder);
        const std::string command =
            "mount -t tmpfs -o size=" + size + " tmpfs '" + folder.string() + "' 2>/dev/null";
        mounted_ = ::geteuid() == 0 && std::system(command.c_str()) == 0;
    }
    // Detached even while something still holds a file there (a test that checks for that
    // says so itself, with openFilesUnder).
    ~SmallDisk() {
        if (mounted_) std::system(("umount -l '" + folder_.string() + "'").c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// The files under `folder` this process has open (as the system names them).
inline std::vector<std::string> openFilesUnder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::weakly_canonical(folder).string() + "/";
    std::vector<std::string> open;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code gone;
        const std::string target = fs::read_symlink(entry.path(), gone).string();
        if (!gone && target.compare(0, prefix.size(), prefix) == 0) open.push_back(target);
    }
    return open;
}

// The real statement object, with a constraint added to the table it creates (`table`, quoted;
// every table when empty). Counts the INSERT statements run as text in `insertTexts` if given.
class CheckedStatement : public Statement {
  public:
    CheckedStatement(Statement& inner, std::string check, int* insertTexts, std::string table)
        : inner_(inner), check_(std::move(check)), insertTexts_(insertTexts),
          table_(std::move(table)) {}
    void execute(const std::string& sql) override {
        if (insertTexts_ && sql.rfind("INSERT ", 0) == 0) ++*insertTexts_;
        inner_.execute(sql);
        if (sql.rfind("CREATE TABLE ", 0) == 0 &&
            (table_.empty() || sql.compare(13, table_.size(), table_) == 0)) {
            const std::string table = sql.substr(13, sql.find('(') - 13);
            inner_.execute("ALTER TABLE " + table + " ADD CONSTRAINT \"Checked\" CHECK (" +
                           check_ + ")");
        }
    }
    std::unique_ptr<RowInserter> prepareRows(const RowBatch& shape) override {
        return inner_.prepareRows(shape);
    }

  private:
    Statement& inner_;
    std::string check_;
    int* insertTexts_;
    std::string table_;
};

class CheckedDocument : public BaseDocument {
  public:
    CheckedDocument(std::unique_ptr<BaseDocument> inner, const std::string& check,
                    int* insertTexts, const std::string& table)
        : inner_(std::move(inner)), statement_(inner_->statement(), check, insertTexts, table) {}
    Statement& statement() override { return statement_; }
    void finish() override { inner_->finish(); }
    void abandon() override { inner_->abandon(); }

  private:
    std::unique_ptr<BaseDocument> inner_;
    CheckedStatement statement_;
};

// Documents of the engine whose tables (or only `table`, quoted) reject the rows that break
// `check`.
class CheckedOffice : public Office {
  public:
    CheckedOffice(DocumentEngine engine, std::string check, int* insertTexts = nullptr,
                  std::string table = {})
        : office_(makeOffice(engine)), check_(std::move(check)), insertTexts_(insertTexts),
          table_(std::move(table)) {}
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override {
        return std::make_unique<CheckedDocument>(office_->createDocument(outputPath), check_,
                                                 insertTexts_, table_);
    }

  private:
    std::unique_ptr<Office> office_;
    std::string check_;
    int* insertTexts_;
    std::string table_;
};

} // namespace varrowmere::test
