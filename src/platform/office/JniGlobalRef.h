#pragma once
// Owner of one JNI global reference: it outlives local frames and threads, and is deleted when
// its owner goes, from whichever thread that is. Moving hands the reference over.

#include "platform/office/JavaVm.h"

#include <jni.h>
#include <utility>

namespace varrowmere {

template <typename Reference = jobject>
class JniGlobalRef {
  public:
    JniGlobalRef() = default;
    // A new global reference to `local`'s object; empty when `local` is null.
    JniGlobalRef(JNIEnv* env, Reference local)
        : reference_(local ? static_cast<Reference>(env->NewGlobalRef(local)) : nullptr) {}
    ~JniGlobalRef() { reset(); }

    JniGlobalRef(JniGlobalRef&& other) noexcept
        : reference_(std::exchange(other.reference_, nullptr)) {}
    JniGlobalRef& operator=(JniGlobalRef&& other) noexcept {
        if (this != &other) {
            reset();
            reference_ = std::exchange(other.reference_, nullptr);
        }
        return *this;
    }
    JniGlobalRef(const JniGlobalRef&) = delete;
    JniGlobalRef& operator=(const JniGlobalRef&) = delete;

    Reference get() const { return reference_; }
    explicit operator bool() const { return reference_ != nullptr; }

    void reset() noexcept {
        if (!reference_) return;
        try {
            JavaVm::instance().env()->DeleteGlobalRef(reference_);
        } catch (...) {
            // This thread cannot use the JVM: the object stays with it until the process ends.
        }
        reference_ = nullptr;
    }

  private:
    Reference reference_ = nullptr;
};

} // namespace varrowmere
