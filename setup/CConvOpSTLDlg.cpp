/*
 * Binds the options of an STL export to their controls, refuses tolerances out of range before
 * they are stored, and moves the two tolerances with the arrows. The arrow handlers start from the
 * text in the field, so a number that was typed but not yet read into its option counts.
 */
#include "setup/CConvOpSTLDlg.h"

#include "util/Text.h"

#include <cmath>

using namespace TaskVariable;

namespace
{
constexpr wchar_t oDeviationFormat[] = L"%0.1lf %%";
constexpr wchar_t oAngleFormat[] = L"%.8lf deg";

// The CAD application counts angles in twelfths of a degree, down from 30.5 degrees.
constexpr double fGridStart = 0.5323254218582717;
constexpr double fGridStep = 0.0014544410433286112;
constexpr double fDegreesPerRadian = 57.295779513082195;
} // namespace

CConvOpSTLDlg::CConvOpSTLDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_STL, L"ConvOpSTLDlg", task, owner)
{
    mvOnNotify<NMUPDOWN>(IDC_STL_DEVIATION_SPIN, UDN_DELTAPOS,
                         [this](auto& step) { mvOnDeviationStep(step.iDelta); });
    mvOnNotify<NMUPDOWN>(IDC_STL_ANGLE_SPIN, UDN_DELTAPOS, [this](auto& step) { mvOnAngleStep(step.iDelta); });
}

void CConvOpSTLDlg::mvBindOptions()
{
    mvBindRadios(StlOutputAs, {{IDC_STL_BINARY, 1}, {IDC_STL_ASCII, 0}}, true);
    moBindUnit(StlOutputAsUnit);
    mvBindRadios(StlQuality, {{IDC_STL_COARSE, 1}, {IDC_STL_FINE, 2}, {IDC_STL_CUSTOM, 3}}, 1);
    mvBindTolerance(StlCustomDeviation, IDC_STL_DEVIATION, 100.0, oDeviationFormat);
    mvBindTolerance(StlCustomAngle, IDC_STL_ANGLE, 5.0, oAngleFormat);
    moBindCheck(StlDontTranslatePositive, IDC_STL_KEEP_ORIGIN, false);
    moBindCheck(StlComponentsIntoOneFile, IDC_STL_ONE_FILE, false);
    moBindCheck(StlCheckForInterferences, IDC_STL_INTERFERENCES, false);

    mvEnableWhileChecked(IDC_STL_CUSTOM,
                         {IDC_STL_DEVIATION, IDC_STL_DEVIATION_SPIN, IDC_STL_ANGLE, IDC_STL_ANGLE_SPIN});
    mvEnableWhileChecked(IDC_STL_ONE_FILE, {IDC_STL_INTERFERENCES});
}

// The CAD application's tessellation number grows with the deviation, and must not turn negative.
void CConvOpSTLDlg::mvBeforeStore()
{
    const double deviation = moOption(StlCustomDeviation).mfAsDouble();
    // Written as a negation so that a NaN is refused too. The check applies even while another
    // quality than custom is chosen.
    if (!(deviation >= 0.0 && deviation <= 100.0))
        throw DataExchange::Refusal{
            IDC_STL_DEVIATION,
            L"Please enter deviation tolerance value greater than or equal to 0 and less than or equal to 100"};

    const double angle = moOption(StlCustomAngle).mfAsDouble();
    // The limits are a little wider than the 0.5 and 30 at which the arrows stop.
    if (angle >= 0.49999943 && angle <= 30.0000057)
        return;
    throw DataExchange::Refusal{
        IDC_STL_ANGLE,
        goLocalText(
            197,
            L"Please enter angle tolerance value greater than or equal to 0.49999943 and less than or equal to 30.0000057")};
}

// A reset leaves a tolerance alone.
void CConvOpSTLDlg::mvBindTolerance(const wchar_t* name, int id, double initial, const wchar_t* format)
{
    const auto exchange = [=](const DataExchange& controls, Variant& value) {
        // Using dblVal directly needs a VT_R8 value: the initial value is a double, and a load
        // converts to its type.
        controls.mvNumber(id, value.dblVal, format);
    };
    moMakeBinding(name, initial, exchange).moReset.reset();
}

void CConvOpSTLDlg::mvOnDeviationStep(int change) const
{
    // One press of the up arrow, a change of -1, turns 5.0 into 5.1.
    const double percent = std::clamp(mfLeadingNumber(IDC_STL_DEVIATION) - change * 0.1, 0.0, 100.0);
    moItem(IDC_STL_DEVIATION).mvSetText(goFormat(oDeviationFormat, percent));
}

// An angle that is off the grid snaps to it first.
void CConvOpSTLDlg::mvOnAngleStep(int change)
{
    const double radians = mfLeadingNumber(IDC_STL_ANGLE) / fDegreesPerRadian;
    // From 10 degrees, 246 steps down the grid, the up arrow goes to step 245, about 10.0833
    // degrees. From 10.05 the 245.4 steps round to 245, and the arrow then goes on to 244, about
    // 10.1667.
    const double steps = std::trunc((fGridStart - radians) / fGridStep + 0.5) + (change > 0 ? 1 : -1);
    const double degrees = std::clamp((fGridStart - steps * fGridStep) * fDegreesPerRadian, 0.5, 30.0);
    moOption(StlCustomAngle) = degrees;
    moItem(IDC_STL_ANGLE).mvSetText(goFormat(oAngleFormat, degrees));
}

double CConvOpSTLDlg::mfLeadingNumber(int id) const
{
    // wcstod stops at the unit, and gives 0 for a text without a number; an arrow press then
    // clamps the angle to 0.5.
    return wcstod(moItem(id).moGetText().c_str(), nullptr);
}
