#include "platform/office/JavaCallStop.h"

#include "platform/office/JdbcApi.h"

namespace varrowmere {

JavaCallStop::JavaCallStop(JdbcApi& api, JNIEnv* env, StopToken& stop) {
    jobject local = env->CallStaticObjectMethod(api.threadClass, api.threadCurrentThread);
    if (!local) {
        env->ExceptionClear();
        return; // the call runs without being stoppable
    }
    thread_ = JniGlobalRef<>(env, local);
    env->DeleteLocalRef(local);
    if (!thread_) return;
    JdbcApi* apiPointer = &api;
    jobject thread = thread_.get();
    cancellation_.emplace(stop, [apiPointer, thread] {
        try {
            JNIEnv* watcher = apiPointer->env();
            watcher->CallVoidMethod(thread, apiPointer->threadStop);
            watcher->ExceptionClear();
        } catch (...) {
            // The stopping thread cannot use the JVM: the stop waits for the call's end.
        }
    });
}

JavaCallStop::~JavaCallStop() {
    cancellation_.reset(); // no stop of the thread from here on, before the thread goes
}

} // namespace varrowmere
