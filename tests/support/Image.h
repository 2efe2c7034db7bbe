// The import and export tables of a loaded module.
#pragma once

#include "framework/Platform.h"

#include <string>
#include <vector>

class Image
{
public:
    explicit Image(HMODULE module) : mpBase(reinterpret_cast<char*>(module)) {}

    [[nodiscard]] std::vector<std::string> moExports() const;
    [[nodiscard]] std::vector<std::string> moImportedLibraries() const;

    // Makes the module call the replacement instead of the function that it imports by that name.
    void mvRedirect(std::string_view function, void* replacement) const;

private:
    template <class T>
    T* mpAt(ULONGLONG offset) const
    {
        return reinterpret_cast<T*>(mpBase + offset);
    }

    template <class T>
    T* mpTable(int index) const
    {
        const auto* headers = mpAt<IMAGE_NT_HEADERS>(mpAt<IMAGE_DOS_HEADER>(0)->e_lfanew);
        return mpAt<T>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
    }

    char* mpBase;
};
