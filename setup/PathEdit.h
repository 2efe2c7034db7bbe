// An edit for a path pattern, together with its ">" button and the example line under it.
#pragma once

#include "framework/ComPtr.h"
#include "lists/LayoutDialog.h"
#include "setup/PathPatterns.h"

class PathEdit final : BlobCallback
{
public:
    struct Controls
    {
        int miEdit;
        int miMenuButton;
        int miExample;
    };

    using Example = std::function<std::wstring(Blob&)>;

    explicit PathEdit(Controls controls) : moControls(controls) {}

    // For the path of an output, which may use every placeholder and card variable.
    void mvAttach(Window dialog, KovVaultEx* vault, const VariableNames& variables, Example example);

    // For the path of a file that the conversion reads, which may only begin at the vault's root.
    void mvAttach(Window dialog, KovVaultEx* vault);

    [[nodiscard]] std::wstring moGetText() const { return mpBlob->moGetText(); }

    // Shows the example at once, as the edit need not report a text that the program sets.
    void mvSetText(const std::wstring& text);

    void mvShowMenu() const;

    // Raises what fails; a change of the text shows it to the user instead.
    void mvRefresh();

private:
    void mvOnPatternChanged(Blob&) noexcept override;
    void mvShowExample() noexcept;
    void mvCreateBlob(Window dialog, KovVaultEx* vault, Example example);

    Controls moControls;
    Window moDialog;
    ComPtr<KovVaultEx> mpVault;
    Example moExample;
    bool mbHasInsertMenu = false;
    bool mbSettingText = false;    // the edit's report, if any, would only repeat the refresh
    std::wstring moContractedRoot; // as typed, while the text is the placeholder that it became
    std::unique_ptr<Blob, MakerDeleter> mpBlob;
};
