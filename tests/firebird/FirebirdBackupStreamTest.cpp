// The backup read while the engine makes it: it restores to the same rows, an engine error
// reaches the reader, and a reader that stops early neither hangs nor leaves the engine busy;
// the FIFO goes with the stream.

#include "platform/firebird/FirebirdBackupStream.h"

#include "OfficeTestSupport.h"
#include "convert/run/BaseDocument.h"
#include "platform/firebird/FirebirdDatabase.h"

#include <fstream>

namespace varrowmere::test {
namespace {

class FirebirdBackupStreamTest : public ScratchFolderTest {
  protected:
    // A database whose backup is many times what the FIFO holds: 90,000 rows of 108 random
    // characters (the backup's own compression leaves them as they are).
    void SetUp() override {
        auto database = FirebirdDatabase::create(path);
        database->execute("CREATE TABLE T (N INTEGER, S VARCHAR(120))");
        database->execute("INSERT INTO T WITH RECURSIVE R(N) AS (SELECT 0 FROM RDB$DATABASE "
                          "UNION ALL SELECT N + 1 FROM R WHERE N < 299) "
                          "SELECT A.N * 300 + B.N, UUID_TO_CHAR(GEN_UUID()) || "
                          "UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) "
                          "FROM R A CROSS JOIN R B");
        database->close();
    }
    const std::string path = at("source.fdb");
    const std::string fifo = at("backup.fifo");
    static constexpr int64_t rows = 90000;
};

TEST_F(FirebirdBackupStreamTest, StreamedBackupRestoresToTheSameRows) {
    const std::string backupFile = at("streamed.fbk");
    uint64_t written = 0;
    {
        FirebirdBackupStream stream(path, fifo);
        std::ofstream out(backupFile, std::ios::binary);
        char buffer[5000]; // not a divisor of the stream's chunks
        while (const size_t count = stream.read(buffer, sizeof buffer)) {
            out.write(buffer, static_cast<std::streamsize>(count));
            written += count;
        }
        EXPECT_EQ(stream.read(buffer, sizeof buffer), 0u); // stays at its end
        EXPECT_EQ(stream.bytesRead(), written);
    }
    EXPECT_EQ(std::filesystem::file_size(backupFile), written);
    EXPECT_GT(written, uint64_t{8u << 20});

    const std::string restored = at("restored.fdb");
    FirebirdDatabase::restore(backupFile, restored);
    const std::string every = "SELECT N, S FROM T ORDER BY N";
    auto original = FirebirdDatabase::attach(path);
    auto copy = FirebirdDatabase::attach(restored);
    const std::vector<Row> before = original->query(every);
    const std::vector<Row> after = copy->query(every);
    ASSERT_EQ(before.size(), size_t(rows));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(after[i][0].integer, int64_t(i));
        ASSERT_EQ(after[i][1].text, before[i][1].text) << "row " << i;
        ASSERT_EQ(after[i][1].text.size(), 108u);
    }
    original->close();
    copy->close();
}

TEST_F(FirebirdBackupStreamTest, StreamLeftEarlyEndsAndTheDatabaseBacksUpAgain) {
    for (const size_t readFirst : {size_t{0}, size_t{1}, size_t{3u << 20}}) {
        SCOPED_TRACE("left after " + std::to_string(readFirst) + " bytes");
        FirebirdBackupStream stream(path, fifo);
        std::string buffer(readFirst, '\0');
        size_t done = 0;
        while (done < readFirst) {
            const size_t count = stream.read(buffer.data() + done, readFirst - done);
            ASSERT_GT(count, 0u);
            done += count;
        }
        // The destructor returns once the engine has ended its backup.
    }
    EXPECT_FALSE(std::filesystem::exists(fifo));
    FirebirdBackupStream again(path, fifo);
    char buffer[65536];
    uint64_t total = 0;
    while (const size_t count = again.read(buffer, sizeof buffer)) total += count;
    EXPECT_GT(total, uint64_t{8u << 20});
}

TEST_F(FirebirdBackupStreamTest, EngineErrorReachesTheReaderNamingTheDatabase) {
    const std::string missing = at("missing.fdb");
    try {
        FirebirdBackupStream stream(missing, fifo);
        char buffer[4096];
        while (stream.read(buffer, sizeof buffer) > 0) {
        }
        FAIL() << "a backup of a missing database ended normally";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(fifo));
}

} // namespace
} // namespace varrowmere::test
