// The STL options, whose custom resolution has two tolerances with up-down controls.
#pragma once

#include "setup/CConvOpDlg.h"

class CConvOpSTLDlg final : public CConvOpDlg
{
public:
    CConvOpSTLDlg(IUnknown* task, Window owner);

private:
    void mvBindOptions() override;
    void mvBeforeStore() override;
    void mvBindTolerance(const wchar_t* name, int id, double initial, const wchar_t* format);

    // The up arrow reports a negative change.
    void mvOnDeviationStep(int change) const;
    void mvOnAngleStep(int change);
    [[nodiscard]] double mfLeadingNumber(int id) const;
};
