// The base of the add-in's dialogs: translated and laid out by the string library, with help and error texts.
#pragma once

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "res/Resource.h"
#include "sdk/Phrasebook.h"
#include "util/LocalText.h"

#include <memory>

// The maker's libraries delete their own objects.
struct MakerDeleter
{
    void operator()(auto* object) const { object->mvDelete(); }
};

// Gives a panel on a tab control the tab's themed background.
void gvUseTabBackground(HWND panel);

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
    void mvDefineGroup(int group, std::initializer_list<int> ids) const;

    void mvShowHelp(const wchar_t* topic) const { gvShowHelpTopic(mhWindow, goTextFile, topic); }

    // Lays the shown group boxes one below the other from the top of the first, each fitted to the controls
    // that it shows, and answers where the last one ends. What lies in a box moves with it; hidden boxes take
    // no space. For a prompt, which hides what the user may not change.
    [[nodiscard]] int miStackBoxes(std::initializer_list<int> boxes) const;
    void mvFitHeightToBoxes(std::initializer_list<int> boxes) const;

private:
    void mvAfterDefault(UINT id, std::function<void(const Message&)> handler);
    void OnSize() const;

    const wchar_t* mpLayoutName;
    std::unique_ptr<StrWnd, MakerDeleter> mpLayout;
    POINT moSmallestSize{}; // a sizable dialog is never smaller than its template
};
