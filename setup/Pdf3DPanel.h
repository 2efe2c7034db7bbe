// The twin panels that choose the theme and the views of a 3D PDF, for assemblies and for parts.
#pragma once

#include "framework/UserHandles.h"
#include "setup/PathEdit.h"
#include "setup/TaskPage.h"

// One dialog serves both twins: each derived class passes its own static Description of control
// ids and variable names, and the shared code works through moTwin. A task's values come in by
// mvLoadTaskValues and go out by mvSaveTaskValues. The chosen views are kept together as bits in
// miViewMask, which the button handlers address by bit.
class Pdf3DPanel : public LayoutDialog
{
public:
    void mvLoadTaskValues(IUnknown* task);
    void mvSaveTaskValues(IUnknown* task) const;

    [[nodiscard]] bool mbHasUserSettings() const { return mbUserMayChange; }
    [[nodiscard]] bool mbNoViewSelected() const;

    // At launch: as tall as what it shows.
    void mvFitToShown() const { mvFitHeightToBoxes({moTwin.miThemeBox, moTwin.miViewsBox}); }

protected:
    struct Description
    {
        int miTemplate;
        const wchar_t *mpThemeVariable, *mpChecksVariable, *mpViewsVariable;
        PathEdit::Controls moTheme;
        int miThemeBox, miThemeLabel, miThemeAllow;
        int miViewsBox, miViewsLabel, miViewsAllow;
        int mi3DViews, miPrimaryViews, miFirstView;
    };

    Pdf3DPanel(const Description& description, KovVaultEx* vault, PageMode mode);

private:
    void OnInitDialog() override;
    void mvOnViewButton(int bit);
    void mvOnPrimaryViews();
    void mvShowChecks(int bits) const;
    void mvHideFixedGroup(int checks) const;
    void mvShowViewImages();

    // A reference, not a copy, so the description must outlive the panel. The static members of
    // the derived classes do; a temporary would not.
    const Description& moTwin;
    ComPtr<KovVaultEx> mpVault;
    PageMode meMode;
    PathEdit moTheme;
    // Owns the bitmaps, so they must last as long as the buttons show them.
    std::map<int, UniqueBitmap> moViewImages; // by button
    int miViewMask = 0;
    bool mbUserMayChange = false;
};

class CAsmTemplateDlg final : public Pdf3DPanel
{
public:
    CAsmTemplateDlg(KovVaultEx* vault, PageMode mode);

private:
    static const Description moDescription;
};

class CPartTemplateDlg final : public Pdf3DPanel
{
public:
    CPartTemplateDlg(KovVaultEx* vault, PageMode mode);

private:
    static const Description moDescription;
};
