#pragma once
// A call into the JVM that a stop ends where it is. HSQLDB's long work (the checkpoint of
// SHUTDOWN, an index built over a large table) never looks for a stop of ours; while one of
// these lives, the run's stop stops the calling thread's Java work, from the thread that raises
// it (Thread.stop: a ThreadDeath thrown wherever that thread is, which unwinds the engine's
// locks). The call then returns with the ThreadDeath pending, which JdbcApi::check turns into
// Cancelled. The database it was working on is abandoned, as after every stop.

#include "convert/run/StopToken.h"
#include "platform/office/JniGlobalRef.h"

#include <jni.h>
#include <optional>

namespace varrowmere {

class JdbcApi;

class JavaCallStop {
  public:
    JavaCallStop(JdbcApi& api, JNIEnv* env, StopToken& stop);
    ~JavaCallStop();
    JavaCallStop(const JavaCallStop&) = delete;
    JavaCallStop& operator=(const JavaCallStop&) = delete;

  private:
    JniGlobalRef<> thread_; // the calling thread's java.lang.Thread
    std::optional<StopToken::Cancellation> cancellation_;
};

} // namespace varrowmere
