// The frame around the option dialog of one output format, with Reset All, OK, Cancel and Help.
#pragma once

#include "setup/UnreadableOptions.h"
#include "util/OutputFormat.h"

class CAdvancedConvOpDlg final : public LayoutDialog
{
public:
    using enum OutputFormat;

    // In the order in which they are stored.
    static constexpr OutputFormat moFormatsWithOptions[] = {
        Pdf, Vistrel, Vrml, Acis, Parasolid, ParasolidBinary, Iges, Step, Stl, Tif, Photoshop, Dwg, Dxf};

    [[nodiscard]] static bool mzHasOptions(OutputFormat format);

    // The format must have options.
    CAdvancedConvOpDlg(IUnknown* task, OutputFormat format, KovVaultEx* vault, Window owner);

    // Without a window: gives the task the format's options that it lacks, and adds those that could not be
    // read, which keep their stored values. Raises a failed read or write.
    void mvStoreOptions(UnreadableOptions& unreadable);

private:
    void OnInitDialog() override;
    void OnOK() override;

    [[nodiscard]] std::unique_ptr<CConvOpDlg> mpCreateOptionDlg(Window owner) const;
    void mvFitToOptions() const;
    void mvOnResetAll() const { mpOptions->mvLoadOptions(true); }
    void mvOnHelp() const;

    ComPtr<IUnknown> mpTask;
    ComPtr<KovVaultEx> mpVault;
    OutputFormat meFormat;
    Window moOwner;
    std::unique_ptr<CConvOpDlg> mpOptions;
};
