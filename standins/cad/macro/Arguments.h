// What a built-in function is called with.
#pragma once

#include "standins/cad/macro/Error.h"
#include "standins/cad/macro/MacroEngine.h"
#include "standins/cad/macro/Place.h"
#include "standins/cad/macro/Values.h"

#include <span>

namespace macro
{
class Arguments
{
public:
    Arguments(std::span<const Place> places, Error& err, const MacroHost& host)
        : moPlaces(places), moErr(err), moHost(host)
    {
    }

    [[nodiscard]] bool mbHas(size_t index) const
    {
        return index < moPlaces.size() && !gbIsMissing(moPlaces[index].moPeek());
    }

    [[nodiscard]] VARTYPE miType(size_t index) const { return moPlaces[index].moPeek().vt; }
    [[nodiscard]] Variant moValue(size_t index) const { return moPlaces[index].moLoad(); }

    // The fallback is for an optional argument that was left out.
    [[nodiscard]] std::wstring moText(size_t index, const wchar_t* fallback = nullptr) const
    {
        return fallback && !mbHas(index) ? fallback : goToText(moValue(index));
    }

    [[nodiscard]] int miNumber(size_t index, int fallback = 0) const
    {
        return mbHas(index) ? giToInt(moValue(index)) : fallback;
    }

    const std::span<const Place> moPlaces;
    Error& moErr;
    const MacroHost& moHost;
};

inline void gvRequireValid(bool argumentIsValid)
{
    if (!argumentIsValid)
        gvFail(Fault::InvalidCall);
}
} // namespace macro
