/*
 * Hands out Firebird documents, each starting as a copy of one empty database that the first
 * createDocument creates and closes in a private folder.
 */
#include "platform/firebird/FirebirdOffice.h"

#include "platform/firebird/FirebirdDatabase.h"
#include "platform/firebird/FirebirdDocument.h"

#include "platform/process/Leftovers.h"

namespace varrowmere {

FirebirdOffice::FirebirdOffice(StopToken* stop) : Office(stop) {
    Leftovers::removeStaleTemporaries();
}

std::unique_ptr<BaseDocument> FirebirdOffice::createDocument(const std::string& outputPath) {
    if (templateDatabase_.empty()) {
        TempFolder folder("varrowmere-fbnew");
        const std::string path = folder.path() + "/new.fdb";
        FirebirdDatabase::create(path)->close();
        // The path is set only after create and close succeed, so when one throws it stays empty
        // and the next document tries again.
        templateFolder_.emplace(std::move(folder));
        templateDatabase_ = path;
    }
    return std::make_unique<FirebirdDocument>(outputPath, templateDatabase_, stopToken());
}

} // namespace varrowmere
