/*
 * Keeps the example line in step with a path pattern while it is edited. A reported change leads
 * through mvShowExample to mvRefresh, which rewrites the example and contracts the vault's root in
 * the text. One of the two mvAttach calls must come first, since it creates the blob that the
 * other methods use.
 */
#include "setup/PathEdit.h"

#include "framework/Variant.h"
#include "vault/ErrorText.h"

void PathEdit::mvAttach(Window dialog, KovVaultEx* vault, const VariableNames& variables, Example example)
{
    mvCreateBlob(dialog, vault, std::move(example));
    gvAddPlaceholderPatterns(*mpBlob);
    gvAddVariablePatterns(*mpBlob, variables);
    mbHasInsertMenu = true;
}

void PathEdit::mvAttach(Window dialog, KovVaultEx* vault)
{
    mvCreateBlob(dialog, vault, [this](Blob& edit) { return goGetVaultPathExample(edit, mpVault); });
    mpBlob->mvAddPattern(goVaultPathTag, false, goLocalText(Placeholders::VaultPath.moMenuText).c_str(),
                         nullptr, nullptr);
}

void PathEdit::mvSetText(const std::wstring& text)
{
    mbSettingText = true;
    mpBlob->mvSetText(text.c_str());
    mbSettingText = false;
    mvShowExample();
}

void PathEdit::mvShowMenu() const
{
    // The menu has a single entry with index 0, so any other result inserts nothing.
    const std::wstring vaultRoot[] = {goLocalText(Placeholders::VaultPath.moMenuText)};
    if (mbHasInsertMenu)
        mpBlob->mbShowMenu(moControls.miMenuButton);
    else if (moDialog.moItem(moControls.miMenuButton).miChooseFromMenu(vaultRoot) == 0)
        RichEdit(moDialog.moItem(moControls.miEdit)).mvInsert(goVaultPathTag);
}

void PathEdit::mvRefresh()
{
    moDialog.moItem(moControls.miExample).mvSetText(moExample(*mpBlob));
    // This may set the text, and a report of that starts another refresh, which finds the text
    // already contracted and leaves it alone.
    gvContractVaultPath(*mpBlob, mpVault, moContractedRoot);
}

void PathEdit::mvOnPatternChanged(Blob&) noexcept
{
    if (!mbSettingText)
        mvShowExample();
}

void PathEdit::mvShowExample() noexcept
{
    // The second guard is needed because this method is noexcept: an exception from showing the
    // message would end the program.
    if (const HRESULT result = glGuard([&] { mvRefresh(); }); FAILED(result))
        glGuard([&] { moDialog.miMessageBox(goText(gvGetErrorText(result))); });
}

void PathEdit::mvCreateBlob(Window dialog, KovVaultEx* vault, Example example)
{
    moDialog = dialog;
    mpVault = vault;
    // Stored before the callback is registered, as a report would already call it.
    moExample = std::move(example);
    mpBlob.reset(gpCreateBlob());
    mpBlob->mvDDX_Control(dialog, moControls.miEdit);
    mpBlob->mvRegisterCallback(this);
}
