#include "setup/CAdvancedConvOpDlg.h"

#include "setup/CConvOpDWG_DXFDlg.h"
#include "setup/CConvOpSTLDlg.h"
#include "setup/OptionDialogs.h"
#include "util/Text.h"

#include <algorithm>

namespace
{
using enum OutputFormat;

constexpr int iSmallestWidth = 480;

template <class Options>
std::unique_ptr<CConvOpDlg> gpCreate(IUnknown* task, Window owner)
{
    return std::make_unique<Options>(task, owner);
}

struct OptionDialog
{
    std::unique_ptr<CConvOpDlg> (*mpCreate)(IUnknown*, Window);
    const wchar_t* mpHelpTopic;
};

// Formats with the same dialog share their options.
OptionDialog goDialogFor(OutputFormat format)
{
    switch (format)
    {
    case Acis:
        return {gpCreate<CConvOpACISDlg>, L"ConvOpACISDlg"};
    case Pdf:
        return {gpCreate<CConvOpPDFDlg>, L"ConvOpPDFDlg"};
    case Photoshop:
    case Tif:
        return {gpCreate<CConvOpTifPsdDlg>, L"ConvOpTifPsdDlg"};
    case Dxf:
    case Dwg:
        return {gpCreate<CConvOpDWG_DXFDlg>, L"ConvOpDWG_DXFDlg"};
    case Vistrel:
        return {gpCreate<CConvOpVistrelDlg>, L"ConvOpVistrelDlg"};
    case Iges:
        return {gpCreate<CConvOpIGESDlg>, L"ConvOpIGESDlg"};
    case Parasolid:
    case ParasolidBinary:
        return {gpCreate<CConvOpParasolidDlg>, L"ConvOpParasolidDlg"};
    case Step:
        return {gpCreate<CConvOpSTEPDlg>, L"ConvOpStepDlg"};
    case Stl:
        return {gpCreate<CConvOpSTLDlg>, L"ConvOpSTLDlg"};
    case Vrml:
        return {gpCreate<CConvOpVRMLDlg>, L"ConvOpVRMLDlg"};
    default:
        gvRaise(E_INVALIDARG);
    }
}
} // namespace

bool CAdvancedConvOpDlg::mzHasOptions(OutputFormat format)
{
    return std::ranges::count(moFormatsWithOptions, format) > 0;
}

CAdvancedConvOpDlg::CAdvancedConvOpDlg(IUnknown* task, OutputFormat format, KovVaultEx* vault, Window owner)
    : LayoutDialog(IDD_ADVANCED_OPTIONS, L"AdvancedConvOpDlg"), mpTask(task), mpVault(vault), meFormat(format),
      moOwner(owner)
{
    mvOnClick(IDC_RESET_ALL, [this] { mvOnResetAll(); });
    mvOnClick(IDC_OPTIONS_HELP, [this] { mvOnHelp(); });
}

// Options that are refused stay as they are stored.
void CAdvancedConvOpDlg::mvStoreOptions(UnreadableOptions& unreadable)
{
    mpOptions = mpCreateOptionDlg(moOwner);
    mpOptions->mvLoadOptions(false);
    glCheck(mpOptions->mlGetResult());
    unreadable.mvAdd(meFormat, mpOptions->moGetUnreadOptions());
    mpOptions->OnOK();
    glCheck(mpOptions->mlGetResult());
}

void CAdvancedConvOpDlg::OnInitDialog()
{
    LayoutDialog::OnInitDialog();
    const std::wstring name = goGetFormatName(meFormat);
    const size_t bracket = name.find(L'(');
    mvSetText(goLocalFormat({22, L"Advanced Scripting Options (%s)"},
                            goTrim(name.substr(0, bracket == name.npos ? 0 : bracket))));
    mvAnchor({IDOK, IDCANCEL, IDC_OPTIONS_HELP}, StrWnd::Right | StrWnd::Bottom);
    mvAnchor({IDC_RESET_ALL}, StrWnd::Left | StrWnd::Bottom);

    mpOptions = mpCreateOptionDlg(*this);
    mpOptions->mvCreate(*this);
    mpOptions->mvMoveTo(0, 0);
    mpOptions->mvPlaceBefore(moItem(IDC_OPTIONS_PLACE));
    mpOptions->mvShow();
    mvFitToOptions();

    UnreadableOptions unreadable;
    unreadable.mvAdd(meFormat, mpOptions->moGetUnreadOptions());
    unreadable.mvTell(*this);
}

void CAdvancedConvOpDlg::OnOK()
{
    mpOptions->OnOK();
    if (!mpOptions->mbValidationFailed() && SUCCEEDED(mpOptions->mlGetResult()))
        mvEnd(IDOK);
}

std::unique_ptr<CConvOpDlg> CAdvancedConvOpDlg::mpCreateOptionDlg(Window owner) const
{
    auto options = goDialogFor(meFormat).mpCreate(mpTask, owner);
    options->mvSetVault(mpVault);
    return options;
}

void CAdvancedConvOpDlg::mvFitToOptions() const
{
    const RECT own = moGetBounds();
    const RECT place = moItem(IDC_OPTIONS_PLACE).moGetBounds();
    const RECT options = mpOptions->moGetBounds();
    mvResize(std::max(giWidth(own) - giWidth(place) + giWidth(options),
                      CDPIHelper::getInstance().scaleX(iSmallestWidth)),
             giHeight(own) - giHeight(place) + giHeight(options));
}

void CAdvancedConvOpDlg::mvOnHelp() const
{
    mvShowHelp(goDialogFor(meFormat).mpHelpTopic);
}
