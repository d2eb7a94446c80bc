#pragma once
// The run-wide office for documents whose embedded database is Firebird 3, the engine that
// LibreOffice 6.1 and later open without Java. The engine runs as a library inside this
// process; its lock and temporary files go to a private folder.

#include "convert/BaseDocument.h"

namespace varrowmere {

class FirebirdOffice : public Office {
  public:
    // Throws DocumentError (EngineError when the engine cannot create any database).
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override;
};

} // namespace varrowmere
