#pragma once
// Inserts row batches into a document's database through our Java RowInserter: one prepared
// INSERT per table, and one call into Java per batch, whatever its size. Text values cross as
// UTF-16 in one char array; binary values cross as their bytes in one byte array and are bound
// as bytes, never as statement text.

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
    std::vector<bool> binary_; // per parameter: its value goes as bytes
    // Reused for every batch: the text values, the binary values, and each value's length in
    // its own array (-1 for Null).
    std::u16string text_;
    std::string bytes_;
    std::vector<jint> lengths_;
};

} // namespace varrowmere
