// An open document. Its file is a few lines of text, each of which may repeat:
//     configuration = Long             sheet = Sheet1; 8; 0.42; 0.297      active = Long
//     flat pattern = Lid               virtual component = Spacer          reference = Parts\Bolt.qvnprt
//     3D view = Section                view item = Bolt; Bolt-old
// and, for a document that gives trouble:
//     open error = 8                   save error = 4096; 512              print error = Out of paper
#pragma once

#include "standins/cad/DocumentParts.h"

namespace cad
{
class Document final : public EventSource<IModelDocument>
{
public:
    Document(Session& session, std::wstring path, long type, KeyedText text);

    [[nodiscard]] std::wstring moGetTitle() const;
    [[nodiscard]] std::vector<std::wstring> moVirtualComponentPaths() const;

    STDMETHODIMP GetDocumentType(long* type) noexcept override { return glGive(type, miType); }
    STDMETHODIMP NextOpenModel(IModelDocument** next) noexcept override;
    STDMETHODIMP GetType(long* type) noexcept override { return glGive(type, miType); }
    STDMETHODIMP GetPathName(BSTR* path) noexcept override;
    STDMETHODIMP GetTitle(BSTR* title) noexcept override { return glGive(title, moGetTitle()); }
    STDMETHODIMP get_Extension(IModelDocumentExtension** extension) noexcept override;
    STDMETHODIMP get_PageSetup(IPageSetup** setup) noexcept override { return glGive(setup, mpPageSetup); }
    STDMETHODIMP get_Printer(BSTR* name) noexcept override { return glGive(name, moPrinter); }
    STDMETHODIMP put_Printer(BSTR name) noexcept override;
    STDMETHODIMP get_ConfigurationManager(IConfigurationManager** manager) noexcept override;
    STDMETHODIMP GetConfigurationNames(VARIANT* names) noexcept override;
    STDMETHODIMP ShowConfiguration(BSTR name, VARIANT_BOOL* shown) noexcept override;
    STDMETHODIMP get_FeatureManager(IFeatureManager** manager) noexcept override;
    STDMETHODIMP ExportToDWG2(BSTR path, BSTR modelPath, long action, VARIANT_BOOL singleFile,
                              VARIANT alignment, VARIANT_BOOL, VARIANT_BOOL, long options, VARIANT,
                              VARIANT_BOOL* exported) noexcept override;
    STDMETHODIMP GetComponents(VARIANT_BOOL topLevelOnly, VARIANT* components) noexcept override;
    STDMETHODIMP GetSheetNames(VARIANT* names) noexcept override;
    STDMETHODIMP GetSheet(BSTR name, ISheet** sheet) noexcept override;
    STDMETHODIMP GetCurrentSheet(ISheet** sheet) noexcept override;
    STDMETHODIMP ActivateSheet(BSTR name, VARIANT_BOOL* activated) noexcept override;

    const std::wstring moPath;
    const long miType;

private:
    friend class DocumentExtension;
    using Details = std::map<std::wstring, std::wstring>;

    // Raises unless the document is open and of one of the types.
    void mvRequire(std::initializer_list<long> types = {qvDocPart, qvDocAssembly, qvDocDrawing}) const;

    [[nodiscard]] std::vector<std::wstring> moItemNames() const; // configurations or sheets
    bool mbActivate(const std::wstring& name);
    [[nodiscard]] ComPtr<ISheet> moFindSheet(const std::wstring& name) const;
    [[nodiscard]] static std::wstring mzSpoolFolder(const std::wstring& printer);

    void mvAnnounceSave(const std::wstring& path) const;

    // An output says what it was made of, and with which settings.
    [[nodiscard]] bool mbWriteOutput(const std::wstring& path, const Details& details) const;

    Session& moSession;
    KeyedText moText;
    std::wstring moActiveItem;
    std::vector<std::wstring> moSelection;
    std::wstring moPrinter;
    bool mbUsesOwnPageSetup = false;
    ComPtr<PageSetup> mpPageSetup = goCreate<PageSetup>();
    ComPtr<ModelView> mpView = goCreate<ModelView>();
};

[[nodiscard]] ComPtr<IModelDocumentExtension> goMakeExtension(Document& document);
} // namespace cad
