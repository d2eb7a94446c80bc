#pragma once
// Inserts row batches into a document's database through our Java RowInserter: one prepared
// INSERT per table, and one call into Java per batch, whatever its size.

#include "convert/BaseDocument.h"
#include "platform/office/JniGlobalRef.h"

#include <jni.h>
#include <string>
#include <vector>

namespace varrowmere {

class JdbcApi;

class HsqldbRowInserter : public RowInserter {
  public:
    // Prepares the batch's INSERT on `connection` (a global reference). Throws SqlError when
    // the engine refuses it, DocumentError otherwise.
    HsqldbRowInserter(JdbcApi& api, jobject connection, const RowBatch& shape);
    ~HsqldbRowInserter() override;
    HsqldbRowInserter(const HsqldbRowInserter&) = delete;
    HsqldbRowInserter& operator=(const HsqldbRowInserter&) = delete;

    std::vector<size_t> insert(const RowBatch& batch) override;

  private:
    JdbcApi& api_;
    JniGlobalRef<> inserter_;
    std::u16string text_; // reused for every batch
    std::vector<jint> lengths_;
};

} // namespace varrowmere
