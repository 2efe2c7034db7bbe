// Turns a task's script into the macro for one file after another, and keeps the task's error log.
#pragma once

#include "cad/MacroTemplate.h"
#include "vault/KovManager.h"

// What moBuildMacro raises, with the placeholder named in its description, for a value that no statement of
// the macro can hold, or that its own statement cannot. It fails that one file.
constexpr HRESULT E_MACRO_VALUE_TOO_LONG = HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);

// What moGetErrorLogPath raises, with the folder and the reason in its description, for an ErrorLogPath that
// names a folder that Windows cannot make.
constexpr HRESULT E_ERROR_LOG_FOLDER = HRESULT_FROM_WIN32(ERROR_INVALID_NAME);

// Failures of the host are raised.
class MacroContext final : public VaultErrorLog, public VaultTrace
{
public:
    // Forgets the earlier task, also when it fails.
    void mlInitTask(KovVaultEx* vault, IKovTaskInstance* instance, std::wstring_view script);
    void mlSetFile(const KovManager::File& file, const std::wstring& configuration, int folderId, int version);

    // The build text is the CAD application's, and tells its year.
    [[nodiscard]] std::wstring moBuildMacro(std::wstring buildText);

    // The file to which the built-in macros log too, that of the current file once there is one. Empty when
    // the task has no log, and before the first file when the log is named after the file.
    [[nodiscard]] std::wstring moGetErrorLogPath() const;
    void mvAppendToErrorLog(std::wstring text) const;
    void mvLogVaultError(HRESULT code, const std::wstring& text) override;
    void mvTraceVault(const std::wstring& line) noexcept override;

private:
    using TagValues = std::map<MacroTag, std::wstring>;

    [[nodiscard]] Variant moReadCardVariable(const std::wstring& name) const;
    [[nodiscard]] Variant moReadTaskVariable(const std::wstring& name) const;
    [[nodiscard]] std::wstring moBuildVariableBlock();
    [[nodiscard]] std::optional<std::wstring> moTagValue(MacroTag tag) const;

    ComPtr<IKovTaskInstance> mpInstance;
    ComPtr<KovVaultEx> mpVault;
    MacroTemplate moScript;
    TagValues moTaskValues;
    TagValues moFileValues; // empty until the first file
    int miFolderID = 0;
    int miVersion = 0;

    // Each costs calls to the vault for every file, so it is read only when an output path needs it.
    bool mbNeedsRevisionOrState = false;
    bool mbNeedsLatestRevision = false;
};
