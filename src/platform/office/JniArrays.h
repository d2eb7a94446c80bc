#pragma once
// Java arrays of primitive values made from, and read back into, C++ buffers: one place for the
// element type's JNI calls and for the JVM's refusal (an exception pending, or no array).
// The arrays are local references, freed with the caller's JniLocalFrame.

#include "convert/run/BaseDocument.h"

#include <jni.h>
#include <span>
#include <string>
#include <vector>

namespace varrowmere::jni {

namespace detail {

template <typename T> struct ArrayOf;
template <> struct ArrayOf<jbyte> {
    using Type = jbyteArray;
    static Type make(JNIEnv* env, jsize n) { return env->NewByteArray(n); }
    static void set(JNIEnv* env, Type a, jsize n, const jbyte* v) {
        env->SetByteArrayRegion(a, 0, n, v);
    }
    static void get(JNIEnv* env, Type a, jsize n, jbyte* v) { env->GetByteArrayRegion(a, 0, n, v); }
};
template <> struct ArrayOf<jchar> {
    using Type = jcharArray;
    static Type make(JNIEnv* env, jsize n) { return env->NewCharArray(n); }
    static void set(JNIEnv* env, Type a, jsize n, const jchar* v) {
        env->SetCharArrayRegion(a, 0, n, v);
    }
    static void get(JNIEnv* env, Type a, jsize n, jchar* v) { env->GetCharArrayRegion(a, 0, n, v); }
};
template <> struct ArrayOf<jint> {
    using Type = jintArray;
    static Type make(JNIEnv* env, jsize n) { return env->NewIntArray(n); }
    static void set(JNIEnv* env, Type a, jsize n, const jint* v) {
        env->SetIntArrayRegion(a, 0, n, v);
    }
    static void get(JNIEnv* env, Type a, jsize n, jint* v) { env->GetIntArrayRegion(a, 0, n, v); }
};

template <> struct ArrayOf<jlong> {
    using Type = jlongArray;
    static Type make(JNIEnv* env, jsize n) { return env->NewLongArray(n); }
    static void set(JNIEnv* env, Type a, jsize n, const jlong* v) {
        env->SetLongArrayRegion(a, 0, n, v);
    }
    static void get(JNIEnv* env, Type a, jsize n, jlong* v) { env->GetLongArrayRegion(a, 0, n, v); }
};

} // namespace detail

// A new Java array holding `values`. Throws DocumentError, naming `what`, when the JVM cannot
// make it (too large for its heap; the pending exception is cleared).
template <typename T>
typename detail::ArrayOf<T>::Type toJava(JNIEnv* env, std::span<const T> values,
                                         const std::string& what) {
    using Array = detail::ArrayOf<T>;
    const auto size = static_cast<jsize>(values.size());
    typename Array::Type array = Array::make(env, size);
    if (!array || env->ExceptionCheck()) {
        env->ExceptionClear();
        throw DocumentError("The Java virtual machine cannot hold " + what);
    }
    if (size > 0) Array::set(env, array, size, values.data());
    return array;
}

// Bytes (any, not only text) as a Java byte[].
inline jbyteArray bytesToJava(JNIEnv* env, std::string_view bytes, const std::string& what) {
    return toJava(
        env, std::span<const jbyte>(reinterpret_cast<const jbyte*>(bytes.data()), bytes.size()),
        what);
}

// UTF-16 text as a Java char[].
inline jcharArray charsToJava(JNIEnv* env, std::u16string_view text, const std::string& what) {
    return toJava(env,
                  std::span<const jchar>(reinterpret_cast<const jchar*>(text.data()), text.size()),
                  what);
}

// The elements of a Java array; empty for a null array.
template <typename T>
std::vector<T> fromJava(JNIEnv* env, typename detail::ArrayOf<T>::Type array) {
    if (!array) return {};
    const jsize size = env->GetArrayLength(array);
    std::vector<T> values(static_cast<size_t>(size));
    if (size > 0) detail::ArrayOf<T>::get(env, array, size, values.data());
    return values;
}

} // namespace varrowmere::jni
