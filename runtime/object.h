// Object model of the game core: counted objects, the counted reference Ref,
// the Throwable family, the native exception JavaThrow that carries a game
// exception, the runtime's raising functions and the cast with a type test.
//
// Ownership in short:
//   - a new object starts with a count of 1; the Ref that receives it from its
//     maker ADOPTS that count:            Ref<Foo> f = make<Foo>(args...);
//   - a Ref made from a pointer that is already held elsewhere (typically
//     `this`) SHARES it and adds one:     Ref<Foo> self = Ref<Foo>::share(this);
//   - both pointer constructors are explicit and tagged, so neither happens by
//     accident; there is no constructor from a bare pointer.
//   - the object is destroyed at once when the last Ref lets go of it. There is
//     no cycle collection.
//
// Every member access through a null Ref raises the game's
// NullPointerException (a JavaThrow); it is an explicit test, never a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace dkv {

class Object;
class String;
class Class;

// ---- raising functions ----------------------------------------------------
// All runtime errors go through throwJava (the end-of-stream exception of the
// stream readers excepted). The named throwers are kept out of line and cold
// so that the checks on hot paths stay small.

// Called (when set) by throwJava with the class-name text and the message,
// before the exception object is built. A host may install it before the game
// starts; null by default.
using ThrowHook = void (*)(const char* className, const char* message);
extern ThrowHook throwHook;

// Raises a RuntimeException whose class-name text is `className` (a static
// text, never copied or freed) and whose message is `message` widened one
// byte per UTF-16 unit. Never returns.
[[noreturn, gnu::cold]] void throwJava(const char* className, const char* message);
[[noreturn, gnu::cold]] void throwJava(const char* className, const std::string& message);

[[noreturn, gnu::cold, gnu::noinline]] void throwNullPointer();
// Message: index, " (length ", length, ")".
[[noreturn, gnu::cold, gnu::noinline]] void throwArrayIndexOutOfBounds(int32_t index, int32_t length);
// Message: "/ by zero".
[[noreturn, gnu::cold, gnu::noinline]] void throwArithmetic();
[[noreturn, gnu::cold, gnu::noinline]] void throwNegativeArraySize();
[[noreturn, gnu::cold, gnu::noinline]] void throwClassCast();
// "java.lang.StringIndexOutOfBoundsException" with the index as message.
[[noreturn, gnu::cold, gnu::noinline]] void throwStringIndexOutOfBounds(int32_t index);
// "java.lang.OutOfMemoryError" (empty message): an allocation the game asked
// for that is too large to make.
[[noreturn, gnu::cold, gnu::noinline]] void throwOutOfMemory();

// ---- Ref ------------------------------------------------------------------

struct AdoptTag {
    explicit constexpr AdoptTag() = default;
};
struct ShareTag {
    explicit constexpr ShareTag() = default;
};
// Ref<Foo>(kAdopt, p): take over the count p already carries (a new object).
inline constexpr AdoptTag kAdopt{};
// Ref<Foo>(kShare, p): add one to p's count (p is held elsewhere, e.g. this).
inline constexpr ShareTag kShare{};

// Counted reference to an object of class T (T derives from Object).
// One pointer; null or holding one count of its target.
template <class T>
class Ref {
public:
    using element_type = T;

    constexpr Ref() noexcept : p_(nullptr) {}
    constexpr Ref(std::nullptr_t) noexcept : p_(nullptr) {}
    explicit Ref(AdoptTag, T* p) noexcept : p_(p) {}
    explicit Ref(ShareTag, T* p) noexcept : p_(p) { retain(p); }

    static Ref adopt(T* p) noexcept { return Ref(kAdopt, p); }
    static Ref share(T* p) noexcept { return Ref(kShare, p); }

    Ref(const Ref& o) noexcept : p_(o.p_) { retain(p_); }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }

    // Upcasts (Ref<Derived> -> Ref<Base>) are implicit.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        retain(p_);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}

    ~Ref() { release(p_); }

    // Copy-assign: the new target is counted before the old one is released,
    // so assigning a reference to itself (or to another Ref of the same
    // object) is safe.
    void assign(T* p) noexcept {
        retain(p);
        T* old = p_;
        p_ = p;
        release(old);
    }
    // Move-assign: takes the pointer and leaves the source null; a move onto
    // itself does nothing.
    void moveAssign(Ref& o) noexcept {
        if (&o == this) return;
        T* old = p_;
        p_ = o.p_;
        o.p_ = nullptr;
        release(old);
    }
    // Releases the target and becomes null.
    void reset() noexcept {
        T* old = p_;
        p_ = nullptr;
        release(old);
    }

    Ref& operator=(const Ref& o) noexcept {
        assign(o.p_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        moveAssign(o);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& o) noexcept {
        assign(o.get());
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(Ref<U>&& o) noexcept {
        T* old = p_;
        p_ = o.detach();
        release(old);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Unchecked access (may be null). For runtime internals and comparisons.
    T* get() const noexcept { return p_; }
    // Gives up the pointer without releasing it; the caller now owns a count.
    [[nodiscard]] T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

    bool isNull() const noexcept { return p_ == nullptr; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Checked access: a null reference raises NullPointerException.
    T* checked() const {
        if (p_ == nullptr) [[unlikely]]
            throwNullPointer();
        return p_;
    }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    // Element access for Ref<JArray<E>> (Arr<E>): null test, then index test.
    template <class I>
    decltype(auto) operator[](I index) const {
        return checked()->at(static_cast<int32_t>(index));
    }

private:
    static void retain(T* p) noexcept {
        if (p != nullptr) ++p->refCount;
    }
    static void release(T* p) noexcept {
        if (p != nullptr && --p->refCount == 0) delete p;
    }

    T* p_;
};

// Identity comparison (Java ==).
template <class T, class U>
inline bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
    return a.get() == b.get();
}
template <class T>
inline bool operator==(const Ref<T>& a, std::nullptr_t) noexcept {
    return a.get() == nullptr;
}

// New object of class T, held by the returned Ref (which adopts the count 1).
template <class T, class... Args>
inline Ref<T> make(Args&&... args) {
    return Ref<T>(kAdopt, new T(std::forward<Args>(args)...));
}

// A new counted reference to an object that is already held (e.g. `this`).
template <class T>
inline Ref<T> refTo(T* p) noexcept {
    return Ref<T>(kShare, p);
}

// ---- Object -----------------------------------------------------------------

// Root of every runtime and game class.
// Virtual slots in order: deleting destructor, hashCode, equals, toString;
// subclasses append their own after these.
class Object {
public:
    Object() noexcept = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual ~Object();
    // Default: the object's address shifted right by 4, truncated to 32 bits.
    virtual int32_t hashCode();
    // Default: identity.
    virtual bool equals(const Ref<Object>& other);
    // Default: a new String "Object".
    virtual Ref<String> toString();

    // A new Class object (defined with the resource streams).
    Ref<Class> getClass();

    // Number of Refs (and other holders) of this object; 1 at creation.
    int32_t refCount = 1;
};

// ---- cast with a type test ----------------------------------------------

// Java cast `(T) r`: null passes as null; an object whose dynamic type is not
// a T raises ClassCastException; otherwise a new counted reference.
template <class T, class U>
inline Ref<T> cast(const Ref<U>& r) {
    U* p = r.get();
    if (p == nullptr) return Ref<T>();
    T* t = dynamic_cast<T*>(p);
    if (t == nullptr) throwClassCast();
    return Ref<T>(kShare, t);
}

// Java `r instanceof T` (false for null).
template <class T, class U>
inline bool instanceOf(const Ref<U>& r) noexcept {
    return r.get() != nullptr && dynamic_cast<T*>(r.get()) != nullptr;
}

// ---- Throwable family -------------------------------------------------------

// Throwable <- Exception <- RuntimeException, IOException.
// `className` is a static narrow text (never owned); `message` may be null.
class Throwable : public Object {
public:
    Throwable(Ref<String> message, const char* className) noexcept;
    ~Throwable() override;

    // className, then ": " and the message when the message is not empty.
    Ref<String> toString() override;
    Ref<String> getMessage();
    // One host log line: "exception: " followed by toString (UTF-8).
    void printStackTrace();

    Ref<String> message;
    const char* className;
};

class Exception : public Throwable {
protected:
    using Throwable::Throwable;
};

class RuntimeException : public Exception {
public:
    // Class-name text "java.lang.RuntimeException".
    explicit RuntimeException(Ref<String> message) noexcept;
};

class IOException : public Exception {
public:
    // Class-name text "java.io.IOException".
    explicit IOException(Ref<String> message) noexcept;
};

// The native exception: thrown by value, caught by reference.
struct JavaThrow {
    Ref<Throwable> exception;
};

// New RuntimeException ("java.lang.RuntimeException") with the given message.
Ref<RuntimeException> newRuntimeException(Ref<String> message);
// New IOException with message "EOF" and class-name text
// "java.io.EOFException"; stream readers throw it directly
// (`throw JavaThrow{newEOFException()};`), so the throw hook does not see it.
Ref<IOException> newEOFException();

}  // namespace dkv
