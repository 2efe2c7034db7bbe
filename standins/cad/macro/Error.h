// What the compiler and a running macro throw, and what a macro reads from Err.
#pragma once

#include "framework/Platform.h"

#include <string>

namespace macro
{
// The language's own error numbers.
enum class Fault
{
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayLocked = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    ResumeWithoutError = 20,
    OutOfStack = 28,
    FileNotFound = 53,
    FileExists = 58,
    PermissionDenied = 70,
    PathNotFound = 76,
    ObjectNotSet = 91,
    LoopNotInitialized = 92,
    InvalidPattern = 93,
    InvalidNull = 94,
    ObjectRequired = 424,
    CannotCreateObject = 429,
    NoSuchMember = 438,
    ActionNotSupported = 445,
    ArgumentNotOptional = 449,
    WrongArgumentCount = 450,
    NoEntryPoint = 453,
    DuplicateKey = 457,
    UnsupportedType = 458,
};

struct Error
{
    int miNumber = 0;
    std::wstring moDescription{};
    std::wstring moSource{};
    int miLine = 0; // 0 until it reaches code that knows the line
};

// The error of that number with its standard description.
[[nodiscard]] Error goError(int number);
[[nodiscard]] Error goErrorOfResult(HRESULT code);

// The exception being handled, placed on the line unless it has one. Only for use inside a catch block.
[[nodiscard]] Error goCaughtError(int line);

[[noreturn]] void gvFail(Fault fault);

// Refuses the source text.
[[noreturn]] void gvRefuse(std::wstring_view reason, int line = 0);

// Fails while there is still room to unwind, and to make a call that does not come back here.
void gvCheckStack();
} // namespace macro
