// Images from the maker's icon library, which is bound on first use. Without it every image is null.
#pragma once

#include "framework/UserHandles.h"
#include "sdk/Smudgepad.h"
#include "util/RefObj.h"

#include <map>
#include <string>

constexpr wchar_t goGlyphbankFile[] = L"Glyphbank.dll";

// The bare file name when the registry names no usable folder.
[[nodiscard]] std::wstring goGlyphbankPath();

// Until the library is found, this and every image asked for look for it again.
[[nodiscard]] bool gbHasGlyphbank();

[[nodiscard]] UniqueBitmap ghGlyphbankPNGImage(const wchar_t* name,
                                               e_ledraImageUseType use = e_ledraImageUseType::SmallList);
[[nodiscard]] UniqueIcon ghGlyphbankPNGIcon(const wchar_t* name,
                                            e_ledraImageUseType use = e_ledraImageUseType::SmallList);

// An icon or a bitmap, by its kind.
[[nodiscard]] HANDLE ghGlyphbankIcon(int id, int kind, UINT flags, int width, int height);
[[nodiscard]] UniqueIcon ghGlyphbankIcon(int id);

// The library keeps these ids as PNG images, and all others as icon resources.
[[nodiscard]] constexpr bool gbIsPngIconId(int id)
{
    return id >= 400 && id <= 950;
}

[[nodiscard]] SIZE goSmallImageSize();

// The icons of one dialog, each loaded once.
class IconsManager : public RefObj
{
public:
    [[nodiscard]] HICON mhGet(int key, const wchar_t* name);

private:
    std::map<int, UniqueIcon> moIcons;
};
