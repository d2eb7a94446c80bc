// varrowmere-mkaccess: writes the project's own Access files.
//   samples <dir>          the sample databases shipped beside the program
//   fixtures <dir>         edge-case databases for tests, each as .mdb and .accdb, and the
//                          databases of further kinds of field in their own formats
//   bench <file> [rows]    the benchmark table (default 1,000,000 rows)
//   bitmap <file.bmp>      the picture that the "pictures" database wraps in its first row
//   vba-project <dir>      vba-project.accdb with its VBA project, and each module's source as
//                          written into it: <dir>/modules/N.txt, a first line "KIND<TAB>NAME"
//                          (KIND standard, class or document), then the source
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/OleObject.h"
#include "jetwriter/VbaProject.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace varrowmere::jet;

namespace {

int usage() {
    std::cerr << "usage: varrowmere-mkaccess samples <dir>\n"
                 "       varrowmere-mkaccess fixtures <dir>\n"
                 "       varrowmere-mkaccess bench <file.mdb|file.accdb> [rows]\n"
                 "       varrowmere-mkaccess bitmap <file.bmp>\n"
                 "       varrowmere-mkaccess vba-project <dir>\n";
    return 2;
}

std::filesystem::path prepare(const std::string& dir) {
    std::filesystem::path path(dir);
    std::filesystem::create_directories(path);
    return path;
}

Format formatOf(const std::filesystem::path& file) {
    return file.extension() == ".accdb" ? Format::Ace12 : Format::Jet4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    try {
        if (command == "samples" && argc == 3) {
            const auto dir = prepare(argv[2]);
            for (const DatabasePlan& db : sampleDatabases())
                writeDatabase(db, dir / (db.name + fileExtension(db.format)), db.format);
        } else if (command == "fixtures" && argc == 3) {
            const auto dir = prepare(argv[2]);
            std::vector<DatabasePlan> plans = fixtureDatabases();
            for (DatabasePlan& db : designFixtureDatabases())
                plans.push_back(std::move(db));
            for (const DatabasePlan& db : plans)
                for (Format f : {Format::Jet4, Format::Ace12})
                    writeDatabase(db, dir / (db.name + fileExtension(f)), f);
            for (const DatabasePlan& db : fieldKindDatabases())
                writeDatabase(db, dir / (db.name + fileExtension(db.format)), db.format);
        } else if (command == "vba-project" && argc == 3) {
            const auto dir = prepare(argv[2]);
            const DatabasePlan plan = vbaProjectDatabase();
            writeDatabase(plan, dir / (plan.name + fileExtension(plan.format)), plan.format);
            std::filesystem::create_directories(dir / "modules");
            int n = 0;
            for (const VbaModulePlan& module : vbaProjectFixture().modules) {
                std::ofstream out(dir / "modules" / (std::to_string(++n) + ".txt"),
                                  std::ios::binary);
                out << (module.kind == VbaModuleKind::Standard ? "standard"
                        : module.kind == VbaModuleKind::Class  ? "class"
                                                               : "document")
                    << '\t' << module.name << '\n'
                    << module.source;
                if (!out) throw std::runtime_error("cannot write the module sources");
            }
        } else if (command == "bitmap" && argc == 3) {
            const Cell::Bytes bmp = smallBitmap(40, 30, 1);
            std::ofstream out(argv[2], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
            if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
        } else if (command == "bench" && (argc == 3 || argc == 4)) {
            char* end = nullptr;
            const unsigned long long rows = argc == 4 ? std::strtoull(argv[3], &end, 10) : 1000000;
            if (argc == 4 && (end == argv[3] || *end != '\0')) return usage();
            const std::filesystem::path file(argv[2]);
            writeDatabase(benchmarkDatabase(rows), file, formatOf(file));
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "varrowmere-mkaccess: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
