// What all objects of the running application share.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "sdk/Qorvapp.h"
#include "standins/common/TextFile.h"
#include "vault/SafeArr.h"

#include <functional>
#include <map>

namespace cad
{
class Document;

enum class PreferenceKind
{
    Toggle = 1,
    Integer,
    Double,
    StringList,
};

struct Session
{
    Session();
    ~Session();

    // Raises for a number that is no preference of that kind.
    [[nodiscard]] Variant& moPreference(long id, PreferenceKind kind);

    // One line for each preference that has been touched.
    void mvDescribePreferences(KeyedText& text) const;

    ComPtr<ITypeLib> mpLibrary;
    std::vector<ComPtr<Document>> moDocuments;
    std::vector<std::wstring> moErrorMessages;

private:
    std::map<long, std::wstring> moPreferenceNames;
    std::map<long, Variant> moPreferences;
};

// A list as the API passes it.
template <class Range, class Convert = std::identity>
[[nodiscard]] Variant goMakeList(const Range& items, Convert convert = {})
{
    SafeArr<VARIANT> elements(std::size(items));
    std::ranges::transform(items, elements.begin(),
                           [&](const auto& item) { return Variant(convert(item)).moDetach(); });

    Variant list;
    list.parray = elements.mpHandOver();
    list.vt = VT_ARRAY | VT_VARIANT;
    return list;
}

// The elements of an array of exactly that type, separated by commas. Raises for any other value.
[[nodiscard]] std::wstring goDescribeList(const VARIANT& list, VARTYPE elementType);
} // namespace cad
