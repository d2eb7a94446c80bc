#include "platform/office/HsqldbRowInserter.h"

#include "convert/RowBatch.h"
#include "convert/Utf.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JniArrays.h"
#include "platform/office/JniLocalFrame.h"

namespace varrowmere {

HsqldbRowInserter::HsqldbRowInserter(JdbcApi& api, jobject connection, const RowBatch& shape)
    : api_(api) {
    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    std::vector<jint> kinds;
    for (const auto kind : shape.parameterKinds()) {
        kinds.push_back(static_cast<jint>(kind));
        binary_.push_back(kind == RowBatch::ParameterKind::Binary);
    }
    jintArray kindArray = jni::toJava<jint>(env, kinds, "the rows' statement");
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
    // Binary values keep their bytes and their byte lengths.
    const std::string& text = batch.text();
    text_.clear();
    bytes_.clear();
    lengths_.clear();
    size_t at = 0;
    size_t parameter = 0;
    for (const int32_t length : batch.lengths()) {
        const bool binary = binary_[parameter];
        parameter = (parameter + 1) % binary_.size();
        if (length < 0) {
            lengths_.push_back(-1);
            continue;
        }
        const std::string_view value =
            std::string_view(text).substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        if (binary) {
            bytes_.append(value);
            lengths_.push_back(static_cast<jint>(length));
            continue;
        }
        const size_t before = text_.size();
        appendUtf16(text_, value);
        lengths_.push_back(static_cast<jint>(text_.size() - before));
    }

    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    jcharArray chars = jni::charsToJava(env, text_, "a batch of rows");
    jbyteArray bytes = jni::bytesToJava(env, bytes_, "a batch of rows");
    jintArray lengths = jni::toJava<jint>(env, lengths_, "a batch of rows");
    auto result = static_cast<jintArray>(
        env->CallObjectMethod(inserter_.get(), api_.rowInserterInsert, chars, bytes, lengths,
                              static_cast<jint>(batch.rows())));
    api_.check(env, "Inserting rows");
    for (const jint index : jni::fromJava<jint>(env, result))
        rejected.push_back(static_cast<size_t>(index));
    return rejected;
}

} // namespace varrowmere
