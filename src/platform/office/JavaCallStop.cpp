#include "platform/office/JavaCallStop.h"

#include "platform/office/JdbcApi.h"

namespace varrowmere {

JavaCallStop::JavaCallStop(JdbcApi& api, JNIEnv* env) : env_(env) {
    jobject local = env->CallStaticObjectMethod(api.threadClass, api.threadCurrentThread);
    if (!local) {
        env->ExceptionClear();
        return; // the call runs without being stoppable
    }
    thread_ = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    if (!thread_) return;
    JdbcApi* apiPointer = &api;
    jobject thread = thread_;
    cancellation_.emplace([apiPointer, thread] {
        try {
            JNIEnv* watcher = apiPointer->env();
            watcher->CallVoidMethod(thread, apiPointer->threadStop);
            watcher->ExceptionClear();
        } catch (...) {
            // This thread cannot use the JVM: the stop waits for the call's end.
        }
    });
}

JavaCallStop::~JavaCallStop() {
    cancellation_.reset(); // no stop of the thread from here on
    if (thread_) env_->DeleteGlobalRef(thread_);
}

} // namespace varrowmere
