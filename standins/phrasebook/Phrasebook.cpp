// The string library. Translations are INI files beside it, named <file>.lang, with one section per table.
#include "sdk/Phrasebook.h"

#include "framework/Module.h"
#include "util/Path.h"

#include <mutex>
#include <set>
#include <vector>

namespace
{
// Each thread has its own stack of files, so a file pushed on one thread has no effect on
// another's texts.
thread_local std::vector<std::wstring> oDefaultFiles;

// Callers get a bare pointer that nobody frees. Each different text is stored once, and the nodes
// of a set do not move, so pointers given out earlier stay good as more texts come in.
const wchar_t* gpKeep(const wchar_t* text)
{
    static std::mutex lock;
    static std::set<std::wstring> texts;
    const std::scoped_lock guard(lock);
    return texts.emplace(text).first->c_str();
}
} // namespace

const wchar_t* TSS_internal(int id, const wchar_t* english, const wchar_t* table, const wchar_t* file)
{
    if (!file && oDefaultFiles.empty())
        return english;

    const std::wstring folder = goFolderOf(goGetModulePath(GetModuleHandleW(L"Phrasebook.dll")));
    const std::wstring path = goJoinPath(folder, file ? file : oDefaultFiles.back()) + L".lang";
    wchar_t text[1024];
    const bool translated =
        GetPrivateProfileStringW(table, std::to_wstring(id).c_str(), L"", text, std::size(text), path.c_str());
    // An empty translation counts as none. The English pointer is handed back as it came, null
    // included.
    return translated ? gpKeep(text) : english;
}

void gvPushDefaultFile(const wchar_t* file)
{
    oDefaultFiles.emplace_back(file);
}

void gvPopDefaultFile()
{
    if (!oDefaultFiles.empty())
        oDefaultFiles.pop_back();
}
