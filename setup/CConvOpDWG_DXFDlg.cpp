#include "setup/CConvOpDWG_DXFDlg.h"

#include "util/Text.h"

#include <algorithm>

using namespace TaskVariable;

namespace
{
constexpr int iSheetMetalGroup = 500;
constexpr int iDefaultVersion = 3;
constexpr size_t iLongestText = 255;

// What a flat pattern can be exported with.
struct Entity
{
    const wchar_t* mpOption;
    int miCheck;
    int miBit; // in SheetMetalOptions
    bool mbNeedsGeometry;
};

constexpr Entity oEntities[] = {
    {SheetMetalGeometry, IDC_DXF_GEOMETRY, 0x1, false},
    {SheetMetalHiddenEdges, IDC_DXF_HIDDEN_EDGES, 0x2, true},
    {SheetMetalBendLines, IDC_DXF_BEND_LINES, 0x4, false},
    {SheetMetalSketches, IDC_DXF_SKETCHES, 0x8, false},
    {SheetMetalLibraryFeatures, IDC_DXF_LIBRARY_FEATURES, 0x20, true},
    {SheetMetalFormingTools, IDC_DXF_FORMING_TOOLS, 0x40, true},
    {SheetMetalBoundingBox, IDC_DXF_BOUNDING_BOX, 0x800, false},
};
constexpr int iKeepCoplanarBit = 0x10;

bool gbIsCursorOnIcon(const IconStatic& header, int rightInset)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(header, &cursor);
    RECT icon = header.moGetIconRect();
    icon.right -= rightInset;
    return PtInRect(&icon, cursor);
}
} // namespace

CConvOpDWG_DXFDlg::CConvOpDWG_DXFDlg(IUnknown* task, Window owner)
    : CConvOpDlg(IDD_DXF, L"ConvOpDWG_DXFDlg", task, owner)
{
    mvBeforeOthers(WM_DESTROY, [this](const Message&) { moMapShortcut.reset(); });
    mvOnClick(IDC_DXF_MAP_MENU, [this] { moMapFile.mvShowMenu(); });
    mvOnCommand(IDC_DXF_COLLAPSED, STN_CLICKED, [this] {
        if (gbIsCursorOnIcon(moCollapsedHeader, 8))
            mvShowGroup(true, false);
    });
    mvOnCommand(IDC_DXF_EXPANDED, STN_CLICKED, [this] {
        if (gbIsCursorOnIcon(moExpandedHeader, 0))
            mvShowGroup(false, false);
    });
}

void CConvOpDWG_DXFDlg::OnOK()
{
    if (!mhWindow || mbHasEntity())
        return CConvOpDlg::OnOK();

    mbRefused = true;
    miMessageBox(goLocalText(192, L"Please select at least one entity to proceed with conversion."),
                 MB_ICONEXCLAMATION, goLocalText(goAdministrationCaption));
}

// Alt+V holds for the whole window around the options, wherever the focus is in it.
void CConvOpDWG_DXFDlg::mvOnMapShortcut() const
{
    if (mbIsChecked(IDC_DXF_USE_MAP))
        moMapFile.mvShowMenu();
}

void CConvOpDWG_DXFDlg::OnInitDialog()
{
    moMapFile.mvAttach(*this, mpVault);
    CConvOpDlg::OnInitDialog();

    mvDefineGroup(iSheetMetalGroup, {IDC_DXF_SECTION_BOX, IDC_DXF_EXPANDED, IDC_DXF_ENTITIES_LABEL,
                                     IDC_DXF_BODIES_LABEL, IDC_DXF_SINGLE_FILE, IDC_DXF_SEPARATE_FILES});
    for (const Entity& entity : oEntities)
        mvDefineGroup(iSheetMetalGroup, {entity.miCheck});

    mvUseBoldFont();
    mvCreateHeaders();
    mvShowGroup(false, true);
    moMapShortcut.emplace(GetAncestor(mhWindow, GA_ROOT), L'V', [this] { mvOnMapShortcut(); });
}

void CConvOpDWG_DXFDlg::mvBindOptions() // NOLINT(readability-function-size): a table, one binding per option
{
    moBindCombo(DxfVersion, IDC_VERSION, iDefaultVersion,
                {{L"R12", 0},
                 {L"R13", 1},
                 {L"R14", 2},
                 {L"R2000-2002", 3},
                 {L"R2004-2006", 4},
                 {L"R2007-2009", 5},
                 {L"R2010", 6},
                 {L"R2013", 7},
                 {L"R2018", 8}});
    moBindCombo(DxfFont, IDC_DXF_FONT, 0, {{L"AutoCAD STANDARD only", 0}, {L"TrueType", 1}});
    moBindCombo(DxfLineStyle, IDC_DXF_LINES, 0,
                {{L"AutoCAD Standard Styles", 0}, {L"Qorvane Custom Styles", 1}});
    mvBindRadios(DxfSplinesExport, {{IDC_DXF_SPLINES, 0}, {IDC_DXF_POLYLINES, 1}}, 0);

    moBindCheck(EnableMapFile, IDC_DXF_USE_MAP, 0);
    moMakeBinding(MapFilePath, L"", [this](const DataExchange& controls, Variant& path) {
        if (controls.mbIsReading())
            path = moMapFile.moGetText();
        else
            moMapFile.mvSetText(path.moAsText());
    });
    mvEnableWhileChecked(IDC_DXF_USE_MAP, {IDC_DXF_MAP, IDC_DXF_MAP_MENU});

    moBindCheck(DxfEnableEndpointMerging, IDC_DXF_MERGE, false);
    moBindCheck(DxfHighQuality, IDC_DXF_HIGH_QUALITY, false);
    moMakeBinding(DxfEndPointMerging, L"", [](const DataExchange& controls, Variant& distance) {
        std::wstring text = distance.moAsText();
        controls.mvText(IDC_DXF_MERGE_DISTANCE, text);
        distance = text;
    });
    mvEnableWhileChecked(IDC_DXF_MERGE, {IDC_DXF_MERGE_DISTANCE, IDC_DXF_HIGH_QUALITY});

    for (const Entity& entity : oEntities)
        moBindCheck(entity.mpOption, entity.miCheck, 1);
    mvBindRadios(SheetMetalExportAs, {{IDC_DXF_SINGLE_FILE, 0}, {IDC_DXF_SEPARATE_FILES, 1}}, 0);
    moMakeBinding(SheetMetalMergeCoplanar, 0);
    moMakeBinding(SheetMetalOptions, 0);
    mvEnableWhileChecked(IDC_DXF_GEOMETRY,
                         {IDC_DXF_HIDDEN_EDGES, IDC_DXF_LIBRARY_FEATURES, IDC_DXF_FORMING_TOOLS});
}

// A stored -1 means that nothing was chosen from the list.
void CConvOpDWG_DXFDlg::mvAfterLoad()
{
    for (const auto& [name, fallback] :
         {std::pair<const wchar_t*, int>{DxfVersion, iDefaultVersion}, {DxfFont, 0}, {DxfLineStyle, 0}})
    {
        if (moOption(name).miAsInt() == -1)
            moOption(name) = fallback;
    }
}

void CConvOpDWG_DXFDlg::mvBeforeStore()
{
    DataExchange::mzRefuseIfLonger(IDC_DXF_MAP, moOption(MapFilePath).moAsText(), iLongestText);
    DataExchange::mzRefuseControlCharacters(IDC_DXF_MAP, moOption(MapFilePath).moAsText(), L"map file path");
    DataExchange::mzRefuseIfLonger(IDC_DXF_MERGE_DISTANCE, moOption(DxfEndPointMerging).moAsText(),
                                   iLongestText);
    moOption(SheetMetalOptions) = miPackSheetMetalOptions();
}

void CConvOpDWG_DXFDlg::mvUseBoldFont()
{
    LOGFONTW font{};
    font.lfHeight = CDPIHelper::getInstance().getLogicalFontHeight(8);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    wcscpy_s(font.lfFaceName, LF_FACESIZE, L"Segoe UI");
    mhBoldFont.reset(CreateFontIndirectW(&font));

    for (const int id :
         {IDC_DXF_VERSION_LABEL, IDC_DXF_FONT_LABEL, IDC_DXF_LINES_LABEL, IDC_DXF_MAP_BOX, IDC_DXF_MERGE_BOX,
          IDC_DXF_MERGE, IDC_DXF_HIGH_QUALITY, IDC_DXF_SPLINES_BOX, IDC_DXF_SPLINES, IDC_DXF_POLYLINES})
        moItem(id).mlSend(WM_SETFONT, mhBoldFont.get());
}

void CConvOpDWG_DXFDlg::mvCreateHeaders()
{
    const SIZE size = goSmallImageSize();
    const std::wstring title = goTrim(goLocalText(493, LR"(DWG\DXF conversion of Sheet-Metal Flat-Pattern)"));
    moCollapsedHeader.mvAttach(moItem(IDC_DXF_COLLAPSED));
    moCollapsedHeader.mvSetIcon(title, moIcons.mhGet(308, L"PNG_TREE_COLLAPSED"), size, -1, size.cx + 6,
                                mhBoldFont.get());
    moExpandedHeader.mvAttach(moItem(IDC_DXF_EXPANDED));
    moExpandedHeader.mvSetIcon(title, moIcons.mhGet(304, L"PNG_TREE_EXPANDED"), size, -1, size.cx,
                               mhBoldFont.get());
}

// The first time, the frame around this dialog has yet to size itself.
void CConvOpDWG_DXFDlg::mvShowGroup(bool expanded, bool first)
{
    moLayout().mvShowGroup(iSheetMetalGroup, expanded);
    moCollapsedHeader.mvShow(!expanded);

    const int growth = moItem(expanded ? IDC_DXF_SECTION_BOX : IDC_DXF_COLLAPSED).moGetBounds().bottom -
                       giHeight(moGetBounds());
    mvGrowBy(0, growth);
    if (!first)
        moParent().mvGrowBy(0, growth);
    mvInvalidate();
}

bool CConvOpDWG_DXFDlg::mbHasEntity() const
{
    return std::ranges::any_of(oEntities, [this](const Entity& entity) {
        return mbIsChecked(entity.miCheck) && moItem(entity.miCheck).mbIsEnabled();
    });
}

int CConvOpDWG_DXFDlg::miPackSheetMetalOptions()
{
    int bits = moOption(SheetMetalMergeCoplanar).mbAsBool() ? 0 : iKeepCoplanarBit;
    for (const Entity& entity : oEntities)
    {
        if (moOption(entity.mpOption).mbAsBool() &&
            (!entity.mbNeedsGeometry || moOption(SheetMetalGeometry).mbAsBool()))
            bits |= entity.miBit;
    }
    return bits;
}
