#include "lists/SystemImages.h"

#include "lists/IconLibrary.h"

#include <shellapi.h>

#include <functional>
#include <mutex>

namespace
{
// No icon is asked for, so there is none to free.
DWORD_PTR giAskShell(const wchar_t* name, DWORD attributes, SHFILEINFOW& info)
{
    return SHGetFileInfoW(name, attributes, &info, sizeof info,
                          SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
}

int giImageOf(const wchar_t* name, DWORD attributes)
{
    SHFILEINFOW info{};
    return giAskShell(name, attributes, info) ? info.iIcon : -1;
}

// Nothing can be taken out of the list again, so nothing is put in twice.
int giAddOnce(const std::wstring& key, const std::function<UniqueIcon()>& load)
{
    static std::mutex lock;
    static std::map<std::wstring, int> indexes;
    const std::scoped_lock guard(lock);

    int& index = indexes.try_emplace(key, -1).first->second;
    if (const UniqueIcon icon = index < 0 ? load() : nullptr)
        index = ImageList_AddIcon(ghGetSystemImages(), icon.get());
    return index;
}
} // namespace

HIMAGELIST ghGetSystemImages()
{
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(giAskShell(L"file", FILE_ATTRIBUTE_NORMAL, info));
}

int giSystemImageOfFile(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    return giImageOf(name.c_str() + (dot == name.npos ? 0 : dot), FILE_ATTRIBUTE_NORMAL);
}

int giSystemImageOfFolder(const std::wstring& path)
{
    return giImageOf(path.c_str(), FILE_ATTRIBUTE_DIRECTORY);
}

int giSystemImageOfIcon(int id)
{
    return giAddOnce(std::to_wstring(id), [id] { return ghGlyphbankIcon(id); });
}

int giSystemImageOfPng(const wchar_t* name)
{
    return giAddOnce(name, [name] { return ghGlyphbankPNGIcon(name); });
}
