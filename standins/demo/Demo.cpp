// Plays the vault host for one task, and shows what became of it.
//     demo WORK-FOLDER FOLDER-TO-COPY [convert|print|script] [--ui] [--set NAME=VALUE]... [FILE]...
#include "standins/cad/Workstation.h"
#include "standins/host/CallGate.h"
#include "standins/host/Client.h"
#include "standins/host/Installation.h"
#include "standins/host/LocalService.h"
#include "standins/host/Task.h"
#include "standins/host/Vault.h"
#include "util/OutputFormat.h"
#include "util/Path.h"
#include "vault/ErrorText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <span>

namespace
{
constexpr wchar_t oPrinter[] = L"Workshop Printer";

struct UsageError
{
    std::wstring moText;
};

struct Request
{
    TaskType meType = TaskType::Convert;
    bool mbShowsWindows = false;
    host::Variables moSettings;
    std::vector<std::wstring> moFiles;
};

void gvSay(const std::wstring& line, FILE* stream = stdout)
{
    std::fputs(goEncode(line + L'\n', CP_UTF8).c_str(), stream);
    std::fflush(stream);
}

// A switch, a whole number, a real number, or else a text.
Variant goParseValue(const std::wstring& text)
{
    if (gbEqualNoCase(text, L"true") || gbEqualNoCase(text, L"false"))
        return gbEqualNoCase(text, L"true");
    if (text == std::to_wstring(giLeadingNumber(text)))
        return giLeadingNumber(text);

    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    return text.find(L'.') != text.npos && *end == L'\0' ? Variant(number) : Variant(text);
}

Request goParseArguments(std::span<wchar_t*> arguments)
{
    const std::map<std::wstring, TaskType> types = {
        {L"convert", TaskType::Convert}, {L"print", TaskType::Print}, {L"script", TaskType::Script}};

    Request request;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::wstring word = arguments[index];
        if (index == 0 && types.contains(word))
            request.meType = types.at(word);
        else if (word == L"--ui")
            request.mbShowsWindows = true;
        else if (word == L"--set")
        {
            const std::wstring setting = ++index < arguments.size() ? arguments[index] : L"";
            const size_t equals = setting.find(L'=');
            if (equals == 0 || equals == setting.npos)
                throw UsageError{L"--set takes NAME=VALUE."};
            request.moSettings[setting.substr(0, equals)] = goParseValue(setting.substr(equals + 1));
        }
        else if (word.starts_with(L'-'))
            throw UsageError{L"There is no option " + word + L"."};
        else
            request.moFiles.push_back(word);
    }
    return request;
}

host::Variables goDefineTask(const Request& request, host::VaultStore& store)
{
    store.miDefineVariable(L"Number");
    store.miDefineVariable(L"Source revision");

    host::Variables variables = request.moSettings;
    variables.insert({
        {L"__type", static_cast<int>(request.meType)},
        {L"__script", host::goGetBuiltInMacro(request.meType)},
        {L"ErrorLogPath", LR"(\Logs)"},
        {L"FileFormat", static_cast<int>(OutputFormat::Pdf)},
        {L"FileCardData", L"Number;100;Number\nSource revision;4;\n"},
        {L"RefToSource", true},
        {L"__printer_prname", oPrinter},
    });
    return variables;
}

std::vector<host::Selection> goSelect(host::Vault& vault, const std::vector<std::wstring>& paths)
{
    std::vector<host::Selection> selection;
    for (const std::wstring& path : paths)
    {
        if (FAILED(glGuard([&] { selection.push_back(vault.moSelect(path)); })))
            throw UsageError{L"The vault has no file or folder " + path + L"."};
    }
    return selection;
}

// The task as its set-up pages store it, from what the demo chose for it. When the pages are shown, the
// administrator may change it; cancelling keeps it as it was chosen.
host::Variables goSetUp(IKovAddIn5* addIn, host::Vault& vault, const host::Variables& variables, bool shown)
{
    const auto task = goCreate<host::TaskProperties>();
    task->moVariables = variables;
    host::PropertiesDialog dialog(addIn, vault, *task);
    shown ? dialog.mvRun() : dialog.mvPressOk();
    glCheck(dialog.mlResult);
    if (!shown && !dialog.mbAccepted)
        throw UsageError{L"The set-up pages refused the task's settings."};
    return dialog.mbAccepted ? task->moVariables : variables;
}

// Empty when the user cancels.
std::vector<host::Selection> goLaunch(IKovAddIn5* addIn, host::Vault& vault, host::TaskInstance& instance,
                                      const Request& request)
{
    if (!request.mbShowsWindows)
        return goSelect(vault, request.moFiles.empty() ? std::vector<std::wstring>{L""} : request.moFiles);

    const host::LaunchPrompt prompt(addIn, vault, instance, goSelect(vault, request.moFiles));
    prompt.mvRun();
    glCheck(prompt.mlResult);
    return prompt.mbCancelled ? std::vector<host::Selection>() : prompt.moFiles;
}

void gvShowOutputs(const host::VaultStore& store, const std::map<long, long>& versionsBefore)
{
    for (const auto& [id, file] : store.moGetFiles())
    {
        if (versionsBefore.contains(id) && versionsBefore.at(id) == file.miLatestVersion())
            continue;

        gvSay(goFormat(L"  %s, version %d", file.moPath.substr(store.moGetRoot().size() + 1),
                       file.miLatestVersion()));
        for (const auto& [configuration, values] : file.moGetVersion().moCard)
        {
            for (const auto& [variable, value] : values)
                gvSay(L"      " + store.moGetVariables()[variable - 1] + L": " + value.moAsText());
        }
    }
}

void gvShowPrintJobs(const cad::Workstation& workstation)
{
    for (const KeyedText& job : workstation.moTakePrintJobs())
        gvSay(goFormat(L"  %s on %s: pages %s, copies %s, paper %s", goFileNameOf(job.moFirst(L"source")),
                       job.moFirst(L"printer"), job.moFirst(L"pages"), job.moFirst(L"copies"),
                       job.moFirst(L"paper")));
}

void gvShowErrorLog(const host::VaultStore& store, const std::wstring& instanceGuid)
{
    for (const auto& [id, file] : store.moGetFiles())
    {
        if (goFileNameOf(file.moPath) == instanceGuid + L".log")
            return gvSay(L"Error log:\n" + goDecode(file.moGetVersion().moContent));
    }
    gvSay(L"Error log: none in the vault");
}

bool gbRunTask(const std::wstring& workFolder, const std::wstring& sample, const Request& request)
{
    host::gvInstall();
    const host::LocalService service;
    const cad::Workstation workstation(goJoinPath(workFolder, L"Workstation"));
    workstation.mvAddPrinter(oPrinter);

    const auto addIn = host::goLoadAddIn();
    const auto vault = goCreate<host::Vault>(goJoinPath(workFolder, L"Vault"));
    host::VaultStore& store = vault->moStore;
    store.mvImportFolder(sample);
    std::map<long, long> versionsBefore;
    for (const auto& [id, file] : store.moGetFiles())
        versionsBefore[id] = file.miLatestVersion();

    const auto instance = goCreate<host::TaskInstance>(
        goSetUp(addIn, *vault, goDefineTask(request, store), request.mbShowsWindows));
    const std::vector<host::Selection> files = goLaunch(addIn, *vault, *instance, request);
    if (files.empty())
    {
        gvSay(L"The launch was cancelled.");
        return false;
    }

    const host::CallObserver progress([](const host::Call& call) {
        if (call.moName == L"Task.SetProgress")
            gvSay(L"  " + std::wstring(call.moDetail));
        return S_OK;
    });
    host::Command run(HookRunTask, vault->mpUnknown(), instance);
    run.mvSelect(files);
    gvSay(L"Progress:");
    run.mlSendTo(addIn);

    const bool succeeded = instance->miStatus == TaskStatus::Succeeded;
    gvSay(goFormat(L"Status: %d (%s)", instance->miStatus, succeeded ? L"succeeded" : L"failed"));
    gvSay(L"Message: " + (instance->moMessage.empty() ? L"none" : instance->moMessage));
    gvSay(L"Outputs:");
    gvShowOutputs(store, versionsBefore);
    gvShowPrintJobs(workstation);
    gvShowErrorLog(store, instance->moGuid);
    if (request.mbShowsWindows)
        host::DetailsPane(addIn, *vault, *instance).mvRun();
    return succeeded;
}
} // namespace

int wmain(int count, wchar_t** arguments)
{
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    OleInitialize(nullptr);
    try
    {
        if (count < 3)
            throw UsageError{L"Start this program through scripts/demo."};
        const Request request = goParseArguments({arguments + 3, arguments + count});
        return gbRunTask(goCanonicalPath(arguments[1]), arguments[2], request) ? 0 : 1;
    }
    catch (const UsageError& error)
    {
        gvSay(error.moText, stderr);
    }
    catch (...)
    {
        gvSay(L"The demo could not be set up: " + goText(gvGetErrorText(glCaughtCode())), stderr);
    }
    return 2;
}
