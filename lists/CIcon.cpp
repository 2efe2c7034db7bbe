#include "lists/CIcon.h"

#include "framework/ScopeExit.h"

#include <gdiplus.h>

#include <vector>

namespace
{
bool gbHasAlphaChannel(HIMAGELIST images, int index)
{
    IMAGEINFO image{};
    BITMAP bitmap{};
    return ImageList_GetImageInfo(images, index, &image) &&
           GetObjectW(image.hbmImage, sizeof bitmap, &bitmap) && bitmap.bmBitsPixel == 32;
}

std::vector<RGBQUAD> goReadPixels(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);

    const HDC screen = GetDC(nullptr);
    const ScopeExit release([&] { ReleaseDC(nullptr, screen); });
    gvCheckWin32(GetDIBits(screen, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS) == height);
    return pixels;
}

// An image without alpha values is opaque wherever its mask is black.
std::vector<RGBQUAD> goReadImage(HIMAGELIST images, int index, int width, int height)
{
    ICONINFO parts{};
    gvCheckWin32(GetIconInfo(UniqueIcon(ImageList_GetIcon(images, index, ILD_NORMAL)).get(), &parts));
    const UniqueBitmap colours(parts.hbmColor);
    const UniqueBitmap maskBitmap(parts.hbmMask);

    auto pixels = goReadPixels(colours.get(), width, height);
    const auto mask = goReadPixels(maskBitmap.get(), width, height);
    for (size_t at = 0; at < pixels.size(); ++at)
    {
        if (pixels[at].rgbReserved == 0 && mask[at].rgbBlue == 0)
            pixels[at].rgbReserved = 255;
    }
    return pixels;
}
} // namespace

CIcon::CIcon(HIMAGELIST images, int base, int overlay)
{
    if (base < 0 || overlay < 0)
        return;
    if (gbHasAlphaChannel(images, base))
        glGuard([&] { mhIcon = mpMergeWithGdiPlus(images, base, overlay); });
    if (mhIcon)
        return;

    if (const HIMAGELIST merged = ImageList_Merge(images, base, images, overlay, 0, 0))
    {
        mhIcon.reset(ImageList_GetIcon(merged, 0, ILD_NORMAL));
        ImageList_Destroy(merged);
    }
}

// The image list's own merge would lose the alpha channel.
UniqueIcon CIcon::mpMergeWithGdiPlus(HIMAGELIST images, int base, int overlay)
{
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput startup;
    if (Gdiplus::GdiplusStartup(&token, &startup, nullptr) != Gdiplus::Ok)
        return nullptr;
    const ScopeExit shutDown([&] { Gdiplus::GdiplusShutdown(token); });

    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    auto basePixels = goReadImage(images, base, width, height);
    auto overlayPixels = goReadImage(images, overlay, width, height);

    const int stride = width * static_cast<int>(sizeof(RGBQUAD));
    Gdiplus::Bitmap picture(width, height, stride, PixelFormat32bppARGB, &basePixels.front().rgbBlue);
    Gdiplus::Bitmap mark(width, height, stride, PixelFormat32bppARGB, &overlayPixels.front().rgbBlue);
    HICON icon = nullptr;
    if (Gdiplus::Graphics(&picture).DrawImage(&mark, 0, 0, width, height) == Gdiplus::Ok)
        picture.GetHICON(&icon);
    return UniqueIcon(icon);
}
