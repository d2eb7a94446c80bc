/*
 * Reads the run's server address once; each createDocument builds a PostgresDocument on it,
 * passing the run's stop token.
 */
#include "platform/postgres/PostgresOffice.h"

#include "platform/postgres/PostgresDocument.h"

namespace varrowmere {

PostgresOffice::PostgresOffice(const std::string& server, StopToken* stop) : Office(stop) {
    try {
        server_.emplace(server);
    } catch (const ServerAddressError& error) {
        // Kept rather than thrown, so the office is still made; createDocument then throws it as
        // EngineError for every file.
        addressError_ = error.what();
    }
}

std::unique_ptr<BaseDocument> PostgresOffice::createDocument(const std::string& outputPath) {
    if (!server_) throw EngineError(addressError_);
    return std::make_unique<PostgresDocument>(outputPath, *server_, stopToken());
}

} // namespace varrowmere
