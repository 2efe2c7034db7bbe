// The edit-control library's shared knowledge of the display.
#include "sdk/Smudgepad.h"

#include <optional>

namespace
{
std::optional<CDPIHelper> oShared;
} // namespace

CDPIHelper* gpSmudgeGetDpiHelper()
{
    // Made at the first call and shared from then on. The pointer is good until
    // gvSmudgeDeleteDpiHelper, after which the next call reads the display's resolution anew.
    if (!oShared)
    {
        const HDC screen = GetDC(nullptr);
        oShared.emplace(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return &*oShared;
}

void gvSmudgeDeleteDpiHelper()
{
    oShared.reset();
}

int giSmudgeGetImageSize(e_ledraImageUseType use)
{
    return use == e_ledraImageUseType::LargeList ? 32 : 16;
}
