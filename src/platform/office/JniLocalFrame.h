#pragma once
// Scope for JNI local references: every reference made inside it is released when it ends, so
// running millions of statements leaks nothing.

#include "convert/run/BaseDocument.h"

#include <jni.h>

namespace varrowmere {

class JniLocalFrame {
  public:
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16) : env_(env) {
        if (env_->PushLocalFrame(capacity) != 0) {
            env_->ExceptionClear();
            throw DocumentError("The Java virtual machine is out of memory (no local frame)");
        }
    }
    ~JniLocalFrame() { env_->PopLocalFrame(nullptr); }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

  private:
    JNIEnv* env_;
};

} // namespace varrowmere
