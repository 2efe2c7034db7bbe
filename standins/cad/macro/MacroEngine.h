// The application's macro engine: a strict interpreter of a subset of Visual Basic for Applications.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the application lends a macro.
struct MacroHost
{
    std::vector<std::pair<std::wstring, Variant>> moGlobals; // read-only names, such as Application
    ComPtr<ITypeLib>
        moLibrary;           // its enumeration members are constants, its interfaces type names; may be empty
    HWND mhWindow = nullptr; // owns the message boxes of a macro
    std::wstring moName{};   // their caption when the macro gives none
    std::function<void(const std::wstring&)> mvPrint{}; // takes each line of Debug.Print; may be empty
};

struct MacroOutcome
{
    enum class Kind
    {
        Done,
        CompileError, // nothing has run
        NoSuchProcedure,
        RuntimeError, // raised and not handled
    };

    Kind meKind = Kind::Done;
    Variant moValue; // the result, when the entry procedure is a function
    int miErrorNumber = 0;
    int miLine = 0;
    std::wstring moDescription;
};

// Compiles the whole module, then calls one of its procedures without arguments.
[[nodiscard]] MacroOutcome goRunMacro(std::wstring_view source, std::wstring_view procedure,
                                      const MacroHost& host);
