#include "platform/office/JdbcApi.h"

#include "convert/run/BaseDocument.h"
#include "convert/run/StopToken.h"
#include "convert/values/Utf.h"
#include "platform/office/JavaVm.h"
#include "platform/office/JniLocalFrame.h"

#include <mutex>

namespace varrowmere {

namespace {

std::mutex lookupMutex;
JdbcApi* api = nullptr; // lives as long as the JVM

// A local reference to a class, or null when it is not on the class path.
jclass localClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) env->ExceptionClear();
    return local;
}

// A local reference to a class, or EngineError naming what is missing.
jclass requiredClass(JNIEnv* env, const char* name) {
    if (jclass local = localClass(env, name)) return local;
    throw EngineError(std::string("Java class ") + name + " not found on the class path " +
                      JavaVm::instance().classPath() +
                      " (is it the HSQLDB 1.8 jar? set VARROWMERE_HSQLDB_JAR)");
}

// A class the JdbcApi calls for as long as the JVM runs: a global reference that is never
// deleted, as the JdbcApi itself never is. Null stays null.
jclass kept(JNIEnv* env, jclass local) {
    return local ? static_cast<jclass>(env->NewGlobalRef(local)) : nullptr;
}

jmethodID method(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetMethodID(cls, name, signature);
    if (!id) {
        env->ExceptionClear();
        throw EngineError(std::string("Java method ") + name + signature + " not found");
    }
    return id;
}

} // namespace

JdbcApi& JdbcApi::instance() {
    JavaVm& vm = JavaVm::instance();
    std::lock_guard lock(lookupMutex);
    if (!api) api = new JdbcApi(vm.env());
    return *api;
}

JNIEnv* JdbcApi::env() const {
    return JavaVm::instance().env();
}

JdbcApi::JdbcApi(JNIEnv* env) {
    JniLocalFrame frame(env);
    driverClass = kept(env, requiredClass(env, "org/hsqldb/jdbcDriver"));
    propertiesClass = kept(env, requiredClass(env, "java/util/Properties"));
    sqlExceptionClass = kept(env, requiredClass(env, "java/sql/SQLException"));
    throwableClass = kept(env, requiredClass(env, "java/lang/Throwable"));
    threadClass = kept(env, requiredClass(env, "java/lang/Thread"));
    threadDeathClass = kept(env, requiredClass(env, "java/lang/ThreadDeath"));
    threadCurrentThread =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    threadStop = method(env, threadClass, "stop", "()V");
    // Method ids stay valid while their classes are loaded, and system classes always are: the
    // interfaces' references are local ones, gone with the frame.
    const jclass connection = requiredClass(env, "java/sql/Connection");
    const jclass statement = requiredClass(env, "java/sql/Statement");
    const jclass resultSet = requiredClass(env, "java/sql/ResultSet");
    const jclass metaData = requiredClass(env, "java/sql/ResultSetMetaData");

    driverNew = method(env, driverClass, "<init>", "()V");
    driverConnect = method(env, driverClass, "connect",
                           "(Ljava/lang/String;Ljava/util/Properties;)Ljava/sql/Connection;");
    propertiesNew = method(env, propertiesClass, "<init>", "()V");
    propertiesSetProperty = method(env, propertiesClass, "setProperty",
                                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
    throwableToString = method(env, throwableClass, "toString", "()Ljava/lang/String;");
    sqlExceptionGetErrorCode = method(env, sqlExceptionClass, "getErrorCode", "()I");
    connectionCreateStatement =
        method(env, connection, "createStatement", "()Ljava/sql/Statement;");
    connectionClose = method(env, connection, "close", "()V");
    connectionPrepareStatement = method(env, connection, "prepareStatement",
                                        "(Ljava/lang/String;)Ljava/sql/PreparedStatement;");
    statementExecute = method(env, statement, "execute", "(Ljava/lang/String;)Z");
    statementExecuteQuery =
        method(env, statement, "executeQuery", "(Ljava/lang/String;)Ljava/sql/ResultSet;");
    statementClose = method(env, statement, "close", "()V");
    resultSetNext = method(env, resultSet, "next", "()Z");
    resultSetGetString = method(env, resultSet, "getString", "(I)Ljava/lang/String;");
    resultSetGetMetaData = method(env, resultSet, "getMetaData", "()Ljava/sql/ResultSetMetaData;");
    resultSetClose = method(env, resultSet, "close", "()V");
    metaDataColumnCount = method(env, metaData, "getColumnCount", "()I");
    hasBufferedDataFile = localClass(env, "varrowmere/hsqldb/BufferedDataFile") != nullptr;
    statementLogClass = kept(env, localClass(env, "varrowmere/hsqldb/StatementLog"));
    if (statementLogClass) {
        statementLogStop =
            env->GetStaticMethodID(statementLogClass, "stop", "(Ljava/sql/Connection;)Z");
        if (!statementLogStop) env->ExceptionClear();
    }
    rowInserterClass = kept(env, localClass(env, "varrowmere/hsqldb/RowInserter"));
    if (rowInserterClass) {
        rowInserterNew = env->GetMethodID(rowInserterClass, "<init>",
                                          "(Ljava/sql/Connection;Ljava/lang/String;I)V");
        rowInserterInsert = env->GetMethodID(rowInserterClass, "insert", "([B[J[I[C[BI)[I");
        rowInserterClose = env->GetMethodID(rowInserterClass, "close", "()V");
        if (!rowInserterNew || !rowInserterInsert || !rowInserterClose) {
            env->ExceptionClear();
            rowInserterNew = rowInserterInsert = rowInserterClose = nullptr;
        }
    }
    statementSeriesClass = kept(env, localClass(env, "varrowmere/hsqldb/StatementSeries"));
    if (statementSeriesClass) {
        statementSeriesNew =
            env->GetMethodID(statementSeriesClass, "<init>", "(Ljava/sql/Statement;)V");
        statementSeriesRun = env->GetMethodID(statementSeriesClass, "run", "([C[I)I");
        statementSeriesRethrow = env->GetMethodID(statementSeriesClass, "rethrow", "()V");
        if (!statementSeriesNew || !statementSeriesRun || !statementSeriesRethrow) {
            env->ExceptionClear();
            statementSeriesNew = statementSeriesRun = statementSeriesRethrow = nullptr;
        }
    }
}

std::string JdbcApi::describe(JNIEnv* env, jthrowable error) const {
    auto text = static_cast<jstring>(env->CallObjectMethod(error, throwableToString));
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "unknown Java exception";
    }
    return this->text(env, text);
}

void JdbcApi::check(JNIEnv* env, std::string_view context) const {
    if (!env->ExceptionCheck()) return;
    JniLocalFrame frame(env);
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    // A stop of the run ended the call (JavaCallStop).
    if (env->IsInstanceOf(error, threadDeathClass)) throw Cancelled{};
    const std::string description = describe(env, error);
    if (env->IsInstanceOf(error, sqlExceptionClass)) {
        const int code = errorCode(env, error);
        if (isEngineFailure(code)) throw DocumentError(std::string(context) + ": " + description);
        throw SqlError(description, brokenRule(code));
    }
    throw DocumentError(std::string(context) + ": " + description);
}

int JdbcApi::errorCode(JNIEnv* env, jthrowable error) const {
    // HSQLDB 1.8 gives its own error number, negated, as the vendor code.
    const jint code = env->CallIntMethod(error, sqlExceptionGetErrorCode);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return 0;
    }
    return code < 0 ? -code : code;
}

bool JdbcApi::isEngineFailure(int code) {
    switch (code) {
    case 2:   // the connection is closed
    case 3:   // the connection is broken
    case 4:   // the database is shut down
    case 29:  // a file cannot be read or written
    case 72:  // the JVM is out of memory
    case 98:  // an I/O error
    case 129: // the data file failed
    case 209: // a row of the data file cannot be made
    case 210: // the data file cannot be opened
    case 211: // the data file cannot be closed
    case 225: // the data file is full
        return true;
    default:
        return false;
    }
}

BrokenRule JdbcApi::brokenRule(int code) {
    switch (code) {
    case 9:   // a duplicate in a unique index
    case 104: // a duplicate in a unique or primary key constraint
        return BrokenRule::Duplicate;
    case 10: // Null in a column that is NOT NULL
        return BrokenRule::Null;
    case 8:   // a foreign key's rows without their parent
    case 177: // a row without its parent
        return BrokenRule::MissingReference;
    case 157:
        return BrokenRule::Check;
    default:
        return BrokenRule::None;
    }
}

jstring JdbcApi::string(JNIEnv* env, std::string_view text) const {
    const std::u16string utf16 = utf8ToUtf16(text);
    jstring value = env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                                   static_cast<jsize>(utf16.size()));
    if (!value) {
        check(env, "Creating a Java string");
        throw DocumentError("The Java virtual machine cannot hold a string of " +
                            std::to_string(utf16.size()) + " characters");
    }
    return value;
}

std::string JdbcApi::text(JNIEnv* env, jstring value) const {
    if (!value) return {};
    const jsize length = env->GetStringLength(value);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return utf16ToUtf8(utf16);
}

} // namespace varrowmere
