// Object model: default Object slots, the Throwable family and the raisers.
#include "runtime/object.h"

#include <cstdio>

#include "runtime/host_services.h"
#include "runtime/string.h"

namespace dkv {

// Stays null until a host installs one; throwJava calls it before the exception object exists.
ThrowHook throwHook = nullptr;

// ---- Object -----------------------------------------------------------------

Object::~Object() = default;

int32_t Object::hashCode() {
    // For example, address 0x12340 gives 0x1234; on 64-bit hosts the truncation lets distinct
    // objects share a hash code.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4));
}

bool Object::equals(const Ref<Object>& other) { return other.get() == this; }

Ref<String> Object::toString() { return String::fromWide(u"Object"); }

// ---- Throwable family ---------------------------------------------------------

Throwable::Throwable(Ref<String> msg, const char* name) noexcept
    : message(std::move(msg)), className(name) {}

Throwable::~Throwable() = default;

RuntimeException::RuntimeException(Ref<String> msg) noexcept
    : Exception(std::move(msg), "java.lang.RuntimeException") {}

IOException::IOException(Ref<String> msg) noexcept : Exception(std::move(msg), "java.io.IOException") {}

Ref<String> Throwable::toString() {
    Ref<String> text = String::fromLatin1(className);
    // A null or empty message leaves only the class name, while a message adds ": " and the text,
    // e.g. "java.io.EOFException: EOF".
    if (message && message->length() > 0) {
        text = concatStrings(text, String::fromWide(u": "));
        text = concatStrings(text, message);
    }
    return text;
}

Ref<String> Throwable::getMessage() { return message; }

void Throwable::printStackTrace() { hostLog("exception: " + toUtf8(toString())); }

Ref<RuntimeException> newRuntimeException(Ref<String> message) {
    return make<RuntimeException>(std::move(message));
}

Ref<IOException> newEOFException() {
    Ref<IOException> e = make<IOException>(String::fromWide(u"EOF"));
    // Set after construction because the IOException constructor has already stored
    // "java.io.IOException".
    e->className = "java.io.EOFException";
    return e;
}

// ---- raisers --------------------------------------------------------------------

void throwJava(const char* className, const char* message) {
    // A null message becomes empty so the hook and fromLatin1 always receive a valid text.
    if (message == nullptr) message = "";
    // If the hook returns, the throw still goes ahead.
    if (throwHook != nullptr) throwHook(className, message);
    Ref<RuntimeException> e = newRuntimeException(String::fromLatin1(message));
    // Every exception raised here is a RuntimeException object whose class name is only a label,
    // so instanceOf and cast see RuntimeException whatever name is given.
    e->className = className;
    throw JavaThrow{std::move(e)};
}

void throwJava(const char* className, const std::string& message) { throwJava(className, message.c_str()); }

void throwNullPointer() { throwJava("java.lang.NullPointerException", ""); }

void throwArrayIndexOutOfBounds(int32_t index, int32_t length) {
    char text[64];
    // Index 5 on length 3 yields "5 (length 3)"; 64 bytes hold both values at any int32 size.
    std::snprintf(text, sizeof text, "%ld (length %ld)", static_cast<long>(index), static_cast<long>(length));
    throwJava("java.lang.ArrayIndexOutOfBoundsException", text);
}

void throwArithmetic() { throwJava("java.lang.ArithmeticException", "/ by zero"); }

void throwNegativeArraySize() { throwJava("java.lang.NegativeArraySizeException", ""); }

void throwClassCast() { throwJava("java.lang.ClassCastException", ""); }

void throwStringIndexOutOfBounds(int32_t index) {
    char text[24];
    // 24 bytes hold any int32 in decimal with its sign and terminator.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(index));
    throwJava("java.lang.StringIndexOutOfBoundsException", text);
}

void throwOutOfMemory() { throwJava("java.lang.OutOfMemoryError", ""); }

}  // namespace dkv
