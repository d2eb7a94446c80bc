#include "platform/office/HsqldbRowInserter.h"

#include "convert/RowBatch.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JniLocalFrame.h"
#include "convert/Utf.h"

namespace varrowmere {

HsqldbRowInserter::HsqldbRowInserter(JdbcApi& api, jobject connection, const RowBatch& shape)
    : api_(api) {
    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    std::vector<jint> kinds;
    for (const auto kind : shape.parameterKinds())
        kinds.push_back(static_cast<jint>(kind));
    jintArray kindArray = env->NewIntArray(static_cast<jsize>(kinds.size()));
    api_.check(env, "Preparing the rows' statement");
    env->SetIntArrayRegion(kindArray, 0, static_cast<jsize>(kinds.size()), kinds.data());
    jobject inserter = env->NewObject(api_.rowInserterClass, api_.rowInserterNew, connection,
                                      api_.string(env, shape.parameterisedInsert()), kindArray);
    api_.check(env, "Preparing the rows' statement");
    inserter_ = JniGlobalRef<>(env, inserter);
}

HsqldbRowInserter::~HsqldbRowInserter() {
    if (!inserter_) return;
    try {
        JNIEnv* env = api_.env();
        env->CallVoidMethod(inserter_.get(), api_.rowInserterClose);
        env->ExceptionClear();
    } catch (...) {
        // No JNI environment for this thread: the engine closes the statement with its database.
    }
}

std::vector<size_t> HsqldbRowInserter::insert(const RowBatch& batch) {
    std::vector<size_t> rejected;
    if (batch.rows() == 0) return rejected;

    // Java counts text in UTF-16 units: widen the batch's text and measure each value anew.
    const std::string& text = batch.text();
    text_.clear();
    lengths_.clear();
    size_t at = 0;
    for (const int32_t length : batch.lengths()) {
        if (length < 0) {
            lengths_.push_back(-1);
            continue;
        }
        const size_t before = text_.size();
        appendUtf16(text_, std::string_view(text).substr(at, static_cast<size_t>(length)));
        at += static_cast<size_t>(length);
        lengths_.push_back(static_cast<jint>(text_.size() - before));
    }

    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    jcharArray chars = env->NewCharArray(static_cast<jsize>(text_.size()));
    api_.check(env, "Passing rows to the database");
    if (!chars) throw DocumentError("The Java virtual machine cannot hold a batch of rows");
    env->SetCharArrayRegion(chars, 0, static_cast<jsize>(text_.size()),
                            reinterpret_cast<const jchar*>(text_.data()));
    jintArray lengths = env->NewIntArray(static_cast<jsize>(lengths_.size()));
    api_.check(env, "Passing rows to the database");
    if (!lengths) throw DocumentError("The Java virtual machine cannot hold a batch of rows");
    env->SetIntArrayRegion(lengths, 0, static_cast<jsize>(lengths_.size()), lengths_.data());
    auto result = static_cast<jintArray>(env->CallObjectMethod(
        inserter_.get(), api_.rowInserterInsert, chars, lengths, static_cast<jint>(batch.rows())));
    api_.check(env, "Inserting rows");
    const jsize count = result ? env->GetArrayLength(result) : 0;
    std::vector<jint> indices(static_cast<size_t>(count));
    if (count > 0) env->GetIntArrayRegion(result, 0, count, indices.data());
    for (const jint index : indices)
        rejected.push_back(static_cast<size_t>(index));
    return rejected;
}

} // namespace varrowmere
