#pragma once
// The run-wide office for documents whose embedded database is Firebird 3, the engine that
// LibreOffice 6.1 and later open without Java. The engine runs as a library inside this
// process; its lock and temporary files go to a private folder.

#include "convert/run/BaseDocument.h"
#include "platform/odb/TempFolder.h"

#include <optional>
#include <string>

namespace varrowmere {

class FirebirdOffice : public Office {
  public:
    // Removes what runs of either engine that were killed left in the temporary folder.
    // `stop`: the run's stop token (see Office).
    explicit FirebirdOffice(StopToken* stop = nullptr);
    // Throws DocumentError (EngineError when the engine cannot create any database).
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override;

  private:
    // Creating a database costs the engine about a tenth of a second; the run creates one new,
    // empty database once and gives each document a copy of its file.
    std::optional<TempFolder> templateFolder_;
    std::string templateDatabase_;
};

} // namespace varrowmere
