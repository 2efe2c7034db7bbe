#include "print/CPaperSizeDlg.h"

#include "framework/FirstFailure.h"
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
    mvBeforeOthers(WM_PAINT, [this](const Message&) {
        if (std::exchange(mbEnableScaleOnPaint, false))
            mvEnableScale();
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

// Only a value that the task holds counts. Whatever cannot be read leaves the page's own and is noted.
void CPaperSizeDlg::mvLoad(IUnknown* task)
{
    mvRequireWindow();
    FirstFailure failure(S_OK);
    for (const TaskField& field : moFields())
        failure.mvTakeGuarded([&] { field.mvLoad(task); });
    mvWriteControls();
    mbEnableScaleOnPaint = true;
    mvInvalidate();

    // The page shows what it could read, but what it could not is never overwritten by a default.
    glCheck(failure.mlGet());
}

void CPaperSizeDlg::mvSave(IUnknown* task)
{
    gvStoreFields(task, moFields());
}

// A paper that the list does not offer leaves the one shown.
std::vector<TaskField> CPaperSizeDlg::moFields()
{
    const TaskField::Converted paper{[this](const Variant& value) {
                                         const int code = value.miAsInt();
                                         miPaper =
                                             ComboBox(moItem(IDC_PAPER)).miFindData(code) >= 0 ? code : miPaper;
                                     },
                                     [this] { return Variant(miPaper); }};
    const TaskField::Converted scaleToFit{
        [this](const Variant& value) { miScaleChoice = value.mbAsBool() ? ScaleToFit : FixedScale; },
        [this] { return Variant(miScaleChoice == ScaleToFit); }};
    return {{TaskVariable::UseDrawingSettings, &mbUseDrawingSettings},
            {TaskVariable::PaperSize, paper},
            {TaskVariable::MayChangePaperSize, &mbMayChangeSize},
            {TaskVariable::Orientation, &miOrientation},
            {TaskVariable::MayChangeOrientation, &mbMayChangeOrientation},
            {TaskVariable::ScaleToFit, scaleToFit},
            {TaskVariable::Scale, &miScale},
            {TaskVariable::MayChangeScale, &mbMayChangeScale}};
}

void CPaperSizeDlg::mvEnableScale() const
{
    mvEnableItems({IDC_SCALE, IDC_SCALE_SPIN, IDC_SCALE_ALLOW}, mbIsChecked(IDC_SCALE_FIXED));
}
