#pragma once
// The run-wide office of the PostgreSQL destination: every file of the run becomes a schema on
// the one server the run names, each with its front-end document.

#include "convert/run/BaseDocument.h"
#include "platform/postgres/ServerAddress.h"

#include <optional>
#include <string>

namespace varrowmere {

class PostgresOffice : public Office {
  public:
    // `server` as ServerAddress reads it; an address that cannot be read makes every document
    // fail with EngineError (the run ends at its first file).
    // `stop`: the run's stop token (see Office).
    explicit PostgresOffice(const std::string& server, StopToken* stop = nullptr);
    std::unique_ptr<BaseDocument> createDocument(const std::string& outputPath) override;

  private:
    std::optional<ServerAddress> server_;
    std::string addressError_;
};

} // namespace varrowmere
