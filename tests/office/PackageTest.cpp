// The written file: package layout, the database settings LibreOffice expects, where it is
// written, what happens to an existing file, and that no temporary file or folder stays behind.

#include "OfficeTestSupport.h"
#include "platform/office/HsqldbOffice.h"
#include "support/FileBytes.h"
#include "support/OdbDatabase.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace varrowmere::test {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::string name;
    bool stored;
    std::string text;
};

std::vector<Entry> readPackage(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return {};
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        std::string text(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        zip_fread(file, text.data(), stat.size);
        zip_fclose(file);
        entries.push_back({stat.name, stat.comp_method == ZIP_CM_STORE, text});
    }
    zip_discard(archive);
    return entries;
}

const Entry* find(const std::vector<Entry>& entries, const std::string& name) {
    for (const auto& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Runs each test with TMPDIR pointing at a folder of its own, so the writer's private folders
// can be counted.
class PackageTest : public ScratchFolderTest {
  protected:
    void SetUp() override {
        const char* previous = std::getenv("TMPDIR");
        previousTmp = previous ? previous : "";
        fs::create_directory(at("tmp"));
        fs::create_directory(at("out"));
        ::setenv("TMPDIR", at("tmp").c_str(), 1);
    }
    void TearDown() override {
        if (previousTmp.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", previousTmp.c_str(), 1);
        }
    }
    std::string previousTmp;
    HsqldbOffice office;
};

TEST_F(PackageTest, FinishedDocumentHasTheLayoutLibreOfficeReads) {
    const std::string path = at("out/Sales.odb");
    auto document = office.createDocument(path);
    document->statement().execute(R"(CREATE TABLE "T"( "Name" VARCHAR(3) ))");
    document->statement().execute(R"(INSERT INTO "T"( "Name" ) VALUES ('abc' ))");
    document->finish();

    const auto entries = readPackage(path);
    ASSERT_FALSE(entries.empty()) << "not a zip package";
    EXPECT_EQ(entries[0].name, "mimetype");
    EXPECT_TRUE(entries[0].stored);
    EXPECT_EQ(entries[0].text, "application/vnd.oasis.opendocument.base");
    const Entry* content = find(entries, "content.xml");
    ASSERT_NE(content, nullptr);
    EXPECT_NE(content->text.find("<db:connection-resource xlink:href=\"sdbc:embedded:hsqldb\""),
              std::string::npos);
    EXPECT_NE(find(entries, "settings.xml"), nullptr);
    const Entry* manifest = find(entries, "META-INF/manifest.xml");
    ASSERT_NE(manifest, nullptr);
    for (const auto& entry : entries) {
        if (entry.name == "mimetype" || entry.name == "META-INF/manifest.xml") continue;
        EXPECT_NE(manifest->text.find("manifest:full-path=\"" + entry.name + "\""),
                  std::string::npos)
            << entry.name << " missing from the manifest";
    }
    EXPECT_NE(manifest->text.find("manifest:full-path=\"/\""), std::string::npos);
    for (const char* part : {"script", "properties", "data", "backup"}) {
        EXPECT_NE(find(entries, std::string("database/") + part), nullptr) << part;
    }
    // The back-up is a zip stream already: stored as it is. The data file is compressed.
    EXPECT_TRUE(find(entries, "database/backup")->stored);
    EXPECT_FALSE(find(entries, "database/data")->stored);

    const std::string properties = find(entries, "database/properties")->text;
    for (const char* setting : {"hsqldb.default_table_type=cached", "sql.enforce_strict_size=true",
                                "hsqldb.cache_scale=13", "hsqldb.log_size=10",
                                "hsqldb.nio_data_file=false", "modified=no"}) {
        EXPECT_NE(properties.find(setting), std::string::npos) << setting;
    }
    // The office opens the database with its own storage class.
    EXPECT_EQ(properties.find("storage_class_name"), std::string::npos) << properties;
    const std::string script = find(entries, "database/script")->text;
    EXPECT_EQ(script.rfind("SET DATABASE COLLATION \"Latin1_General\"\n", 0), 0u) << script;
    EXPECT_NE(script.find("CREATE CACHED TABLE \"T\""), std::string::npos) << script;

    EXPECT_EQ(folderNames(at("out")), std::vector<std::string>{"Sales.odb"});
    EXPECT_TRUE(folderNames(at("tmp")).empty());
}

TEST_F(PackageTest, NothingIsWrittenBeforeTheDocumentIsFinished) {
    const std::string path = at("out/Sales.odb");
    const std::string old = "the document the user already has";
    { std::ofstream(path, std::ios::binary) << old; }
    auto readOld = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Abandoned, or dropped neither finished nor abandoned: the old file stays, nothing else.
    for (bool abandon : {true, false}) {
        auto document = office.createDocument(path);
        document->statement().execute(R"(CREATE TABLE "T"( "N" INTEGER ))");
        EXPECT_EQ(folderNames(at("out")), std::vector<std::string>{"Sales.odb"});
        if (abandon) document->abandon();
        document.reset();
        EXPECT_EQ(readOld(), old);
        EXPECT_EQ(folderNames(at("out")), std::vector<std::string>{"Sales.odb"});
        EXPECT_TRUE(folderNames(at("tmp")).empty());
    }
    // A document finished with no statement is an empty database the office opens.
    const std::string empty = at("out/Empty.odb");
    office.createDocument(empty)->finish();
    EXPECT_EQ(readPackage(empty).at(0).name, "mimetype");
    EXPECT_TRUE(OdbDatabase::open(empty).tables().empty());
}

TEST_F(PackageTest, StaleTemporaryFilesOfGoneProcessesAreRemoved) {
    // A process id that is not running: the highest possible one is never handed out here.
    std::ifstream maxFile("/proc/sys/kernel/pid_max");
    long pidMax = 0;
    maxFile >> pidMax;
    ASSERT_GT(pidMax, 1);
    const std::string gone = std::to_string(pidMax);
    const std::string alive = std::to_string(::getppid());
    for (const std::string& name : {".Sales.odb." + gone + ".abcdef", ".Sales.odb." + alive +
                                        ".abcdef", ".Other.odb." + gone + ".abcdef"})
        std::ofstream(at("out/" + name)) << "partial";
    fs::create_directory(at("tmp/varrowmere-db-" + gone + "-abcdef"));
    fs::create_directory(at("tmp/varrowmere-db-" + alive + "-abcdef"));

    HsqldbOffice laterRun; // a run starting removes stale database folders
    EXPECT_EQ(folderNames(at("tmp")),
              std::vector<std::string>{"varrowmere-db-" + alive + "-abcdef"});
    laterRun.createDocument(at("out/Sales.odb"))->finish();
    // Every stale file in the folder written to goes, whatever its document's name; a living
    // process's file stays.
    EXPECT_EQ(folderNames(at("out")),
              (std::vector<std::string>{".Sales.odb." + alive + ".abcdef", "Sales.odb"}));
    fs::remove(at("tmp/varrowmere-db-" + alive + "-abcdef"));
}

TEST_F(PackageTest, ExistingFileIsReplacedWhole) {
    const std::string path = at("out/Old.odb");
    {
        std::ofstream old(path, std::ios::binary);
        old << std::string(1 << 20, 'x'); // larger than the new document, and not a package
    }
    auto document = office.createDocument(path);
    document->statement().execute(R"(CREATE TABLE "New"( "N" INTEGER ))");
    document->finish();
    EXPECT_LT(fs::file_size(path), 1u << 20);
    EXPECT_EQ(OdbDatabase::open(path).tables(), std::vector<std::string>{"New"});
    EXPECT_EQ(folderNames(at("out")), std::vector<std::string>{"Old.odb"});
}

// Creating at `path` fails with a DocumentError naming the folder, leaving nothing behind.
void expectRefused(HsqldbOffice& office, const std::string& path) {
    try {
        office.createDocument(path);
        ADD_FAILURE() << path << ": created";
    } catch (const DocumentError& error) {
        EXPECT_NE(std::string(error.what()).find(fs::path(path).parent_path().string()),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PackageTest, MissingOutputFolderIsOneClearDocumentError) {
    { std::ofstream notAFolder(at("out/file")); }
    expectRefused(office, at("out/missing/Sales.odb"));
    expectRefused(office, at("out/file/Sales.odb"));
    EXPECT_TRUE(folderNames(at("tmp")).empty());
}

TEST_F(PackageTest, ReadOnlyOutputFolderIsOneClearDocumentError) {
    const std::string locked = at("out/locked");
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) == 0) {
        // Root writes anywhere in a file system; /proc refuses new files even to root.
        expectRefused(office, "/proc/Sales.odb");
    } else {
        expectRefused(office, locked + "/Sales.odb");
    }
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(folderNames(locked).empty());
    EXPECT_TRUE(folderNames(at("tmp")).empty());
}

TEST_F(PackageTest, DocumentWhoseFolderVanishedFailsAtFinishAndCleansUp) {
    fs::create_directory(at("out/gone"));
    auto document = office.createDocument(at("out/gone/Sales.odb"));
    document->statement().execute(R"(CREATE TABLE "T"( "N" INTEGER ))");
    fs::remove_all(at("out/gone"));
    EXPECT_THROW(document->finish(), DocumentError);
    EXPECT_TRUE(folderNames(at("tmp")).empty());
    EXPECT_THROW(document->statement().execute(R"(INSERT INTO "T"( "N" ) VALUES (1 ))"),
                 DocumentError);
}

} // namespace
} // namespace varrowmere::test
