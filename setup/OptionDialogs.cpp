/*
 * Ties the controls of each format's option dialog to the task variables that store them. A
 * binding names the variable, the control and the value that a new task starts with; lists also
 * pair each shown text with the number that is stored. Because tasks keep those numbers, a changed
 * number gives existing tasks another meaning, while a changed text does not. Where one control
 * makes sense only with another, the dialog also enables and disables it as the user clicks.
 */
#include "setup/OptionDialogs.h"

#include "util/Text.h"

using namespace TaskVariable;

namespace
{
// The values count down from the first name's.
std::vector<std::pair<std::wstring, int>> goVersionsFrom(int newest, std::wstring_view names)
{
    // For ACIS, 18.0 gets 18, 10.0 gets 10, and 8.0 gets 9, as it is the next name and not because
    // of its own number; the last, 1.6, gets 0. A name added or removed in the middle would
    // renumber those after it. A newer version goes in front, with newest raised by one.
    std::vector<std::pair<std::wstring, int>> versions;
    for (std::wstring& name : goSplit(names, L' '))
        versions.emplace_back(std::move(name), newest--);
    return versions;
}
} // namespace

// 0 stands for solids, 1 for curves, and 2 for curves with sketches.
void GeometryOptions::mvBindGeometry(const wchar_t* name, int solidsButton, int curvesButton)
{
    // The stored number is split into a radio choice and a check, both are exchanged with the
    // controls, and the results are joined again. A stored 2 becomes curves 1 with sketches true,
    // and gives 2 again if nothing is changed.
    moBindInteger(name, 0, [=](const DataExchange& controls, int& geometry) {
        int curves = geometry != 0;
        bool sketches = geometry == 2;
        controls.mvRadio({{solidsButton, 0}, {curvesButton, 1}}, curves);
        controls.mvCheck(IDC_SKETCH_ENTITIES, sketches);
        // The sketches check can stay set after a switch to solids, so it counts only together
        // with curves: solids with the check set gives 0, not 2.
        geometry = curves && sketches ? 2 : curves;
    });
    mvEnableWhileChecked(curvesButton, {IDC_SKETCH_ENTITIES});
}

void CConvOpACISDlg::mvBindOptions()
{
    mvBindGeometry(AcisGeometry, IDC_ACIS_SOLIDS, IDC_ACIS_CURVES);
    moBindCombo(
        AcisVersion, IDC_VERSION, 18,
        goVersionsFrom(
            18, L"18.0 17.0 16.0 15.0 14.0 13.0 12.0 11.0 10.0 8.0 7.0 6.0 5.0 4.0 3.0 2.1 2.0 1.7 1.6"));
    moBindUnit(AcisOutputAsUnit);
}

void CConvOpIGESDlg::mvBindOptions()
{
    moBindCheck(IgesExportSolidSurface, IDC_IGES_SOLIDS, true);
    // The numbers stored here are 0, 3 and 4, so they cannot be derived from an entry's place in
    // the list.
    moBindCombo(IgesRepresentation, IDC_IGES_SURFACE_TYPE, 0,
                {{goLocalText(33, L"Trimmed Surface (type 144)"), 0},
                 {goLocalText(34, L"Manifold Solid (type 186)"), 3},
                 {goLocalText(196, L"Bounded Surface (type 143)"), 4}});
    moBindCheck(IgesExportWireframe, IDC_IGES_WIREFRAME, false);
    moBindCombo(IgesCurveRepresentation, IDC_IGES_CURVE_TYPE, 0,
                {{goLocalText(35, L"B-Splines (Entity type 126)"), 0},
                 {goLocalText(36, L"Parametric Splines (Entity type 112)"), 1}});
    // Each number goes with its name and not with its place: ALIAS is third in this list and
    // stored as 10.
    moBindCombo(IgesSystem, IDC_IGES_SYSTEM, 0,
                {{goLocalText(37, L"STANDARD"), 0},
                 {goLocalText(38, L"NURBS"), 1},
                 {goLocalText(47, L"ALIAS"), 10},
                 {goLocalText(45, L"ALPHACAM"), 8},
                 {goLocalText(39, L"ANSYS"), 2},
                 {goLocalText(40, L"KELDAR"), 3},
                 {goLocalText(41, L"MASCAM"), 4},
                 {goLocalText(46, L"MULTICAM"), 9},
                 {goLocalText(42, L"SURFCAM"), 5},
                 {goLocalText(43, L"SMARTCAM"), 6},
                 {goLocalText(44, L"TEKSOFT"), 7}});
    moBindCheck(IgesExportFreeCurves, IDC_IGES_CURVES, true);
    moBindCheck(IgesExportSketchEntities, IDC_IGES_SKETCHES, false);
    moBindCheck(IgesHighCurveAccuracy, IDC_IGES_ACCURACY, true);
    moBindCheck(IgesComponentsIntoOneFile, IDC_IGES_ONE_FILE, true);
    moBindCheck(IgesFlattenAssemblyHierarchy, IDC_IGES_FLATTEN, true);

    // Each list matters only for its own kind of geometry, and the two kinds can be exported
    // together.
    mvEnableWhileChecked(IDC_IGES_SOLIDS, {IDC_IGES_SURFACE_TYPE});
    mvEnableWhileChecked(IDC_IGES_WIREFRAME, {IDC_IGES_CURVE_TYPE});
}

void CConvOpParasolidDlg::mvBindOptions()
{
    // Seventeen names take the values 17 down to 1, so 19.1 is stored as 17, 16.0 as 13 and 8.0 as
    // 1. The default 17 is the first name and has to rise with it.
    moBindCombo(ParasolidVersion, IDC_VERSION, 17,
                goVersionsFrom(
                    17, L"19.1 18.1 17.1 16.1 16.0 15.1 15.0 14.0 13.0 12.1 12.0 11.1 11.0 10.0 9.1 9.0 8.0"));
    moBindCheck(ParasolidFlattenHierarchy, IDC_PARASOLID_FLATTEN, false);
}

void CConvOpPDFDlg::mvBindOptions()
{
    moBindCheck(PdfInColor, IDC_PDF_COLOR, true);
    moBindCheck(PdfEmbedFonts, IDC_PDF_FONTS, true);
    moBindCheck(PdfHighQuality, IDC_PDF_QUALITY, false);
    moBindCheck(PdfPrintHeaderFooter, IDC_PDF_HEADER, false);
    moBindCheck(PdfUsePrinterLineWeights, IDC_PDF_WEIGHTS, true);
}

void CConvOpSTEPDlg::mvBindOptions()
{
    mvBindGeometry(StepGeometry, IDC_STEP_SOLIDS, IDC_STEP_CURVES);
    // The stored value is the number in the protocol's name, so goVersionsFrom is not used here.
    moBindCombo(StepVersion, IDC_VERSION, 203, {{L"AP203", 203}, {L"AP214", 214}, {L"AP242", 242}});
}

void CConvOpTifPsdDlg::mvBindOptions()
{
    moBindCombo(TifImageType, IDC_TIF_IMAGE, 1,
                {{goLocalText(48, L"Black & white (bilevel)"), 0},
                 {goLocalText(49, L"RGB full color"), 1},
                 {goLocalText(50, L"Gray scale"), 2}});
    moBindCombo(TifCompressionScheme, IDC_TIF_COMPRESSION, 0,
                {{goLocalText(51, L"Uncompressed"), 0},
                 {goLocalText(52, L"Packbits"), 1},
                 {goLocalText(53, L"Group 4 Fax"), 2}});
}

void CConvOpVistrelDlg::mvBindOptions()
{
    moBindCheck(VdrwOkayToMeasure, IDC_VISTREL_MEASURE, false);
    moBindCheck(VdrwAllowExportOfSTL, IDC_VISTREL_STL, false);
    moBindCheck(VdrwSaveShadedData, IDC_VISTREL_SHADED, true);
    moBindCheck(VdrwSaveBOM, IDC_VISTREL_BOM, true);
    moBindCheck(VdrwSaveMotionStudies, IDC_VISTREL_MOTION, true);
    // The false equals 0, the value of IDC_VISTREL_LAST, which is therefore the choice in a new
    // task.
    mvBindRadios(VdrwSaveMotionStudiesToAllConfs, {{IDC_VISTREL_EVERY, 1}, {IDC_VISTREL_LAST, 0}}, false);
    moBindCheck(VdrwRecalcMotionStudies, IDC_VISTREL_RECALCULATE, true);

    mvEnableWhileChecked(IDC_VISTREL_MOTION, {IDC_VISTREL_EVERY, IDC_VISTREL_LAST});
    // Recalculating needs two conditions, the motion check and the last radio button, while
    // mvEnableWhileChecked follows a single button. The click on IDC_VISTREL_EVERY is handled too,
    // because it is what clears IDC_VISTREL_LAST.
    for (const int id : {IDC_VISTREL_MOTION, IDC_VISTREL_EVERY, IDC_VISTREL_LAST})
        mvOnClick(id, [this] {
            mvEnableItems({IDC_VISTREL_RECALCULATE},
                          mbIsChecked(IDC_VISTREL_MOTION) && mbIsChecked(IDC_VISTREL_LAST));
        });
}

void CConvOpVistrelDlg::mvUpdateControls()
{
    mvEnableItems({IDC_VISTREL_RECALCULATE}, mbIsChecked(IDC_VISTREL_LAST));
}

// A reset gives other values than a new task has.
void CConvOpVRMLDlg::mvBindOptions()
{
    constexpr int meters = 2;
    // The binding calls return the binding itself, so moReset can be set on it without touching
    // the value for a new task. For the check below, a new task starts with false and a reset
    // gives true.
    moBindUnit(VrmlOutputAsUnit).moReset = meters;
    moBindCheck(VrmlSaveAssemblyAsOneFile, IDC_VRML_ONE_FILE, false).moReset = true;
}
