// The icon library. Each picture is a shape in a colour, drawn on a grid of 16 by 16 at the size asked for.
#include "sdk/Glyphbank.h"

#include <gdiplus.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
using Gdiplus::ARGB;
using Gdiplus::PointF;
using Outline = std::vector<PointF>;

struct Layer
{
    Outline moOutline;
    ARGB miColour;
};

using Picture = std::vector<Layer>;

constexpr ARGB iWhite = 0xFFFFFFFF, iGrey = 0xFFB8BEC4, iDark = 0xFF606870, iBlue = 0xFF3C82D2,
               iGreen = 0xFF46A050, iYellow = 0xFFF0C040, iOrange = 0xFFE88030, iRed = 0xFFD04040,
               iViolet = 0xFF9060C0;

Outline goBox(float left, float top, float right, float bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

const Outline oPage = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
const Outline oFolder = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
const Outline oOpenFolder = {{1, 13}, {4, 7}, {15, 7}, {13, 13}};
const Outline oDiamond = {{8, 1}, {14, 8}, {8, 14}, {2, 8}};
const Outline oTick = {{1, 8}, {3, 6}, {6, 9}, {13, 2}, {15, 4}, {6, 13}};
const Outline oCorner = goBox(0, 9, 6, 15);
const Outline oCubeFront = goBox(1, 5, 10, 14);
const Outline oCubeTop = {{1, 5}, {5, 1}, {14, 1}, {10, 5}};
const Outline oCubeRight = {{10, 5}, {14, 1}, {14, 10}, {10, 14}};

Picture goPageWith(ARGB mark)
{
    return {{oPage, iWhite}, {goBox(5, 7, 11, 12), mark}};
}

Picture goCube(ARGB front, ARGB top, ARGB right)
{
    return {{oCubeFront, front}, {oCubeTop, top}, {oCubeRight, right}};
}

// Each standard view marks the side that it looks at, more strongly when it is chosen.
void gvAddViews(std::map<std::wstring, Picture>& pictures, const std::wstring& prefix, ARGB mark, ARGB rest)
{
    const auto hiddenSide = [&](const Outline& side) {
        Picture cube = goCube(rest, rest, rest);
        cube.push_back({side, mark});
        return cube;
    };
    pictures[prefix + L"FRONT"] = goCube(mark, rest, rest);
    pictures[prefix + L"TOP"] = goCube(rest, mark, rest);
    pictures[prefix + L"RIGHT"] = goCube(rest, rest, mark);
    pictures[prefix + L"LEFT"] = hiddenSide({{1, 5}, {5, 1}, {5, 10}, {1, 14}});
    pictures[prefix + L"BOTTOM"] = hiddenSide({{1, 14}, {5, 10}, {14, 10}, {10, 14}});
    pictures[prefix + L"BACK"] = hiddenSide(goBox(5, 1, 14, 10));
    pictures[prefix + L"ISOMETRIC"] = goCube(mark, mark, mark);
    pictures[prefix + L"DIMETRIC"] = goCube(mark, rest, mark);
    pictures[prefix + L"TRIMETRIC"] = goCube(mark, mark, rest);
}

// Icons with an id are named by it.
std::map<std::wstring, Picture> goAllPictures()
{
    std::map<std::wstring, Picture> pictures = {
        {L"PNG_UNKNOWN", goPageWith(iGrey)},
        {L"PNG_FILE", {{oPage, iWhite}}},
        {L"PNG_FILE_MODIFIED", goPageWith(iOrange)},
        {L"PNG_FOLDER_VAULT", {{oFolder, iBlue}}},
        {L"PNG_FOLDER_GRAY", {{oFolder, iGrey}}},
        {L"PNG_FOLDER_OFFLINE", {{oFolder, iViolet}}},
        {L"PNG_OPEN_FOLDER_GRAY", {{oFolder, iGrey}, {oOpenFolder, iWhite}}},
        {L"PNG_OPEN_OFFLINE", {{oFolder, iViolet}, {oOpenFolder, iWhite}}},
        {L"PNG_COMPUTER", {{goBox(1, 2, 14, 10), iBlue}, {goBox(5, 12, 10, 14), iGrey}}},
        {L"PNG_WORKFLOW", {{oDiamond, iGreen}}},
        {L"PNG_OVERLAY_SHARED", {{oCorner, iGreen}}},
        {L"PNG_LINK", {{oCorner, iBlue}}},
        {L"PNG_IGNORE_PREV_STATE_PARAM", {{oCorner, iRed}}},
        {L"PNG_OVERLAY_LNK_ARROW", {{oCorner, iWhite}, {{{1, 10}, {5, 10}, {5, 14}}, iDark}}},
        {L"PNG_CONFIG_SELECTED", {{goBox(1, 1, 9, 9), iGrey}, {goBox(6, 6, 14, 14), iYellow}}},
        {L"PNG_SHEET", {{goBox(1, 3, 14, 13), iWhite}, {goBox(8, 10, 14, 13), iBlue}}},
        {L"PNG_PART", goCube(iYellow, iYellow, iOrange)},
        {L"PNG_ASSEMBLY", goCube(iYellow, iGreen, iBlue)},
        {L"PNG_CHECK_MARK", {{oTick, iGreen}}},
        {L"PNG_LATEST_REVISION", {{oTick, iOrange}}},
        {L"PNG_VERSION_NUMBER", {{oDiamond, iBlue}}},
        {L"PNG_DATE_TIME", {{goBox(1, 2, 14, 14), iWhite}, {goBox(1, 2, 14, 6), iRed}}},
        {L"PNG_ALL_CARD", {{goBox(1, 3, 14, 12), iYellow}, {goBox(3, 6, 9, 8), iWhite}}},
        {L"PNG_TREE_COLLAPSED", {{{{5, 3}, {11, 8}, {5, 13}}, iWhite}}},
        {L"PNG_TREE_EXPANDED", {{{{3, 5}, {13, 5}, {8, 11}}, iDark}}},
        {L"PNG_PRINT",
         {{goBox(4, 1, 12, 6), iWhite}, {goBox(1, 6, 15, 12), iGrey}, {goBox(4, 10, 12, 15), iWhite}}},
        {L"PNG_REF_AS_BUILT", {{oPage, iWhite}, {oCorner, iGreen}}},
        {L"PNG_REF_LATEST", {{oPage, iWhite}, {oCorner, iOrange}}},
        {L"122", {{oFolder, iYellow}}},
        {L"257", {{goBox(1, 6, 14, 12), iGrey}, {goBox(4, 1, 11, 6), iWhite}, {goBox(4, 10, 11, 14), iWhite}}},
        {L"417", goPageWith(iViolet)},
        {L"442", goPageWith(iBlue)},
        {L"822", goPageWith(iRed)},
    };
    gvAddViews(pictures, L"PNG_VIEW_ORIENT_", iGrey, iWhite);
    gvAddViews(pictures, L"PNG_VIEW_", iBlue, iYellow);
    return pictures;
}

void gvDraw(const Picture& picture, Gdiplus::Bitmap& bitmap)
{
    Gdiplus::Graphics graphics(&bitmap);
    const float scale = static_cast<float>(bitmap.GetWidth()) / 16;
    graphics.ScaleTransform(scale, scale);
    const Gdiplus::Pen pen(Gdiplus::Color(iDark), 1);
    for (const auto& [outline, colour] : picture)
    {
        const Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
        graphics.FillPolygon(&brush, outline.data(), static_cast<int>(outline.size()));
        graphics.DrawPolygon(&pen, outline.data(), static_cast<int>(outline.size()));
    }
}

// Null for a name that has no picture.
template <class Handle>
Handle ghRender(const std::wstring& name, unsigned use = 3)
{
    static const auto pictures = goAllPictures();
    const auto picture = pictures.find(name);
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput startup;
    if (picture == pictures.end() || Gdiplus::GdiplusStartup(&token, &startup, nullptr) != Gdiplus::Ok)
        return nullptr;

    Handle handle = nullptr;
    {
        const int size = GetSystemMetrics(use == 4 ? SM_CXICON : SM_CXSMICON);
        Gdiplus::Bitmap bitmap(size, size, PixelFormat32bppARGB);
        gvDraw(picture->second, bitmap);
        if constexpr (std::is_same_v<Handle, HICON>)
            bitmap.GetHICON(&handle);
        else
            bitmap.GetHBITMAP(Gdiplus::Color(iWhite), &handle);
    }
    Gdiplus::GdiplusShutdown(token);
    return handle;
}
} // namespace

HBITMAP ghLoadWFPNGImageAsPerDPI(const wchar_t* name, unsigned use)
{
    return ghRender<HBITMAP>(name, use);
}

HICON ghLoadWFPngImageIconAsPerDPI(const wchar_t* name, unsigned use)
{
    return ghRender<HICON>(name, use);
}

HANDLE ghLoadWfIconImpl(int id, int kind, UINT, int, int)
{
    return (id < 400 || id > 950) && kind == IMAGE_ICON ? ghRender<HICON>(std::to_wstring(id)) : nullptr;
}

HICON ghLoadWfPNGImageIconImpl(int id, UINT, int, int)
{
    return id >= 400 ? ghRender<HICON>(std::to_wstring(id)) : nullptr;
}

HBITMAP ghLoadWfPNGImageImpl(int id, UINT, int, int)
{
    return id >= 400 ? ghRender<HBITMAP>(std::to_wstring(id)) : nullptr;
}
