/*
 * Splits "/"-separated paths into folder and file name and builds the path of a source's output
 * document, folding doubled separators on the way.
 */
#include "convert/run/Paths.h"

namespace varrowmere {

namespace {
constexpr char Sep = '/';

// Every "//" becomes "/" in one pass, so three in a row become two.
std::string collapsePairs(const std::string& text, size_t from) {
    std::string out;
    out.reserve(text.size() - from);
    for (size_t i = from; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == Sep && i + 1 < text.size() && text[i + 1] == Sep) ++i;
    }
    return out;
}
} // namespace

std::string normalisePath(const std::string& path) {
    if (path.empty() || path[0] != Sep) return collapsePairs(path, 0);
    const size_t run = path.find_first_not_of(Sep);
    if (run == 1) return collapsePairs(path, 0); // a single leading separator stays single
    // A path of separators only, "///" for example, becomes "//".
    if (run == std::string::npos) return std::string(2, Sep);
    // E.g. "///a//b": the first non-separator is at 3, giving "//" + "a/b".
    return std::string(2, Sep) + collapsePairs(path, run);
}

std::string fileNameOf(const std::string& path) {
    const auto at = path.rfind(Sep);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string folderOf(const std::string& path) {
    const auto at = path.rfind(Sep);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string stripExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    // A dot at position 0, as in ".odb", leaves the name whole; "a.b.mdb" loses only ".mdb".
    if (name.empty() || dot == std::string::npos || dot < 1) return name;
    return name.substr(0, dot);
}

std::string outputPathFor(const std::string& sourcePath, const std::string& outputFolder,
                          bool besideSource) {
    const std::string baseName = stripExtension(fileNameOf(sourcePath));
    const std::string folder = besideSource ? folderOf(sourcePath) : outputFolder;
    // folderOf keeps its trailing "/", so the joined path holds a doubled one that normalisePath
    // folds: "/data/shop.mdb" beside its source gives "/data//shop.odb", then "/data/shop.odb".
    return normalisePath(folder + Sep + baseName + ".odb");
}

std::string documentUrl(const std::string& outputPath) {
    return "file://" + outputPath;
}

} // namespace varrowmere
