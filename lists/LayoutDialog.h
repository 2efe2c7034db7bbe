// The base of the add-in's dialogs: translated and laid out by the string library, with help and error texts.
#pragma once

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "res/Resource.h"
#include "sdk/Phrasebook.h"
#include "util/LocalText.h"

#include <memory>
#include <vector>

// The maker's libraries delete their own objects.
struct MakerDeleter
{
    void operator()(auto* object) const { object->mvDelete(); }
};

// Gives a panel on a tab control the tab's themed background.
void gvUseTabBackground(HWND panel);

// Where a window anchored to those sides (StrWnd's Left, Top, Right and Bottom) lies once the client area
// of its parent has grown by that much. It keeps its distance to the sides that it is anchored to.
[[nodiscard]] RECT goFollowAnchors(RECT bounds, int anchors, SIZE growth);

class LayoutDialog : public Dialog
{
public:
    ~LayoutDialog() override { mvDestroy(); }

protected:
    // The layout's name is also the help topic. It may be null.
    LayoutDialog(int templateId, const wchar_t* layoutName);

    // An override calls this first.
    void OnInitDialog() override;
    void mvShowFailure(HRESULT code) override;

    // Only while there is a window.
    [[nodiscard]] StrWnd& moLayout() const { return *mpLayout; }
    void mvAnchor(std::initializer_list<int> ids, int anchors) const;
    // A window that is no item of the dialog, such as one on a tab control, follows its own parent, once the
    // items have moved.
    void mvAnchor(Window window, int anchors);
    void mvDefineGroup(int group, std::initializer_list<int> ids) const;

    void mvShowHelp(const wchar_t* topic) const { gvShowHelpTopic(mhWindow, goTextFile, topic); }

    // Lays the shown group boxes one below the other from the top of the first, each fitted to the controls
    // that it shows, and answers where the last one ends. What lies in a box moves with it; hidden boxes take
    // no space. For a prompt, which hides what the user may not change.
    [[nodiscard]] int miStackBoxes(std::initializer_list<int> boxes) const;
    void mvFitHeightToBoxes(std::initializer_list<int> boxes) const;

private:
    // As things were when the window was anchored.
    struct Anchored
    {
        Window moWindow;
        int miAnchors;
        RECT moBounds;
        RECT moParentClient;
    };

    void mvAfterOthersWhileLaidOut(UINT id, std::function<void(const Message&)> work);
    void OnSize() const;

    const wchar_t* mpLayoutName;
    std::unique_ptr<StrWnd, MakerDeleter> mpLayout;
    std::vector<Anchored> moAnchored;
    POINT moSmallestSize{}; // a sizable dialog is never smaller than its template
};
