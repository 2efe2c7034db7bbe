// The application object.
#pragma once

#include "standins/cad/Document.h"
#include "util/Text.h"

namespace cad
{
// Stands in for the application's main object and holds the state of one run: the open documents
// and preferences in moSession, and the simple switches in moSwitches. Setters that only matter as
// calls pass their arguments to glNote and keep nothing, while the rest work on the session. The
// private helpers carry the shared work of opening, finding, closing and running macros, so that
// the public methods mostly convert arguments and answers.
class Application final : public EventSource<IQorvapp>
{
public:
    // A task session is one that the connected platform's launcher started for a task.
    explicit Application(bool taskSession) : EventSource(DIID_DQorvappEvents), mbTaskSession(taskSession) {}

    STDMETHODIMP GetRevisionText(BSTR* text) noexcept override { return glGive(text, moRevision); }
    STDMETHODIMP GetBuildTexts(BSTR* build, BSTR* servicePack, BSTR* hotFixes) noexcept override;
    STDMETHODIMP GetBoolPreference(long id, VARIANT_BOOL* value) noexcept override
    {
        // An id that was never set answers false; the lookup also enters it in the map.
        return glGive(value, moSwitches[id]);
    }
    STDMETHODIMP SetBoolPreference(long id, VARIANT_BOOL value) noexcept override;
    STDMETHODIMP SetIntPreference(long id, long value) noexcept override
    {
        // The value is noted and not kept, so no later call can read it back, unlike the switches
        // of SetBoolPreference.
        return glNote(goFormat(L"%d %d", id, value));
    }
    STDMETHODIMP SetAppVisibility(VARIANT_BOOL visible) noexcept override
    {
        return glNote(std::to_wstring(visible));
    }
    STDMETHODIMP SetRunModeFlag(VARIANT_BOOL value) noexcept override { return glNote(std::to_wstring(value)); }
    STDMETHODIMP SetIdFlag(long id, VARIANT_BOOL value) noexcept override
    {
        return glNote(goFormat(L"%d %d", id, value));
    }
    STDMETHODIMP SetControlFlag(VARIANT_BOOL value) noexcept override { return glNote(std::to_wstring(value)); }
    STDMETHODIMP GetFrameObject(IDispatch** frame) noexcept override;
    STDMETHODIMP FirstOpenModel(IModelDocument** document) noexcept override;
    STDMETHODIMP RunCommandQuery(long command, VARIANT, VARIANT_BOOL* answer) noexcept override;
    STDMETHODIMP RunMacroSimple(BSTR path, BSTR moduleName, BSTR procedure,
                                VARIANT_BOOL* succeeded) noexcept override;
    STDMETHODIMP RunMacroWithOptions(BSTR path, BSTR moduleName, BSTR procedure, long, long* error,
                                     VARIANT_BOOL* succeeded) noexcept override;
    STDMETHODIMP DiscardOpenModels(VARIANT_BOOL) noexcept override;
    STDMETHODIMP QuitSession() noexcept override;

    STDMETHODIMP put_Visible(VARIANT_BOOL visible) noexcept override
    {
        return glNote(std::to_wstring(visible));
    }
    STDMETHODIMP get_RevisionNumber(BSTR* text) noexcept override { return glGive(text, moRevision); }
    // Goes through the other method, so both ways to the frame answer alike.
    STDMETHODIMP get_Frame(IDispatch** frame) noexcept override { return GetFrameObject(frame); }
    STDMETHODIMP GetOpenDocSpec(BSTR path, IDocumentSpecification** request) noexcept override;
    STDMETHODIMP OpenDoc7(IDispatch* request, IModelDocument** document) noexcept override;
    STDMETHODIMP LoadFile4(BSTR path, BSTR, IDispatch*, long* errors,
                           IModelDocument** document) noexcept override;
    STDMETHODIMP ActivateDoc2(BSTR title, VARIANT_BOOL, long* errors) noexcept override;
    STDMETHODIMP QuitDoc(BSTR title) noexcept override;
    STDMETHODIMP GetExportFileData(long type, IExportPdfData** data) noexcept override;
    STDMETHODIMP GetErrorMessages(VARIANT* messages) noexcept override;
    STDMETHODIMP GetUserPreferenceToggle(long id, VARIANT_BOOL* value) noexcept override;
    STDMETHODIMP SetUserPreferenceToggle(long id, VARIANT_BOOL value) noexcept override;
    STDMETHODIMP GetUserPreferenceIntegerValue(long id, long* value) noexcept override;
    STDMETHODIMP SetUserPreferenceIntegerValue(long id, long value) noexcept override;
    STDMETHODIMP GetUserPreferenceDoubleValue(long id, double* value) noexcept override;
    STDMETHODIMP SetUserPreferenceDoubleValue(long id, double value) noexcept override;
    STDMETHODIMP GetUserPreferenceStringListValue(long id, BSTR* value) noexcept override;
    STDMETHODIMP SetUserPreferenceStringListValue(long id, BSTR value) noexcept override;

private:
    // Gives the application's error code; 0 for success.
    long miRunMacro(const std::wstring& path, const std::wstring& moduleName, const std::wstring& procedure);
    // Sets error in every case: 0 with a document, another code with null.
    ComPtr<Document> moOpen(const std::wstring& path, long type, long& error);
    // Null when no open document has this title.
    [[nodiscard]] ComPtr<Document> moFindByTitle(const std::wstring& title) const;
    // The caller must hold a reference of its own, not the list's element, because the element is
    // erased here.
    void mvClose(const ComPtr<Document>& document);

    // Each document gets this by reference and finds its neighbours through the list in it. Being
    // in that list is what makes a document open.
    Session moSession;
    // Read from the scenario once, when the object is made, so a later change of the setting has
    // no effect. Without the setting it is "33.4".
    std::wstring moRevision = Scenario::mzGet().moSetting(L"revision", L"33.4");
    // Apart from the session's preferences: an id here and the same id there have nothing to do
    // with each other.
    std::map<long, bool> moSwitches;
    // Fixed at construction; only RunCommandQuery reads it.
    bool mbTaskSession;
};
} // namespace cad
