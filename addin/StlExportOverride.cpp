#include "addin/StlExportOverride.h"

#include "vault/TaskValues.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr wchar_t oSettingsKey[] = LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)"; // whatever version runs
constexpr wchar_t oNumberValue[] = L"STL Tessellation Number";
constexpr wchar_t oAngleValue[] = L"STL Tessellation Angle Tolerance";

constexpr int iCustomQuality = 3;
constexpr double fDegreesPerRadian = 57.295779513082195;

std::optional<double> goReadNumber(IKovTaskInstance* instance, const wchar_t* name)
{
    const auto value = goFindTaskValue(instance, name);
    return value ? std::optional(value->mfAsDouble()) : std::nullopt;
}

// Only a quality that reads as custom leads anywhere; one that cannot be read is not custom.
bool gbIsCustomQuality(IKovTaskInstance* instance)
{
    bool custom = false;
    glGuard([&] { custom = goReadNumber(instance, TaskVariable::StlQuality) == iCustomQuality; });
    return custom;
}

// The set-up pages take 0 to 100; a task stored before they checked it is taken at the nearer bound.
DWORD giTessellationNumber(double deviationPercent)
{
    const double deviation = std::isnan(deviationPercent) ? 0.0 : std::clamp(deviationPercent, 0.0, 100.0);
    return static_cast<DWORD>(deviation * 9.66 + 42.0);
}
} // namespace

StlExportOverride::StlExportOverride(IKovTaskInstance* instance)
{
    if (!gbIsCustomQuality(instance))
        return;

    const auto deviation = goReadNumber(instance, TaskVariable::StlCustomDeviation);
    const auto angle = goReadNumber(instance, TaskVariable::StlCustomAngle);
    const std::wstring radians = goFormatFixed(angle.value_or(0) / fDegreesPerRadian, 8);
    if (!moSettings.Open(HKEY_CURRENT_USER, oSettingsKey, KEY_READ | KEY_WRITE))
        return;

    if (deviation)
        moOriginals.emplace_back(oNumberValue, moSettings.moRead(oNumberValue));
    if (angle)
        moOriginals.emplace_back(oAngleValue, moSettings.moRead(oAngleValue));

    if (deviation)
        moSettings.mbWriteDword(oNumberValue, giTessellationNumber(*deviation));
    if (angle)
        moSettings.mbWriteString(oAngleValue, radians);
}

StlExportOverride::~StlExportOverride()
{
    for (const auto& [name, original] : moOriginals)
        original ? moSettings.mbWrite(name, *original) : moSettings.mbDelete(name);
}
