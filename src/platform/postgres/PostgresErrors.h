#pragma once
// Why the PostgreSQL server could not be used. Both end the run: no later file could reach the
// server either.

#include "convert/run/BaseDocument.h"

namespace varrowmere {

// No server answers at the address (no such host or socket, nothing listening, a bad address).
class ServerUnreachable : public EngineError {
  public:
    using EngineError::EngineError;
};

// The server answered but refused the login (wrong or missing password, unknown user, no such
// database, no right to connect).
class ServerLoginRefused : public EngineError {
  public:
    using EngineError::EngineError;
};

} // namespace varrowmere
