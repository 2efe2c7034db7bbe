// Saving, publishing and printing.
#include "standins/cad/Document.h"

#include "util/Path.h"
#include "util/SettingsLight.h"

namespace cad
{
namespace
{
// SaveAs reports this through its errors argument when the file was tried but could not be
// written.
constexpr long iWriteFailed = 1;
constexpr long iInvalidExtension = 256;

// The formats for documents of any type, and those that need a solid.
constexpr std::wstring_view oPictureFormats = L" pdf ai psd jpg tif dxf dwg vdrw qvndrw ";
// Searched only when the document is not a drawing, so a drawing is refused stl while a part or an
// assembly may have it.
constexpr std::wstring_view oSolidFormats =
    L" 3dlat sat pgr vprt vasm rmq hsf igs xaml x_t x_b step stl vda wrl qvnprt qvnasm ";

// Looks for the extension as a whole word in the lists. A new format therefore needs a space on
// both sides of it, the last one in a list too.
bool gbCanSave(long type, const std::wstring& path)
{
    // The spaces keep part of a format from matching: " st " is not found, though "stl" and "step"
    // both contain those letters. An empty extension gives two spaces in a row, which neither list
    // contains.
    std::wstring word = L' ' + goExtensionOf(path) + L' ';
    // Changes the buffer in place. The lists are in lower case, so X_T has to become x_t before
    // the search.
    CharLowerW(word.data());
    return oPictureFormats.find(word) != word.npos ||
           (type != qvDocDrawing && oSolidFormats.find(word) != word.npos);
}

// These two come from the user's settings, not from a macro.
void gvAddTessellation(std::map<std::wstring, std::wstring>& details)
{
    // Read anew at each call, so a change to the settings shows in the next stl file without a
    // restart.
    Registry settings(HKEY_CURRENT_USER, LR"(SOFTWARE\Qorvane\Qorvane 2025\Export Settings)");
    details[L"tessellation"] = std::to_wstring(settings.miDwordOr(L"STL Tessellation Number", 0));
    details[L"angle"] = settings.moStringOrEmpty(L"STL Tessellation Angle Tolerance");
}
} // namespace

// Works directly on the private state of its document, which names it as a friend. It keeps no
// state of its own, so several extensions of one document see the same selection and page setup.
class DocumentExtension final : public DispatchObject<IModelDocumentExtension>
{
public:
    explicit DocumentExtension(Document& document) : mpDocument(&document) {}

    STDMETHODIMP GetDocumentPath(BSTR* path) noexcept override { return glGive(path, mpDocument->moPath); }
    STDMETHODIMP GetFirstModelView(IModelView** view) noexcept override
    {
        return glGive(view, mpDocument->mpView);
    }

    // Selects a flat pattern that the document's text lists; another kind or an unknown name adds
    // nothing and raises nothing. Without append the old selection goes first, so a failed search
    // then leaves the selection empty.
    STDMETHODIMP SelectByName(BSTR name, BSTR kind, VARIANT_BOOL append) noexcept override
    {
        return glCall([&] {
            if (!append)
                mpDocument->moSelection.clear();
            if (goText(kind) == L"BODYFEATURE" &&
                std::ranges::count(moText().moAll(L"flat pattern"), goText(name)))
                mpDocument->moSelection.push_back(goText(name));
        });
    }

    // A refused save sets errors, answers false and neither writes nor announces anything. With
    // "save error = 4096; 512" a pdf gives errors 4096 and warnings 512; an extension that the
    // type cannot have gives errors 256 instead, but still warnings 512.
    STDMETHODIMP SaveAs(BSTR path, long, long options, IDispatch* exportData, long* errors, long* warnings,
                        VARIANT_BOOL* saved) noexcept override
    {
        return glCall([&] {
            mpDocument->mvRequire();
            const auto trouble = KeyedText::mzFields(moText().moFirst(L"save error"), 2);
            *errors =
                gbCanSave(mpDocument->miType, goText(path)) ? giLeadingNumber(trouble[0]) : iInvalidExtension;
            *warnings = giLeadingNumber(trouble[1]);
            if (*errors != 0)
                return glAnswer(saved, false);

            // A copy, so the entries added below do not stay in the caller's export data, which
            // may serve for another save. Data of a foreign class raises here, before anything is
            // announced or written.
            auto details = exportData ? goOwnObject<ExportPdfData>(exportData).moValues : Document::Details();
            details[L"save options"] = std::to_wstring(options);
            if (gbHasExtension(goText(path), L"stl"))
                gvAddTessellation(details);

            // Some applications tell of a file only once it is written.
            const bool announcesAfter = Scenario::mzGet().moSetting(L"announce", {}) == L"after writing";
            // Subscribers hear of the path before the write, so they may find no file there yet.
            // In either order the announcement is made even if the write fails.
            if (!announcesAfter)
                mpDocument->mvAnnounceSave(goText(path));
            *errors = mpDocument->mbWriteOutput(goText(path), details) ? 0 : iWriteFailed;
            if (announcesAfter)
                mpDocument->mvAnnounceSave(goText(path));
            return glAnswer(saved, *errors == 0);
        });
    }

    STDMETHODIMP Get3DViewNames(VARIANT* names) noexcept override
    {
        return glGive(names, goMakeList(moText().moAll(L"3D view")));
    }

    STDMETHODIMP GetMBD3DPdfData(IMbd3DPdfData** data) noexcept override
    {
        return glGive(data, goCreate<Mbd3DPdfData>());
    }

    // The checks run in a fixed order and the first that fails sets the status: a missing theme
    // file hides the lack of views. Views suffice from either list. The details are a copy because
    // operator[] adds an empty entry for each missing name it is asked for.
    STDMETHODIMP PublishTo3DPDF(IDispatch* data, long* status) noexcept override
    {
        return glCall([&] {
            Document::Details details = goOwnObject<Mbd3DPdfData>(data).moValues;
            if (!gbFileExists(details[L"theme"]))
                *status = qvPublishTo3DPDF_InvalidTheme;
            else if (giLeadingNumber(details[L"standard views"]) == 0 && details[L"more views"].empty())
                *status = qvPublishTo3DPDF_NothingToPublish;
            else
                *status = mbPublish(details[L"path"], details) ? qvPublishTo3DPDF_Success
                                                               : qvPublishTo3DPDF_InvalidPath;
        });
    }

    // Another extension than stp ends the test before mbPublish, so no event is fired and no file
    // is written. A failed write gives the same status as a wrong extension.
    STDMETHODIMP PublishSTEP242File(BSTR path, long* status) noexcept override
    {
        return glCall([&] {
            const bool published = gbHasExtension(goText(path), L"stp") && mbPublish(goText(path), {});
            *status = published ? qvPublishStep242_Success : qvPublishStep242_InvalidPath;
        });
    }

    // Any value other than the document's own setup makes PrintOut2 leave out what was put into
    // the page setup. The values themselves are kept, so switching back brings them into use
    // again.
    STDMETHODIMP put_UsePageSetup(long which) noexcept override
    {
        return glCall([&] { mpDocument->mbUsesOwnPageSetup = which == qvPageSetupInUse_Document; });
    }

    // Trouble with the printer goes to the session's error messages, not to the caller as a
    // status. A "print error" line in the document stops the job before mbPrint, so there is then
    // no printing event and no job file.
    STDMETHODIMP PrintOut2(VARIANT pages, long copies, VARIANT_BOOL, BSTR printer, BSTR) noexcept override
    {
        return glCall([&] {
            mpDocument->mvRequire();
            auto details =
                mpDocument->mbUsesOwnPageSetup ? mpDocument->mpPageSetup->moValues : Document::Details();
            // An empty variant stands for the whole document; otherwise the pages have to come as
            // a list of longs.
            details[L"pages"] = pages.vt == VT_EMPTY ? L"all" : goDescribeList(pages, VT_I4);
            details[L"copies"] = std::to_wstring(copies);

            auto errors = moText().moAll(L"print error");
            if (errors.empty() && !mbPrint(goText(printer), details))
                errors.emplace_back(L"The printer is not ready.");
            std::ranges::copy(errors, std::back_inserter(mpDocument->moSession.moErrorMessages));
        });
    }

private:
    const KeyedText& moText() const { return mpDocument->moText; }

    // Raises for a drawing. The event goes out before the file is written, and mvFire waits for
    // its subscribers, so they can still act before the write begins.
    bool mbPublish(const std::wstring& path, const Document::Details& details) const
    {
        mpDocument->mvRequire({qvDocPart, qvDocAssembly});
        mpDocument->mpEvents->mvFire(
            mpDocument->miType == qvDocPart ? qvPart_Publishing : qvAssembly_Publishing, path);
        return mpDocument->mbWriteOutput(path, details);
    }

    bool mbPrint(const std::wstring& printer, const Document::Details& details) const
    {
        // Without a spool folder the job fails before the event, so subscribers are not told of
        // printing that cannot start.
        const std::wstring folder = Document::mzSpoolFolder(printer);
        if (folder.empty())
            return false;

        int number = 1;
        // Captures number by reference, so each call builds the path for its current value. With
        // 0001.job and 0002.job in the folder the loop stops at 3, and the job becomes 0003.job.
        const auto jobPath = [&] { return goJoinPath(folder, goFormat(L"%04d.job", number)); };
        while (gbFileExists(jobPath()))
            ++number;
        mpDocument->mpView->mpEvents->mvFire(qvView_Printing);
        return mpDocument->mbWriteOutput(jobPath(), details);
    }

    // An owning pointer: the document lives at least as long as an extension that a caller still
    // holds.
    ComPtr<Document> mpDocument;
};

ComPtr<IModelDocumentExtension> goMakeExtension(Document& document)
{
    return goCreate<DocumentExtension>(document);
}
} // namespace cad
