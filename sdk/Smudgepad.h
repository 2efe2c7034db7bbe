// Smudgepad.dll, the maker's edit-control library. Delay-loaded: a call raises when the library is missing.
//
// Data and floating-point arguments do not survive delay loading, so the library exports plain functions
// and the classes here are thin covers over them.
#pragma once

#include "framework/Platform.h"

// A client that exports the inline members again defines this as __declspec(dllexport).
#ifndef SMUDGEPAD_INLINE
#define SMUDGEPAD_INLINE
#endif

class Blob;
class CDPIHelper;

enum class e_ledraImageUseType : unsigned
{
    SmallList = 3,
    LargeList = 4,
};

class BlobCallback
{
public:
    virtual void mvOnPatternChanged(Blob& edit) noexcept = 0;

protected:
    ~BlobCallback() = default;
};

// A rich edit for a path, with a menu that inserts patterns at the caret.
class Blob
{
public:
    virtual void mvDDX_Control(HWND dialog, int id) = 0;
    virtual void mvRegisterCallback(BlobCallback* callback) = 0;

    // Backslashes separate the levels of the menu path. A pattern without a path is not in the menu.
    virtual void mvAddPattern(const wchar_t* pattern, bool variable, const wchar_t* displayText,
                              const wchar_t* secondText, const wchar_t* menuPath) = 0;

    // True when a pattern was inserted.
    virtual bool mbShowMenu(int buttonId) = 0;

    // Valid until the next call.
    virtual const wchar_t* moGetText() = 0;
    virtual void mvSetText(const wchar_t* text) = 0;

    virtual void mvDelete() = 0;

protected:
    ~Blob() = default;
};

extern "C"
{
    Blob* gpCreateBlob();
    CDPIHelper* gpSmudgeGetDpiHelper();
    void gvSmudgeDeleteDpiHelper();
    int giSmudgeGetImageSize(e_ledraImageUseType use); // at 96 dots per inch
}

// Sizes that follow the display's resolution.
class CDPIHelper
{
public:
    explicit CDPIHelper(int dpi) : miDpi(dpi), miButtonSizeExp(scaleX(24)), miButtonSizeQV(scaleX(20)) {}
    CDPIHelper(const CDPIHelper&) = default;

    // The shared instance; made again when it is needed after its deletion.
    static CDPIHelper& getInstance() { return *gpSmudgeGetDpiHelper(); }
    static void deleteInstance() { gvSmudgeDeleteDpiHelper(); }

    // Written out, as a defaulted assignment would leave nothing to export.
    SMUDGEPAD_INLINE CDPIHelper& operator=(const CDPIHelper& other)
    {
        miDpi = other.miDpi;
        miButtonSizeExp = other.miButtonSizeExp;
        miButtonSizeQV = other.miButtonSizeQV;
        return *this;
    }

    SMUDGEPAD_INLINE int getDPI_OS() const { return miDpi; }
    SMUDGEPAD_INLINE int getSystemDPI() const { return miDpi; }
    SMUDGEPAD_INLINE int getToolbarButtonSizeExp() const { return miButtonSizeExp; }
    SMUDGEPAD_INLINE int getToolbarButtonSizeQV() const { return miButtonSizeQV; }

    int scaleX(int pixels) const { return MulDiv(pixels, miDpi, USER_DEFAULT_SCREEN_DPI); }
    int getLogicalFontHeight(int points) const { return -MulDiv(points, miDpi, 72); }
    int getDesiredBitmapImageSz(e_ledraImageUseType use) const { return scaleX(giSmudgeGetImageSize(use)); }

    SIZE getDesiredBitmapImageSize(e_ledraImageUseType use) const
    {
        return {getDesiredBitmapImageSz(use), getDesiredBitmapImageSz(use)};
    }

private:
    int miDpi;
    int miButtonSizeExp;
    int miButtonSizeQV;
};
