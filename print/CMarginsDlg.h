// The third page of a print task: paper margins, header and footer, each the printer's, the user's or fixed.
#pragma once

#include "setup/TaskField.h"
#include "setup/TaskPage.h"

#include <array>

// The types of margins, header and footer alike.
namespace MarginsType
{
constexpr int Printers = 0; // the printer's margins; no header or footer
constexpr int Ask = 1;      // at launch
constexpr int Fixed = 2;    // the values of this page
} // namespace MarginsType

class CMarginsDlg final : public TaskPage
{
public:
    static constexpr TextId moTitle{15, L"Margins"};

    CMarginsDlg();

private:
    void OnInitDialog() override;
    void mvExchangeData(const DataExchange& exchange) override;
    void mvLoad(IUnknown* task) override;
    void mvSave(IUnknown* task) override;
    [[nodiscard]] std::vector<TaskField> moFields();
    void mvEnableControls() const;

    std::array<int, 3> moTypes{};           // margins, header, footer
    std::array<float, 4> moMargins{};       // top, bottom, left, right
    std::array<std::wstring, 6> moSections; // header left, center, right, then the footer's
};
