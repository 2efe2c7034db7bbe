/*
 * Reads the import and export tables of a module as it lies in memory and can repoint its imports.
 * The tables hold offsets from the module's base, and a descriptor with a zero Name ends the list
 * of libraries.
 */
#include "tests/support/Image.h"

#include <span>

std::vector<std::string> Image::moExports() const
{
    const auto& table = *mpTable<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::vector<std::string> names;
    for (const DWORD name : std::span(mpAt<DWORD>(table.AddressOfNames), table.NumberOfNames))
        names.emplace_back(mpAt<char>(name));
    return names;
}

std::vector<std::string> Image::moImportedLibraries() const
{
    std::vector<std::string> names;
    for (auto* library = mpTable<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name;
         ++library)
        names.emplace_back(mpAt<char>(library->Name));
    return names;
}

void Image::mvRedirect(std::string_view function, void* replacement) const
{
    for (auto* library = mpTable<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name;
         ++library)
    {
        // The two arrays run in parallel, names in one and resolved addresses in the other, so
        // both pointers must advance together.
        void** address = mpAt<void*>(library->FirstThunk);
        for (auto* name = mpAt<ULONGLONG>(library->OriginalFirstThunk); *name; ++name, ++address)
        {
            // An import by ordinal has no name to compare, so this test comes first.
            if (IMAGE_SNAP_BY_ORDINAL(*name) ||
                function != mpAt<char>(*name + offsetof(IMAGE_IMPORT_BY_NAME, Name)))
                continue;
            DWORD protection = 0;
            // The page with the addresses may be read-only, and writing to it would then fault.
            VirtualProtect(address, sizeof *address, PAGE_READWRITE, &protection);
            *address = replacement;
            VirtualProtect(address, sizeof *address, protection, &protection);
        }
    }
}
