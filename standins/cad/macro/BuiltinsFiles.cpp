#include "standins/cad/macro/Builtins.h"

namespace macro
{
namespace
{
// Without these bits in its argument, Dir leaves out what has them.
constexpr DWORD iHiddenUnlessAsked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// The search that Dir without arguments goes on with. As in the language, there is one for the process.
class Search
{
public:
    Search() = default;
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() { mvEnd(); }

    std::wstring moStart(const std::wstring& pattern, DWORD shown)
    {
        mvEnd();
        miShown = shown & iHiddenUnlessAsked;
        WIN32_FIND_DATAW found{};
        mhFind = FindFirstFileW(pattern.c_str(), &found);
        return mhFind == INVALID_HANDLE_VALUE ? std::wstring() : moFirstShown(found);
    }

    std::wstring moNext()
    {
        if (mhFind == INVALID_HANDLE_VALUE)
            gvFail(Fault::InvalidCall);
        WIN32_FIND_DATAW found{};
        if (FindNextFileW(mhFind, &found))
            return moFirstShown(found);
        mvEnd();
        return {};
    }

private:
    std::wstring moFirstShown(WIN32_FIND_DATAW& found)
    {
        do
        {
            if ((found.dwFileAttributes & iHiddenUnlessAsked & ~miShown) == 0)
                return found.cFileName;
        } while (FindNextFileW(mhFind, &found));
        mvEnd();
        return {};
    }

    void mvEnd()
    {
        if (mhFind != INVALID_HANDLE_VALUE)
            FindClose(std::exchange(mhFind, INVALID_HANDLE_VALUE));
    }

    HANDLE mhFind = INVALID_HANDLE_VALUE;
    DWORD miShown = 0;
};

// A path that ends in a separator names everything in that folder.
Variant goDir(const Arguments& arguments)
{
    static Search search;
    if (!arguments.mbHas(0))
        return search.moNext();

    std::wstring pattern = arguments.moText(0);
    if (pattern.empty() || pattern.ends_with(L'\\') || pattern.ends_with(L'/'))
        pattern += L'*';
    return search.moStart(pattern, static_cast<DWORD>(arguments.miNumber(1, 0)));
}

constexpr Builtin oBuiltins[] = {
    {L"Dir", 0, 2, VT_BSTR, goDir, Builtin::HasTextForm},
};
} // namespace

std::span<const Builtin> goFileBuiltins()
{
    return oBuiltins;
}
} // namespace macro
