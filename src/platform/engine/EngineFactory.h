#pragma once
// The real components of a conversion run: the Access reader, the Base document
// writers (HSQLDB, Firebird, a PostgreSQL server), and the file system's folder test and guard
// of the documents' paths. Front ends reach the document engines only through this.

#include "convert/run/BaseDocument.h"
#include "convert/run/ConversionDriver.h"

#include <memory>

namespace varrowmere {

// A build without them still starts; each run then reports that it cannot read or write.
ConversionEngine makeConversionEngine();

// HsqldbOffice or FirebirdOffice (an embedded engine; Postgres gives HsqldbOffice). `stop`:
// the run's stop token, which the documents' long work heeds (see Office).
std::unique_ptr<Office> makeOffice(DocumentEngine engine, StopToken* stop = nullptr);
// The office the run's options choose: one of those, or PostgresOffice for the server they name.
std::unique_ptr<Office> makeOffice(const ConversionOptions& options, StopToken* stop = nullptr);

// Starts now what the chosen engine would otherwise start at its first document, so that
// several threads can go on to make documents at once: Java and the HSQLDB classes for HSQLDB;
// the other engines need nothing. Throws EngineError when it cannot start.
void warmUp(const ConversionOptions& options);

} // namespace varrowmere
