/*
 * Answers the application's calls from the scenario's settings and from the keyed text in the
 * files that are opened, and notes much of what callers do. Both load calls meet in moOpen, which
 * lists the document in moSession and fires the event; the closing calls meet in mvClose, which
 * undoes that. Both macro calls go through miRunMacro, which gives the macro this same object, so
 * a macro and an outside caller share documents and preferences.
 */
#include "standins/cad/Application.h"

#include "standins/cad/macro/MacroEngine.h"
#include "util/Path.h"

namespace cad
{
namespace
{
enum MacroError : long
{
    DoesNotCompile = 4,
    NoSuchProcedure = 6,
    Unhandled = 12,
    CannotOpenFile = 28,
};

class Frame final : public DispatchObject<IAppFrame>
{
public:
    STDMETHODIMP GetFrameWindow(long* window) noexcept override
    {
        // Window handles have only 32 significant bits, even in a 64-bit process, so a long can
        // carry one.
        return glGive(window, HandleToLong(Scenario::mzGet().mhMainWindow));
    }

    STDMETHODIMP put_KeepInVisible(VARIANT_BOOL keep) noexcept override
    {
        // VARIANT_TRUE is -1, so a true flag is noted as "-1" and not as "1".
        return glNote(std::to_wstring(keep));
    }
};

class MacroApplication final : public DispatchObject<IMacroApplication>
{
public:
    explicit MacroApplication(IQorvapp* application) : mpApplication(application) {}

    STDMETHODIMP get_Qorvapp(IQorvapp** application) noexcept override
    {
        return glGive(application, mpApplication);
    }

private:
    ComPtr<IQorvapp> mpApplication;
};

// Turns an outcome of the macro engine into the code that callers of the macro methods receive.
// Kinds that are not named here count as Unhandled, so a new kind never passes for success.
long giErrorOf(MacroOutcome::Kind outcome)
{
    switch (outcome)
    {
    case MacroOutcome::Kind::Done:
        return 0;
    case MacroOutcome::Kind::CompileError:
        return DoesNotCompile;
    case MacroOutcome::Kind::NoSuchProcedure:
        return NoSuchProcedure;
    default:
        return Unhandled;
    }
}
} // namespace

STDMETHODIMP Application::GetBuildTexts(BSTR* build, BSTR* servicePack, BSTR* hotFixes) noexcept
{
    // A leading number of 33 gives 1992 + 33 = 2025 and so "qv2025_SP". The other two texts are
    // null, which is how a BSTR says empty.
    return glCall([&] {
        *build = goBstr(goFormat(L"qv%d_SP", 1992 + giLeadingNumber(moRevision))).Detach();
        *servicePack = *hotFixes = nullptr;
    });
}

STDMETHODIMP Application::SetBoolPreference(long id, VARIANT_BOOL value) noexcept
{
    return glCall([&] { moSwitches[id] = value; }, goFormat(L"%d %d", id, value));
}

STDMETHODIMP Application::GetFrameObject(IDispatch** frame) noexcept
{
    return glGive(frame, goCreate<Frame>());
}

STDMETHODIMP Application::FirstOpenModel(IModelDocument** document) noexcept
{
    // The list is in the order of opening, so this is the oldest open document. Callers go on from
    // it with NextOpenModel.
    return glGive(document, moSession.moDocuments.empty() ? nullptr : moSession.moDocuments.front());
}

STDMETHODIMP Application::RunCommandQuery(long command, VARIANT, VARIANT_BOOL* answer) noexcept
{
    constexpr long isTaskSession = 60029;
    return glGive(answer, command == isTaskSession && mbTaskSession);
}

STDMETHODIMP Application::RunMacroSimple(BSTR path, BSTR moduleName, BSTR procedure,
                                         VARIANT_BOOL* succeeded) noexcept
{
    // This call has no place for an error code, so whatever went wrong becomes a plain false.
    return glCall([&] {
        return glAnswer(succeeded, miRunMacro(goText(path), goText(moduleName), goText(procedure)) == 0);
    });
}

STDMETHODIMP Application::RunMacroWithOptions(BSTR path, BSTR moduleName, BSTR procedure, long, long* error,
                                              VARIANT_BOOL* succeeded) noexcept
{
    return glCall([&] {
        *error = miRunMacro(goText(path), goText(moduleName), goText(procedure));
        return glAnswer(succeeded, *error == 0);
    });
}

long Application::miRunMacro(const std::wstring& path, const std::wstring& moduleName,
                             const std::wstring& procedure)
{
    // These refusals come before the macro starts, so they leave neither a MacroError nor a
    // MacroEnded note. The file is judged first: a wrong module name in a file that is not there
    // still gives CannotOpenFile.
    if (!gbHasExtension(path, L"qvb") || !gbFileExists(path))
        return CannotOpenFile;
    if (moduleName != L"QVMacro1")
        return NoSuchProcedure;

    // A box that the macro shows is the application's, and has its name when the macro gives none.
    const HWND window = Scenario::mzGet().mhMainWindow;
    // Stays empty when there is no window or it has no title.
    wchar_t name[100] = L"";
    GetWindowTextW(window, name, static_cast<int>(std::size(name)));
    const MacroHost host{{{L"Application", goCreate<MacroApplication>(this).mpGet()}},
                         moSession.mpLibrary,
                         window,
                         name,
                         [](const std::wstring& line) { Scenario::mzGet().mvNote(L"DebugPrint", line); }};
    const MacroOutcome outcome = goRunMacro(goDecode(goReadFile(path)), procedure, host);
    // A macro that fails does not raise: its line and description go to the scenario, and the
    // caller gets the code below.
    if (outcome.meKind != MacroOutcome::Kind::Done)
        Scenario::mzGet().mvNote(L"MacroError",
                                 goFormat(L"line %d: %s", outcome.miLine, outcome.moDescription));

    // What the macro leaves behind.
    KeyedText state;
    // Recorded after a failed macro as well, since it may have opened documents or changed
    // preferences before it stopped.
    state.mvAdd(L"open documents", std::to_wstring(moSession.moDocuments.size()));
    moSession.mvDescribePreferences(state);
    Scenario::mzGet().mvNote(L"MacroEnded", goDecode(state.moBytes(), CP_UTF8));
    return giErrorOf(outcome.meKind);
}

STDMETHODIMP Application::DiscardOpenModels(VARIANT_BOOL) noexcept
{
    return glCall([&] {
        // Closes from the newest back to the oldest. The ComPtr is a copy on purpose: mvClose
        // erases the list's own pointer, and a reference to that element would not survive the
        // erasure. The loop ends because each close shortens the list.
        while (!moSession.moDocuments.empty())
            mvClose(ComPtr(moSession.moDocuments.back()));
    });
}

STDMETHODIMP Application::QuitSession() noexcept
{
    // Closing takes a moment, in which the application still answers.
    return glCall([] {
        // The call returns at once, and the window goes when its thread's message loop handles the
        // timer, 50 ms later at the earliest. Destroying the window ends the timer too. The lambda
        // captures nothing because the system takes a plain function pointer.
        SetTimer(Scenario::mzGet().mhMainWindow, 1, 50,
                 [](HWND window, UINT, UINT_PTR, DWORD) { DestroyWindow(window); });
    });
}

STDMETHODIMP Application::GetOpenDocSpec(BSTR path, IDocumentSpecification** request) noexcept
{
    return glGive(request, goCreate<DocumentSpecification>(goText(path)));
}

STDMETHODIMP Application::OpenDoc7(IDispatch* request, IModelDocument** document) noexcept
{
    return glCall([&] {
        // The method has no error parameter, so the code is written into the caller's request,
        // where it can be read after a null document.
        auto& own = goOwnObject<DocumentSpecification>(request);
        return glAnswer(document, moOpen(own.moPath, giLeadingNumber(own.moValues[L"type"]), own.miError));
    });
}

STDMETHODIMP Application::LoadFile4(BSTR path, BSTR, IDispatch*, long* errors,
                                    IModelDocument** document) noexcept
{
    // The caller gives no type here, so the extension decides: dxf and dwg open as drawings,
    // anything else as a part.
    const bool flat = gbHasExtension(goText(path), L"dxf") || gbHasExtension(goText(path), L"dwg");
    return glCall(
        [&] { return glAnswer(document, moOpen(goText(path), flat ? qvDocDrawing : qvDocPart, *errors)); });
}

// Gives the document and an error of 0, or null and the reason. A path that is already open gives
// the document at hand, without a second event and without comparing the type.
ComPtr<Document> Application::moOpen(const std::wstring& path, long type, long& error)
{
    error = 0;
    bool isVirtual = false;
    for (const auto& open : moSession.moDocuments)
    {
        if (gbEqualNoCase(open->moPath, path))
            return open;
        // A virtual component of an open assembly has no file, but may be opened while that
        // assembly is in the list.
        isVirtual |= std::ranges::count(open->moVirtualComponentPaths(), path) > 0;
    }

    const bool exists = gbFileExists(path);
    // Without a file the text is empty, and the Document constructor fills in a default
    // configuration or sheet.
    const KeyedText text(exists ? goReadFile(path) : "");
    // A file can ask to fail: its "open error" entry becomes the error of the call.
    error = exists || isVirtual ? giLeadingNumber(text.moFirst(L"open error")) : qvFileNotFound;
    if (error == 0 && (type < qvDocPart || type > qvDocDrawing))
        error = qvFileDamaged;
    if (error != 0)
        return nullptr;

    auto document = goCreate<Document>(moSession, path, type, text);
    // Listed before the event fires, so that a handler finds it and may call it; methods that go
    // through mvRequire refuse a document outside the list.
    moSession.moDocuments.push_back(document);
    mpEvents->mvFire(qvApp_DocumentOpened, path);
    return document;
}

STDMETHODIMP Application::ActivateDoc2(BSTR title, VARIANT_BOOL, long* errors) noexcept
{
    // Which document is active is not recorded; activation shows only in the event.
    return glCall([&] {
        *errors = moFindByTitle(goText(title)) ? 0 : qvFileNotFound;
        if (*errors == 0)
            mpEvents->mvFire(qvApp_DocumentActivated);
    });
}

STDMETHODIMP Application::QuitDoc(BSTR title) noexcept
{
    return glCall([&] {
        // A title that is not open is passed over, and the call still succeeds.
        if (const auto document = moFindByTitle(goText(title)))
            mvClose(document);
    });
}

ComPtr<Document> Application::moFindByTitle(const std::wstring& title) const
{
    // Titles are file names without folders, so of two open files with the same name the one
    // opened first is found.
    const auto found =
        std::ranges::find(moSession.moDocuments, title, [](const auto& open) { return open->moGetTitle(); });
    return found == moSession.moDocuments.end() ? nullptr : *found;
}

void Application::mvClose(const ComPtr<Document>& document)
{
    // Fired while the document is still listed, so a handler can use it one last time. Once
    // erased, it answers RPC_E_DISCONNECTED where mvRequire guards the method.
    document->mpEvents->mvFire(qvDoc_Destroyed);
    std::erase(moSession.moDocuments, document.mpGet());
}

STDMETHODIMP Application::GetExportFileData(long type, IExportPdfData** data) noexcept
{
    return glGive(data, type == qvExportPdfData ? goCreate<ExportPdfData>() : nullptr);
}

STDMETHODIMP Application::GetErrorMessages(VARIANT* messages) noexcept
{
    return glCall([&] {
        // Reading takes the messages away: a second call gets an empty Variant unless new ones
        // have come in between.
        const auto pending = std::exchange(moSession.moErrorMessages, {});
        return glAnswer(messages, pending.empty() ? Variant() : goMakeList(pending));
    });
}

STDMETHODIMP Application::GetUserPreferenceToggle(long id, VARIANT_BOOL* value) noexcept
{
    return glCall(
        [&] { return glAnswer(value, moSession.moPreference(id, PreferenceKind::Toggle).mbAsBool()); });
}

STDMETHODIMP Application::SetUserPreferenceToggle(long id, VARIANT_BOOL value) noexcept
{
    // The comparison makes a real bool of the value. A VARIANT_BOOL is a short, and would
    // otherwise be stored as a number.
    return glCall([&] { moSession.moPreference(id, PreferenceKind::Toggle) = value != VARIANT_FALSE; });
}

STDMETHODIMP Application::GetUserPreferenceIntegerValue(long id, long* value) noexcept
{
    return glCall(
        [&] { return glAnswer(value, moSession.moPreference(id, PreferenceKind::Integer).miAsInt()); });
}

STDMETHODIMP Application::SetUserPreferenceIntegerValue(long id, long value) noexcept
{
    return glCall([&] { moSession.moPreference(id, PreferenceKind::Integer) = value; });
}

STDMETHODIMP Application::GetUserPreferenceDoubleValue(long id, double* value) noexcept
{
    return glCall(
        [&] { return glAnswer(value, moSession.moPreference(id, PreferenceKind::Double).mfAsDouble()); });
}

STDMETHODIMP Application::SetUserPreferenceDoubleValue(long id, double value) noexcept
{
    return glCall([&] { moSession.moPreference(id, PreferenceKind::Double) = value; });
}

STDMETHODIMP Application::GetUserPreferenceStringListValue(long id, BSTR* value) noexcept
{
    return glCall(
        [&] { return glAnswer(value, moSession.moPreference(id, PreferenceKind::StringList).moAsText()); });
}

STDMETHODIMP Application::SetUserPreferenceStringListValue(long id, BSTR value) noexcept
{
    return glCall([&] { moSession.moPreference(id, PreferenceKind::StringList) = goText(value); });
}
} // namespace cad
