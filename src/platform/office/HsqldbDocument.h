#pragma once
// A Base document being written: its database lives in a private folder while statements run,
// and is committed into the .odb at the output path only when the document is finished. Until
// then whatever file is at the output path stays untouched.

#include "platform/odb/PackagedDocument.h"
#include "platform/office/HsqldbStatement.h"

#include <memory>
#include <string>

namespace varrowmere {

class EmbeddedDatabase;

class HsqldbDocument : public PackagedDocument {
  public:
    // Creates the database; writes nothing at `outputPath`. `stop`: the run's stop token,
    // which ends a statement, the checkpoint and the package. Throws DocumentError.
    HsqldbDocument(std::string outputPath, StopToken& stop);
    // A document neither finished nor abandoned writes nothing; its database is closed and its
    // folder removed.
    ~HsqldbDocument() override;

    Statement& statement() override { return statement_; }

  private:
    // Shuts the database down and writes it into the document; the folder goes in every case.
    void commit() override;
    void discard() override;

    std::unique_ptr<EmbeddedDatabase> database_;
    HsqldbStatement statement_;
};

} // namespace varrowmere
