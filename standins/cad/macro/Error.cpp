/*
 * Builds the Error values that the compiler and running macros throw, and translates foreign
 * failures into them. One table ties a fault number to its description and, where there is one, to
 * a COM result, so it serves lookups in both directions. gvFail throws by number for faults a
 * macro can meet, gvRefuse throws with a text and a line for bad source, and goCaughtError brings
 * whatever was caught into the same form.
 */
#include "standins/cad/macro/Error.h"

#include "framework/ComError.h"

namespace macro
{
namespace
{
// Kept free below the current frame, since unwinding and calls into other code need stack as well.
constexpr ULONG_PTR iStackReserve = 256 * 1024;

struct KnownFault
{
    Fault meFault;
    const wchar_t* mpDescription;
    HRESULT mlResult = S_OK; // the COM failure that means the same
};

constexpr KnownFault oFaults[] = {
    {Fault::InvalidCall, L"Invalid procedure call or argument", E_INVALIDARG},
    {Fault::Overflow, L"Overflow", DISP_E_OVERFLOW},
    {Fault::OutOfMemory, L"Out of memory", E_OUTOFMEMORY},
    {Fault::SubscriptOutOfRange, L"Subscript out of range", DISP_E_BADINDEX},
    {Fault::ArrayLocked, L"This array is fixed or temporarily locked", DISP_E_ARRAYISLOCKED},
    {Fault::DivisionByZero, L"Division by zero", DISP_E_DIVBYZERO},
    {Fault::TypeMismatch, L"Type mismatch", DISP_E_TYPEMISMATCH},
    {Fault::ResumeWithoutError, L"Resume without error"},
    {Fault::OutOfStack, L"Out of stack space"},
    {Fault::FileNotFound, L"File not found"},
    {Fault::FileExists, L"File already exists"},
    {Fault::PermissionDenied, L"Permission denied", E_ACCESSDENIED},
    {Fault::PathNotFound, L"Path not found"},
    {Fault::ObjectNotSet, L"Object variable or With block variable not set"},
    {Fault::LoopNotInitialized, L"For loop not initialized"},
    {Fault::InvalidPattern, L"Invalid pattern string"},
    {Fault::InvalidNull, L"Invalid use of Null"},
    {Fault::ObjectRequired, L"Object required"},
    {Fault::CannotCreateObject, L"ActiveX component can't create object"},
    {Fault::NoSuchMember, L"Object doesn't support this property or method", DISP_E_MEMBERNOTFOUND},
    {Fault::ActionNotSupported, L"Object doesn't support this action", E_NOTIMPL},
    {Fault::ArgumentNotOptional, L"Argument not optional", DISP_E_PARAMNOTOPTIONAL},
    {Fault::WrongArgumentCount, L"Wrong number of arguments or invalid property assignment",
     DISP_E_BADPARAMCOUNT},
    {Fault::NoEntryPoint, L"Can't find DLL entry point"},
    {Fault::DuplicateKey, L"This key is already associated with an element of this collection"},
    {Fault::UnsupportedType, L"Variable uses an Automation type that is not supported", DISP_E_BADVARTYPE},
};
} // namespace

Error goError(int number)
{
    for (const KnownFault& known : oFaults)
    {
        if (known.meFault == Fault{number})
            return {number, known.mpDescription};
    }
    // A failing HRESULT is negative as an int, which tells it from numbers that an application
    // raises itself.
    return {number, number < 0 ? L"Automation error" : L"Application-defined or object-defined error"};
}

Error goErrorOfResult(HRESULT code)
{
    for (const KnownFault& known : oFaults)
    {
        if (known.mlResult == code)
            return goError(static_cast<int>(known.meFault));
    }
    // Results of FACILITY_CONTROL carry a plain error number in their low word: 0x800A0005 becomes
    // 5. Others keep the whole code as their number, and a failure is then negative.
    return goError(HRESULT_FACILITY(code) == FACILITY_CONTROL ? HRESULT_CODE(code) : code);
}

Error goCaughtError(int line)
{
    Error error;
    try
    {
        // Rethrows the current exception to sort it by type; with none in flight this would end
        // the process.
        throw;
    }
    catch (const Error& caught)
    {
        error = caught;
    }
    catch (...)
    {
        error = goErrorOfResult(glCaughtCode());
    }

    // The innermost place that knew a line wins, so callers further out can pass their own without
    // overwriting it.
    if (error.miLine == 0)
        error.miLine = line;
    return error;
}

void gvFail(Fault fault)
{
    throw goError(static_cast<int>(fault));
}

void gvRefuse(std::wstring_view reason, int line)
{
    throw Error{.moDescription = std::wstring(reason), .miLine = line};
}

void gvCheckStack()
{
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    // The stack grows downwards, so the distance from a local variable to the lower limit is what
    // remains. Recursive functions call this on entry, turning deep nesting into an ordinary
    // error.
    if (reinterpret_cast<ULONG_PTR>(&low) - low < iStackReserve)
        gvFail(Fault::OutOfStack);
}
} // namespace macro
