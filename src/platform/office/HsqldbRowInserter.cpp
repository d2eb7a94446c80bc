#include "platform/office/HsqldbRowInserter.h"

#include "convert/values/RowBatch.h"
#include "convert/values/SqlText.h"
#include "convert/values/Utf.h"
#include "platform/office/JdbcApi.h"
#include "platform/office/JniArrays.h"
#include "platform/office/JniLocalFrame.h"

#include <bit>

namespace varrowmere {

namespace {

// A column that keeps decimals exactly (DECIMAL, NUMERIC): a fraction goes there as its
// literal's text, which the engine reads exactly, rather than as a double.
bool keepsDecimals(const ColumnMapping& column) {
    return column.columnType.find("DECIMAL") != std::string::npos ||
           column.columnType.find("NUMERIC") != std::string::npos;
}

// The engine reads a date literal's text with java.sql.Date.valueOf and a timestamp's with
// Timestamp.valueOf, which take four digits of year, months 1 to 12 and days 1 to 31 (a day
// beyond its month's end moves on into the next). Values those would not take are refused, as
// their text would be; the others cross as their fields and are made with the same calendar.
bool readAsLiteral(const DateTime& d) {
    return d.year >= 0 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= 31 && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 &&
           d.second >= 0 && d.second < 60;
}

int64_t packedDate(const DateTime& d) {
    return (int64_t(d.year) * 100 + d.month) * 100 + d.day;
}

} // namespace

HsqldbRowInserter::HsqldbRowInserter(JdbcApi& api, jobject connection, const RowBatch& shape)
    : api_(api) {
    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    for (size_t p = 0; p < shape.parameters(); ++p)
        exact_.push_back(keepsDecimals(shape.column(p)));
    jobject inserter = env->NewObject(api_.rowInserterClass, api_.rowInserterNew, connection,
                                      api_.string(env, shape.parameterisedInsert()),
                                      static_cast<jint>(shape.parameters()));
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

void HsqldbRowInserter::append(const Value& v, const ColumnMapping& column, bool exact) {
    auto slot = [this](Binding binding, jlong number = 0, jint extra = 0) {
        bindings_.push_back(static_cast<jbyte>(binding));
        numbers_.push_back(number);
        extras_.push_back(extra);
    };
    // A number as the statement text's literal would be read: see RowInserter.java.
    auto literal = [&] {
        const size_t before = text_.size();
        appendUtf16(text_, literal_);
        slot(Binding::NumberText, 0, static_cast<jint>(text_.size() - before));
    };
    switch (v.kind) {
    case Value::Kind::Null:
        slot(Binding::Null);
        return;
    case Value::Kind::Integer:
    case Value::Kind::Boolean:
        // Yes/No as the literal has it: -1 or 0.
        slot(Binding::Integer, v.kind == Value::Kind::Boolean ? -v.integer : v.integer);
        return;
    case Value::Kind::Currency:
        if (exact) {
            slot(Binding::Scaled, v.integer, 4);
            return;
        }
        literal_.clear();
        sql::appendCurrency(literal_, v.integer);
        literal();
        return;
    case Value::Kind::Single:
    case Value::Kind::Double: {
        literal_.clear();
        appendNumberText(literal_, v);
        if (exact) {
            literal();
            return;
        }
        // A double column reads a fraction's literal as the double nearest to it, a whole
        // number's as that number.
        const NumberLiteral read = readNumberLiteral(literal_);
        if (read.whole)
            slot(Binding::Integer, read.integer);
        else
            slot(Binding::Real, std::bit_cast<jlong>(read.real));
        return;
    }
    case Value::Kind::Decimal:
        literal_.assign(v.text);
        literal();
        return;
    case Value::Kind::DateTime:
        if (!readAsLiteral(v.date)) {
            slot(Binding::Refused);
        } else if (column.form == ValueForm::Date) {
            slot(Binding::Date, packedDate(v.date));
        } else {
            const int64_t time = (int64_t(v.date.hour) * 100 + v.date.minute) * 100 + v.date.second;
            slot(Binding::Timestamp, packedDate(v.date) * 1000000 + time,
                 v.date.millisecond * 1000000 + v.date.tick * 100);
        }
        return;
    case Value::Kind::Binary:
        bytes_.append(v.text);
        slot(Binding::Bytes, 0, static_cast<jint>(v.text.size()));
        return;
    case Value::Kind::Text:
    case Value::Kind::Guid: {
        // Java counts text in UTF-16 units.
        const size_t before = text_.size();
        appendUtf16(text_, v.text);
        slot(Binding::Text, 0, static_cast<jint>(text_.size() - before));
        return;
    }
    }
}

std::vector<size_t> HsqldbRowInserter::insert(const RowBatch& batch) {
    std::vector<size_t> rejected;
    if (batch.rows() == 0) return rejected;
    bindings_.clear();
    numbers_.clear();
    extras_.clear();
    text_.clear();
    bytes_.clear();
    for (size_t row = 0; row < batch.rows(); ++row)
        for (size_t p = 0; p < batch.parameters(); ++p)
            append(batch.value(row, p), batch.column(p), exact_[p]);

    JNIEnv* env = api_.env();
    JniLocalFrame frame(env);
    const std::string what = "a batch of rows";
    jbyteArray bindings = jni::toJava<jbyte>(env, bindings_, what);
    jlongArray numbers = jni::toJava<jlong>(env, numbers_, what);
    jintArray extras = jni::toJava<jint>(env, extras_, what);
    jcharArray chars = jni::charsToJava(env, text_, what);
    jbyteArray bytes = jni::bytesToJava(env, bytes_, what);
    auto result = static_cast<jintArray>(
        env->CallObjectMethod(inserter_.get(), api_.rowInserterInsert, bindings, numbers, extras,
                              chars, bytes, static_cast<jint>(batch.rows())));
    api_.check(env, "Inserting rows");
    for (const jint index : jni::fromJava<jint>(env, result))
        rejected.push_back(static_cast<size_t>(index));
    return rejected;
}

} // namespace varrowmere
