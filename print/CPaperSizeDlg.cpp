#include "print/CPaperSizeDlg.h"

#include "print/PaperSizes.h"

namespace
{
enum ScaleChoice
{
    ScaleToFit = 0,
    FixedScale = 1,
};

constexpr int iLargestScale = 999;

const std::vector<std::pair<int, int>> oOrientationButtons = {{IDC_PORTRAIT, 0}, {IDC_LANDSCAPE, 1}};
const std::vector<std::pair<int, int>> oScaleButtons = {{IDC_SCALE_FIT, ScaleToFit},
                                                        {IDC_SCALE_FIXED, FixedScale}};

// Only a value that the task holds counts. Whatever cannot be read leaves the page's own and is noted.
template <class Convert>
void gvLoadIfReadable(IUnknown* task, const wchar_t* name, HRESULT& failure, Convert convert)
{
    std::optional<Variant> value;
    const HRESULT result = glGuard([&] {
        if ((value = goFindTaskValue(task, name)))
            convert(*value);
    });
    failure = FAILED(failure) ? failure : result;
}
} // namespace

CPaperSizeDlg::CPaperSizeDlg() : TaskPage(IDD_PAPER_SIZE, L"PaperSizeDlg")
{
    for (const auto& [id, choice] : oScaleButtons)
        mvOnClick(id, [this, choice = choice] {
            miScaleChoice = choice;
            mvEnableScale();
        });
    for (const auto& [id, orientation] : oOrientationButtons)
        mvOnClick(id, [this, orientation = orientation] { miOrientation = orientation; });

    // The host shows its pages in its own time; the scale is set right before the page is first seen.
    mvOnMessage(WM_PAINT, [this](const Message&, const Rest& rest) {
        if (std::exchange(mbEnableScaleOnPaint, false))
            mvEnableScale();
        return rest();
    });
}

void CPaperSizeDlg::OnInitDialog()
{
    TaskPage::OnInitDialog();
    const ComboBox papers = moItem(IDC_PAPER);
    for (const auto& [code, name] : goPaperTable())
    {
        if (gbIsListedPaper(code))
            papers.miAdd(name, static_cast<int>(code));
    }
    papers.mvSelect(papers.miFindData(static_cast<int>(PaperCode::A4)));
    moItem(IDC_SCALE_SPIN).mlSend(UDM_SETRANGE32, 0, iLargestScale);
    moItem(IDC_SCALE_SPIN).mlSend(UDM_SETBUDDY, static_cast<HWND>(moItem(IDC_SCALE)));
    mvWriteControls();
    mvEnableScale();
}

void CPaperSizeDlg::mvExchangeData(const DataExchange& exchange)
{
    exchange.mvCheck(IDC_USE_DRAWING_SETTINGS, mbUseDrawingSettings);
    exchange.mvCombo(IDC_PAPER, miPaper);
    exchange.mvCheck(IDC_PAPER_ALLOW, mbMayChangeSize);
    exchange.mvRadio(oOrientationButtons, miOrientation);
    exchange.mvCheck(IDC_ORIENTATION_ALLOW, mbMayChangeOrientation);
    exchange.mvCheck(IDC_SCALE_ALLOW, mbMayChangeScale);
    exchange.mvRadio(oScaleButtons, miScaleChoice);
    exchange.mvNumber(IDC_SCALE, miScale);
}

void CPaperSizeDlg::mvLoad(IUnknown* task)
{
    mvRequireWindow();
    HRESULT failure = S_OK;
    const auto load = [&](const wchar_t* name, auto convert) {
        gvLoadIfReadable(task, name, failure, convert);
    };
    const auto flag = [](bool& member) {
        return [&member](const Variant& value) { member = value.mbAsBool(); };
    };
    load(TaskVariable::UseDrawingSettings, flag(mbUseDrawingSettings));
    load(TaskVariable::PaperSize, [this](const Variant& value) {
        const int code = value.miAsInt();
        miPaper = ComboBox(moItem(IDC_PAPER)).miFindData(code) >= 0 ? code : miPaper;
    });
    load(TaskVariable::MayChangePaperSize, flag(mbMayChangeSize));
    load(TaskVariable::Orientation, [this](const Variant& value) { miOrientation = value.miAsInt(); });
    load(TaskVariable::MayChangeOrientation, flag(mbMayChangeOrientation));
    load(TaskVariable::ScaleToFit,
         [this](const Variant& value) { miScaleChoice = value.mbAsBool() ? ScaleToFit : FixedScale; });
    load(TaskVariable::Scale, [this](const Variant& value) { miScale = value.miAsInt(); });
    load(TaskVariable::MayChangeScale, flag(mbMayChangeScale));
    mvWriteControls();
    mbEnableScaleOnPaint = true;
    mvInvalidate();

    // The page shows what it could read, but what it could not is never overwritten by a default.
    glCheck(failure);
}

void CPaperSizeDlg::mvSave(IUnknown* task)
{
    gvSetTaskValue(task, TaskVariable::UseDrawingSettings, mbUseDrawingSettings);
    gvSetTaskValue(task, TaskVariable::PaperSize, miPaper);
    gvSetTaskValue(task, TaskVariable::MayChangePaperSize, mbMayChangeSize);
    gvSetTaskValue(task, TaskVariable::Orientation, miOrientation);
    gvSetTaskValue(task, TaskVariable::MayChangeOrientation, mbMayChangeOrientation);
    gvSetTaskValue(task, TaskVariable::ScaleToFit, miScaleChoice == ScaleToFit);
    gvSetTaskValue(task, TaskVariable::Scale, miScale);
    gvSetTaskValue(task, TaskVariable::MayChangeScale, mbMayChangeScale);
}

void CPaperSizeDlg::mvEnableScale() const
{
    mvEnableItems({IDC_SCALE, IDC_SCALE_SPIN, IDC_SCALE_ALLOW}, mbIsChecked(IDC_SCALE_FIXED));
}
