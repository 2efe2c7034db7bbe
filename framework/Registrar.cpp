#include "framework/Registrar.h"

#include "framework/ComError.h"
#include "framework/ScopeExit.h"

#include <vector>

namespace
{
constexpr HRESULT lBadScript = DISP_E_EXCEPTION;

struct Key
{
    std::wstring moName;
    bool mbNoRemove = false;
    bool mbForceRemove = false;
    std::vector<std::pair<std::wstring, std::wstring>> moValues;
    std::vector<Key> moChildren;
};

class ScriptReader
{
public:
    ScriptReader(std::string_view script, const Registrar::Replacements& replacements)
        : moRest(script), moReplacements(replacements)
    {
    }

    std::vector<Key> moReadRoots()
    {
        std::vector<Key> roots;
        while (!moPeek().empty())
            roots.push_back(moReadKey());
        return roots;
    }

private:
    Key moReadKey()
    {
        Key key;
        key.mbNoRemove = mbTake("NoRemove");
        key.mbForceRemove = mbTake("ForceRemove");
        key.moName = moReadText();
        if (moPeek() == "=")
            key.moValues.emplace_back(std::wstring(), moReadValue());

        for (bool open = mbTake("{"); open && !mbTake("}");)
        {
            if (mbTake("val"))
            {
                const std::wstring name = moReadText();
                key.moValues.emplace_back(name, moReadValue());
            }
            else
                key.moChildren.push_back(moReadKey());
        }
        return key;
    }

    std::wstring moReadValue()
    {
        if (!mbTake("=") || !mbTake("s"))
            gvRaise(lBadScript);
        return moReadText();
    }

    std::wstring moReadText()
    {
        std::string_view word = moPeek();
        moRest.remove_prefix(word.size());
        if (word.size() > 1 && word.starts_with('\''))
            word = word.substr(1, word.size() - 2);
        else if (word.empty())
            gvRaise(lBadScript);
        return moExpand(word);
    }

    std::wstring moExpand(std::string_view text) const
    {
        const size_t open = text.find('%');
        std::wstring expanded(text.begin(), text.begin() + std::min(open, text.size()));
        if (open == text.npos)
            return expanded;

        const size_t close = text.find('%', open + 1);
        const auto found = moReplacements.find(text.substr(open + 1, close - open - 1));
        if (close == text.npos || found == moReplacements.end())
            gvRaise(lBadScript);
        return expanded + found->second + moExpand(text.substr(close + 1));
    }

    // The next word, a quoted one with its quotes; empty at the end.
    std::string_view moPeek()
    {
        constexpr std::string_view blanks = " \t\r\n";
        moRest.remove_prefix(std::min(moRest.find_first_not_of(blanks), moRest.size()));
        if (!moRest.starts_with('\''))
            return moRest.substr(0, moRest.find_first_of(blanks));

        const size_t close = moRest.find('\'', 1);
        if (close == moRest.npos)
            gvRaise(lBadScript);
        return moRest.substr(0, close + 1);
    }

    bool mbTake(std::string_view word)
    {
        const bool found = moPeek() == word;
        if (found)
            moRest.remove_prefix(word.size());
        return found;
    }

    std::string_view moRest;
    const Registrar::Replacements& moReplacements;
};

HKEY ghRoot(const Key& root)
{
    const std::pair<std::wstring_view, HKEY> roots[] = {
        {L"HKCR", HKEY_CLASSES_ROOT}, {L"HKCU", HKEY_CURRENT_USER}, {L"HKLM", HKEY_LOCAL_MACHINE}};
    for (const auto& [name, handle] : roots)
    {
        if (name == root.moName)
            return handle;
    }
    gvRaise(lBadScript);
}

void gvCheckStatus(LSTATUS status)
{
    glCheck(HRESULT_FROM_WIN32(status));
}

// False when the key does not exist; raises any other error.
bool gbFound(LSTATUS status)
{
    if (status != ERROR_FILE_NOT_FOUND)
        gvCheckStatus(status);
    return status == ERROR_SUCCESS;
}

void gvWrite(HKEY parent, const Key& key)
{
    if (key.mbForceRemove)
        gbFound(RegDeleteTreeW(parent, key.moName.c_str()));

    HKEY handle = nullptr;
    gvCheckStatus(RegCreateKeyW(parent, key.moName.c_str(), &handle));
    const ScopeExit close([&] { RegCloseKey(handle); });

    for (const auto& [name, text] : key.moValues)
    {
        const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        gvCheckStatus(RegSetKeyValueW(handle, nullptr, name.c_str(), REG_SZ, text.c_str(), size));
    }
    for (const Key& child : key.moChildren)
        gvWrite(handle, child);
}

void gvRemove(HKEY parent, const Key& key)
{
    HKEY handle = nullptr;
    if (!gbFound(RegOpenKeyW(parent, key.moName.c_str(), &handle)))
        return;
    const ScopeExit close([&] { RegCloseKey(handle); });

    for (const Key& child : key.moChildren)
        gvRemove(handle, child);

    wchar_t name[MAX_PATH];
    const bool empty = RegEnumKeyW(handle, 0, name, MAX_PATH) == ERROR_NO_MORE_ITEMS;
    if (!key.mbNoRemove && (key.mbForceRemove || empty))
        gbFound(RegDeleteTreeW(parent, key.moName.c_str()));
}

void gvApply(ScriptReader script, void (*apply)(HKEY, const Key&))
{
    for (const Key& root : script.moReadRoots())
    {
        for (const Key& key : root.moChildren)
            apply(ghRoot(root), key);
    }
}
} // namespace

std::wstring goGuidText(REFGUID guid)
{
    wchar_t text[39];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

void Registrar::mvRegister(std::string_view script) const
{
    gvApply({script, moReplacements}, gvWrite);
}

void Registrar::mvUnregister(std::string_view script) const
{
    gvApply({script, moReplacements}, gvRemove);
}
