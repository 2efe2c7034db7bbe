#include "standins/cad/macro/Imports.h"

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/Values.h"
#include "util/Text.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace macro
{
namespace
{
constexpr size_t iMaxArguments = 12;

// In the x64 convention the caller clears the stack, so a function may be given more than it takes.
using Words = std::array<INT_PTR, iMaxArguments>;
using EntryPoint = INT_PTR (*)(...);

EntryPoint gpFindEntryPoint(const Import& import)
{
    // The library stays loaded: what it has started or handed out may outlive the macro.
    const wchar_t* name = import.moLibrary.c_str();
    HMODULE library = GetModuleHandleW(name);
    if (!library)
        library = LoadLibraryW(name);
    if (!library)
        gvFail(Fault::FileNotFound);

    const FARPROC address = GetProcAddress(library, goEncode(import.moEntryPoint).c_str());
    if (!address)
        gvFail(Fault::NoEntryPoint);
    return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(address));
}

bool gbHoldsText(const Place& argument)
{
    return argument.miType() == VT_BSTR && argument.moPeek().bstrVal;
}

INT_PTR giWord(const Parameter& parameter, const Place& argument, std::string& buffer)
{
    if (gbHoldsText(argument))
    {
        buffer = goEncode(goText(argument.moPeek().bstrVal));
        return reinterpret_cast<INT_PTR>(buffer.data());
    }
    if (parameter.miType == VT_BSTR)
        return 0;
    return parameter.mbByValue ? giToWhole(argument.moLoad())
                               : reinterpret_cast<INT_PTR>(argument.moReference().byref);
}
} // namespace

bool gbCanImport(const Procedure& procedure)
{
    const auto fits = [](const Parameter& parameter) {
        return gbIsWhole(parameter.miType) || (parameter.miType == VT_BSTR && parameter.mbByValue);
    };
    return procedure.moParameters.size() <= iMaxArguments &&
           std::ranges::all_of(procedure.moParameters, fits) &&
           (procedure.miResultType == iNoResult || gbIsWhole(procedure.miResultType));
}

Variant goCallImport(const Procedure& procedure, std::span<const Place> arguments)
{
    Words words{};
    std::array<std::string, iMaxArguments> buffers;
    for (size_t index = 0; index < arguments.size(); ++index)
        words[index] = giWord(procedure.moParameters[index], arguments[index], buffers[index]);

    // A narrower result is the low bytes of the register, which are the ones that its type reads.
    Variant result =
        goInitialValue(procedure.miResultType == iNoResult ? VARTYPE{VT_EMPTY} : procedure.miResultType);
    result.llVal = std::apply(gpFindEntryPoint(*procedure.moImport), words);

    // A string is also a buffer that the function may have filled.
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        if (gbHoldsText(arguments[index]) && buffers[index] != goEncode(goToText(arguments[index].moLoad())))
            arguments[index].mvStore(goDecode(buffers[index]));
    }
    return result;
}
} // namespace macro
