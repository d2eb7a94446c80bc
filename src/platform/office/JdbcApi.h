#pragma once
// The Java classes and methods the document writer calls, looked up once: the HSQLDB driver and
// the java.sql interfaces, plus the conversion of pending Java exceptions into C++ errors.

#include "convert/run/BaseDocument.h"

#include <jni.h>
#include <string>
#include <string_view>

namespace varrowmere {

class JdbcApi {
  public:
    // Starts the JVM if needed and looks the classes up. Throws DocumentError.
    static JdbcApi& instance();

    // The calling thread's JNI environment.
    JNIEnv* env() const;

    // When a Java exception is pending: clears it and throws SqlError for a java.sql.SQLException
    // that rejects the statement (what() is the exception's toString(), the rule it breaks told
    // by HSQLDB's error code), DocumentError naming `context` for one that is the engine's own
    // failure (its files, its memory, its connection) and for anything else; after a stop,
    // Cancelled (the exception is then the stop's, see JavaCallStop).
    void check(JNIEnv* env, std::string_view context) const;
    // A new Java string holding `text` (built from UTF-16, never from modified UTF-8).
    jstring string(JNIEnv* env, std::string_view text) const;
    // The UTF-8 text of a Java string; empty for null.
    std::string text(JNIEnv* env, jstring value) const;

    jclass driverClass, propertiesClass, sqlExceptionClass, throwableClass;
    jmethodID driverNew, driverConnect;
    jmethodID propertiesNew, propertiesSetProperty;
    jmethodID throwableToString, sqlExceptionGetErrorCode;
    jmethodID connectionCreateStatement, connectionClose;
    jmethodID statementExecute, statementExecuteQuery, statementClose;
    jmethodID connectionPrepareStatement;
    jmethodID resultSetNext, resultSetGetString, resultSetGetMetaData, resultSetClose;
    jmethodID metaDataColumnCount;
    jclass threadClass;
    jclass threadDeathClass; // what Thread.stop throws in the stopped thread
    jmethodID threadCurrentThread; // static Thread currentThread()
    jmethodID threadStop;          // void stop(): ThreadDeath in that thread, wherever it is

    // Our own classes from varrowmere-hsqldb.jar; absent (null) when the jar is not on the class
    // path, and the engine then works with its own storage and log.
    static constexpr const char* bufferedDataFileClass = "varrowmere.hsqldb.BufferedDataFile";
    bool hasBufferedDataFile = false;
    jclass statementLogClass = nullptr;
    jmethodID statementLogStop = nullptr; // static boolean stop(java.sql.Connection)
    jclass rowInserterClass = nullptr;
    jmethodID rowInserterNew = nullptr; // (Connection, String, int parameters)
    // int[] insert(byte[] bindings, long[] numbers, int[] extras, char[] text, byte[] bytes, int
    // rows)
    jmethodID rowInserterInsert = nullptr;
    jmethodID rowInserterClose = nullptr;
    jclass statementSeriesClass = nullptr;
    jmethodID statementSeriesNew = nullptr;     // (Statement)
    jmethodID statementSeriesRun = nullptr;     // int run(char[], int[])
    jmethodID statementSeriesRethrow = nullptr; // void rethrow()

  private:
    explicit JdbcApi(JNIEnv* env);
    std::string describe(JNIEnv* env, jthrowable error) const;
    // HSQLDB's own error number of an SQLException (positive), 0 when it has none.
    int errorCode(JNIEnv* env, jthrowable error) const;
    // Whether the error is a failure of the engine that later statements would meet as well.
    static bool isEngineFailure(int code);
    static BrokenRule brokenRule(int code);
};

} // namespace varrowmere
