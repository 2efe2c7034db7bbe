// Phrasebook.dll, the maker's string library. Delay-loaded: a call raises when the library is missing.
#pragma once

#include "framework/Platform.h"

// The layout of one dialog: its translated texts, anchored controls, groups of controls and tooltips.
class StrWnd
{
public:
    enum Anchor : int
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
        AllSides = 15,
        Group = 16,        // the number is a group's, and each of its controls is anchored
        Proportional = 32, // in place of Left and Right: the controls so anchored share what the width gains
    };

    // Translates the dialog's texts from the table of that name in the default file. The name may be null.
    virtual bool mbInitStrWnd(HWND dialog, const wchar_t* name) = 0;
    virtual bool mbIsStrWndInitialized() const = 0;
    virtual void mvDeInitialize() = 0;

    // A control keeps its present distance to the sides that it is anchored to. The id may name a group.
    virtual void mvFixCtrl(int id, int anchors) = 0;
    virtual void mvUpdateFixedCtrls() = 0;
    virtual void mvFlushWindowSize(bool repaint) = 0;

    virtual void mvAddToGroup(int group, HWND control) = 0;
    virtual void mvShowGroup(int group, bool show) = 0;
    virtual void mvEnableGroup(int group, bool enable) = 0;
    virtual void mvMoveGroup(int group, int dx, int dy) = 0;

    virtual bool mbEnableCtrl(int id, bool enable) = 0;
    virtual void mvSetToolTip(int id, const wchar_t* text) = 0;

    virtual void mvDelete() = 0;

protected:
    ~StrWnd() = default;
};

extern "C"
{
    StrWnd* gpCreateStrWnd();
    void gvShowHelpTopic(HWND owner, const wchar_t* file, const wchar_t* topic);

    // The text of an id in the user's language, or the English one. A translation lives as long as the
    // process. A null file means the default file.
    const wchar_t* TSS_internal(int id, const wchar_t* english, const wchar_t* table, const wchar_t* file);

    void gvPushDefaultFile(const wchar_t* file);
    void gvPopDefaultFile();
}
