// The second page of a print task: the paper, scale and orientation, and which of them the user may change.
#pragma once

#include "setup/TaskField.h"
#include "setup/TaskPage.h"

class CPaperSizeDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{14, L"Paper Size, Scale and Orientation"};

    CPaperSizeDlg();

private:
    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    [[nodiscard]] std::vector<TaskField> moFields();
    void mvEnableScale() const;

    bool mbUseDrawingSettings = true;
    int miPaper = 10; // A4
    bool mbMayChangeSize = true;
    int miOrientation = 1; // landscape
    bool mbMayChangeOrientation = true;
    bool mbMayChangeScale = true;
    int miScaleChoice = 0; // to fit
    int miScale = 100;
    bool mbEnableScaleOnPaint = false;
};
