/*
 * Runs the panel that sets the theme and the views of a 3D PDF, once for assemblies and once for
 * parts, from a description of control ids and task variables. The views are kept in two values:
 * the check boxes are stored as bits of one number, and miViewMask has a bit for each selected
 * view button. Clicks on those buttons change only the mask and the images, and saving writes both
 * numbers. OnInitDialog has to run before a load, as it attaches the theme edit and defines the
 * groups that loading hides or disables.
 */
#include "setup/Pdf3DPanel.h"

#include "lists/IconLibrary.h"
#include "util/FileExtensions.h"
#include "util/Text.h"

namespace
{
constexpr wchar_t oLayoutName[] = L"AsmPartTemplateDlg";

// The view buttons belong to two groups: iButtonsGroup enables and disables them alone, while
// iViewsGroup hides or moves them together with the rest of their box.
constexpr int iButtonsGroup = 1;
constexpr int iViewsGroup = 2;
constexpr int iThemeGroup = 4;
constexpr int iBoxOverlap = 7;

// The bits of the stored checks.
constexpr int iMayChangeTheme = 1;
constexpr int iPrimaryViews = 2;
constexpr int i3DViews = 4;
constexpr int iMayChangeViews = 8;

// The bits do not follow the order of the buttons, so each entry states its offset and its bit
// separately.
struct ViewButton
{
    int miOffset; // from the first button's id, and from the first tooltip's
    int miBit;
    const wchar_t* mpImage;
    const wchar_t* mpSelectedImage;
};

// The button with offset 3 has the tooltip text 504.
constexpr int iFirstToolTip = 501;
constexpr ViewButton oViewButtons[] = {
    {0, 0x10, L"PNG_VIEW_ORIENT_TOP", L"PNG_VIEW_TOP"},
    {1, 0x4, L"PNG_VIEW_ORIENT_FRONT", L"PNG_VIEW_FRONT"},
    {2, 0x20, L"PNG_VIEW_ORIENT_BOTTOM", L"PNG_VIEW_BOTTOM"},
    {3, 0x80, L"PNG_VIEW_ORIENT_RIGHT", L"PNG_VIEW_RIGHT"},
    {4, 0x100, L"PNG_VIEW_ORIENT_ISOMETRIC", L"PNG_VIEW_ISOMETRIC"},
    {5, 0x200, L"PNG_VIEW_ORIENT_DIMETRIC", L"PNG_VIEW_DIMETRIC"},
    {6, 0x400, L"PNG_VIEW_ORIENT_TRIMETRIC", L"PNG_VIEW_TRIMETRIC"},
    {7, 0x40, L"PNG_VIEW_ORIENT_LEFT", L"PNG_VIEW_LEFT"},
    {8, 0x8, L"PNG_VIEW_ORIENT_BACK", L"PNG_VIEW_BACK"},
};

// The edit shows a theme's folder, and the task stores its file.
std::wstring goThemeFolderOf(const std::wstring& file)
{
    // A path that does not end in the theme file's name is returned whole. The backslash before
    // the name stays, and goThemeFileIn does not add a second one.
    return file.substr(0,
                       file.size() - (file.ends_with(Extension::ThemeFile) ? Extension::ThemeFile.size() : 0));
}

std::wstring goThemeFileIn(const std::wstring& folder)
{
    // An empty folder gives the bare file name, which goThemeFolderOf turns back into an empty
    // edit.
    return folder + (folder.empty() || folder.ends_with(L'\\') ? L"" : L"\\") +
           std::wstring(Extension::ThemeFile);
}
} // namespace

// clang-format off
const Pdf3DPanel::Description CAsmTemplateDlg::moDescription{
    IDD_ASM,
    TaskVariable::Asm3DPDFThemePath, TaskVariable::AsmThemeAndViewsChecks, TaskVariable::AsmPrimaryViews,
    {IDC_ASM_THEME, IDC_ASM_THEME_MENU, IDC_ASM_THEME_EXAMPLE},
    IDC_ASM_THEME_BOX, IDC_ASM_THEME_LABEL, IDC_ASM_THEME_ALLOW,
    IDC_ASM_VIEWS_BOX, IDC_ASM_VIEWS_LABEL, IDC_ASM_VIEWS_ALLOW,
    IDC_ASM_3D_VIEWS, IDC_ASM_PRIMARY_VIEWS, IDC_ASM_FIRST_VIEW};

const Pdf3DPanel::Description CPartTemplateDlg::moDescription{
    IDD_PART,
    TaskVariable::Part3DPDFThemePath, TaskVariable::PartThemeAndViewsChecks, TaskVariable::PartPrimaryViews,
    {IDC_PART_THEME, IDC_PART_THEME_MENU, IDC_PART_THEME_EXAMPLE},
    IDC_PART_THEME_BOX, IDC_PART_THEME_LABEL, IDC_PART_THEME_ALLOW,
    IDC_PART_VIEWS_BOX, IDC_PART_VIEWS_LABEL, IDC_PART_VIEWS_ALLOW,
    IDC_PART_3D_VIEWS, IDC_PART_PRIMARY_VIEWS, IDC_PART_FIRST_VIEW};
// clang-format on

Pdf3DPanel::Pdf3DPanel(const Description& description, KovVaultEx* vault, PageMode mode)
    : LayoutDialog(description.miTemplate, oLayoutName), moTwin(description), mpVault(vault), meMode(mode),
      moTheme(description.moTheme)
{
    mvOnClick(moTwin.moTheme.miMenuButton, [this] { moTheme.mvShowMenu(); });
    mvOnClick(moTwin.miPrimaryViews, [this] { mvOnPrimaryViews(); });
    // The handler keeps a reference to the entry, which is valid because the table exists for the
    // whole run of the program.
    for (const ViewButton& button : oViewButtons)
        mvOnClick(moTwin.miFirstView + button.miOffset, [this, &button] { mvOnViewButton(button.miBit); });
}

void Pdf3DPanel::mvLoadTaskValues(IUnknown* task)
{
    moTheme.mvSetText(goThemeFolderOf(goGetTaskValue(task, moTwin.mpThemeVariable).moAsText()));
    // Without a stored value, the checks set by OnInitDialog remain and no group is hidden.
    if (const auto stored = goFindTaskValue(task, moTwin.mpChecksVariable))
    {
        const int checks = stored->miAsInt();
        mvShowChecks(checks);
        mbUserMayChange = checks & (iMayChangeTheme | iMayChangeViews);
        // mvHideFixedGroup leaves one of the two groups on show, so it is called only when the
        // user may change at least one.
        if (meMode == PageMode::Launch && mbUserMayChange)
            mvHideFixedGroup(checks);
    }
    // The mask has to be loaded after the checks are shown and before mvOnPrimaryViews, which
    // empties it if the primary views are not checked.
    miViewMask = goGetTaskValue(task, moTwin.mpViewsVariable).miAsInt();
    mvOnPrimaryViews();
}

void Pdf3DPanel::mvSaveTaskValues(IUnknown* task) const
{
    // At launch the hidden allow boxes still hold their loaded checks, so their bits are stored
    // again. Both allow boxes and the 3D views give 1 + 8 + 4 = 13.
    const int checks = miBitIfChecked(moTwin.miThemeAllow, iMayChangeTheme) |
                       miBitIfChecked(moTwin.miPrimaryViews, iPrimaryViews) |
                       miBitIfChecked(moTwin.mi3DViews, i3DViews) |
                       miBitIfChecked(moTwin.miViewsAllow, iMayChangeViews);
    gvSetTaskValue(task, moTwin.mpThemeVariable, goThemeFileIn(goTrimRight(moTheme.moGetText())));
    gvSetTaskValue(task, moTwin.mpChecksVariable, checks);
    gvSetTaskValue(task, moTwin.mpViewsVariable, miViewMask);
}

bool Pdf3DPanel::mbNoViewSelected() const
{
    // With the primary views checked, at least one view button must be selected, even if the 3D
    // views are checked as well. Without them, the 3D views alone are enough.
    return mbIsChecked(moTwin.miPrimaryViews) ? miViewMask == 0 : !mbIsChecked(moTwin.mi3DViews);
}

void Pdf3DPanel::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    moTheme.mvAttach(*this, mpVault);

    // The names follow the order of the members in PathEdit::Controls, so a reordering there has
    // to be repeated here.
    const auto& [edit, menuButton, example] = moTwin.moTheme;
    mvDefineGroup(iThemeGroup,
                  {moTwin.miThemeBox, moTwin.miThemeLabel, edit, menuButton, example, moTwin.miThemeAllow});
    mvDefineGroup(iViewsGroup, {moTwin.miViewsBox, moTwin.miViewsLabel, moTwin.mi3DViews, moTwin.miPrimaryViews,
                                moTwin.miViewsAllow});
    for (const ViewButton& button : oViewButtons)
    {
        const int id = moTwin.miFirstView + button.miOffset;
        mvDefineGroup(iButtonsGroup, {id});
        mvDefineGroup(iViewsGroup, {id});
        moLayout().mvSetToolTip(id,
                                goLocalText({iFirstToolTip + button.miOffset, L"View"}, oLayoutName).c_str());
    }

    // The state until a load: both groups may be changed, with 3D views and no primary views.
    mvShowChecks(iMayChangeTheme | i3DViews | iMayChangeViews);
    mvShowItems({moTwin.miThemeAllow, moTwin.miViewsAllow}, meMode == PageMode::SetUp);
    mvShowViewImages();
}

void Pdf3DPanel::mvOnViewButton(int bit)
{
    // Flips the one bit: a mask of 0x14 becomes 0x4 when the button with 0x10 is clicked, and 0x14
    // again at the next click.
    miViewMask ^= bit;
    mvShowViewImages();
}

void Pdf3DPanel::mvOnPrimaryViews()
{
    const bool wanted = mbIsChecked(moTwin.miPrimaryViews);
    // Unchecking forgets the selected buttons, so checking the box again starts with none.
    if (!wanted)
        miViewMask = 0;
    moLayout().mvEnableGroup(iButtonsGroup, wanted);
    mvShowViewImages();
}

void Pdf3DPanel::mvShowChecks(int bits) const
{
    mvSetChecked(moTwin.miThemeAllow, bits & iMayChangeTheme);
    mvSetChecked(moTwin.miPrimaryViews, bits & iPrimaryViews);
    mvSetChecked(moTwin.mi3DViews, bits & i3DViews);
    mvSetChecked(moTwin.miViewsAllow, bits & iMayChangeViews);
}

void Pdf3DPanel::mvHideFixedGroup(int checks) const
{
    // The views are tested first, so the theme group is hidden only while the views stay on show.
    if (!(checks & iMayChangeViews))
        moLayout().mvShowGroup(iViewsGroup, false);
    else if (!(checks & iMayChangeTheme))
    {
        moLayout().mvShowGroup(iThemeGroup, false);
        // Moves the views up by the height of the theme box less the overlap: a box 90 high gives
        // 7 - 90 = -83.
        moLayout().mvMoveGroup(iViewsGroup, 0, iBoxOverlap - giHeight(moItem(moTwin.miThemeBox).moGetBounds()));
    }
}

// A button does not own its bitmap, so the earlier one goes only after it has been replaced.
void Pdf3DPanel::mvShowViewImages()
{
    // Goes through the whole table on each call, so a caller only has to change miViewMask first.
    for (const ViewButton& button : oViewButtons)
    {
        const int id = moTwin.miFirstView + button.miOffset;
        UniqueBitmap image =
            ghGlyphbankPNGImage(miViewMask & button.miBit ? button.mpSelectedImage : button.mpImage);
        moItem(id).mlSend(BM_SETIMAGE, IMAGE_BITMAP, image.get());
        moViewImages[id] = std::move(image);
    }
}

CAsmTemplateDlg::CAsmTemplateDlg(KovVaultEx* vault, PageMode mode) : Pdf3DPanel(moDescription, vault, mode) {}

CPartTemplateDlg::CPartTemplateDlg(KovVaultEx* vault, PageMode mode) : Pdf3DPanel(moDescription, vault, mode) {}
