// The figures that scripts/bench prints.
#include "cad/RunningObjects.h"
#include "standins/cad/Workstation.h"
#include "standins/common/Program.h"
#include "standins/host/CallGate.h"
#include "standins/host/Client.h"
#include "standins/host/Installation.h"
#include "util/Path.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
// Starts true and is cleared by the first figure over its limit. The exit code of main depends on
// it.
bool bAllMet = true;

void gvReport(const char* figure, double value, double limit)
{
    // A limit is met when the value equals it. A ratio that is not a number, such as 0 / 0,
    // compares false and so counts as missed.
    bAllMet &= value <= limit;
    std::printf("%-72s %8.2f   at most %5.2f   %s\n", figure, value, limit, value <= limit ? "ok" : "MISSED");
}

double gfMilliseconds(std::int64_t ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // At 10,000,000 ticks a second, 25,000 ticks are 2.5 ms.
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

template <class Work>
double gfTime(Work work)
{
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return gfMilliseconds(end.QuadPart - start.QuadPart);
}

// The values are taken by copy, since they get sorted. For an even count this is the upper of the
// two in the middle: 3 for 1, 2, 3, 4. An empty list makes at() throw.
double gfMedian(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

// Handles are small multiples of four, and Wine does not count them for us.
int giCountHandles()
{
    int count = 0;
    for (DWORD value = 4, flags = 0; value < 0x10000; value += 4)
        count += GetHandleInformation(ULongToHandle(value), &flags);
    return count;
}

double gfWorkingSetInMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / (1 << 20);
}

// Measures a bare round trip to the CAD process, as the unit for the gap between macros. It starts
// a process of its own, finds it by its process id, and takes the median of 1,000 calls, so that a
// few slow ones do not count.
double gfMeasureEmptyCall()
{
    const Handle process = goStartProgram(L'"' + host::goBuiltPath(LR"(qorvane\qorvapp.exe)") + L'"');
    ComPtr<IQorvapp> application;
    glCheck(glGetAppFromROT(GetProcessId(process), application.mpPut()));

    std::vector<double> times(1000);
    for (double& time : times)
        time = gfTime([&] { glCheck(application->SetControlFlag(VARIANT_FALSE)); });
    application->QuitSession();
    // Waits for the process to end, so that it is gone before the runs are measured.
    WaitForSingleObject(process, INFINITE);
    return gfMedian(times);
}

// As the application saw it.
double gfMedianGapBetweenMacros(const cad::Workstation& workstation)
{
    std::vector<double> gaps;
    std::int64_t ended = 0;
    // Each start of a macro is paired with the latest end before it: an end at tick 500 and a
    // start at 700 give a gap of 200 ticks. The first start has no end before it and is left out.
    // A pause between two runs counts as a gap too, but hardly moves the median.
    for (const auto& event : workstation.moReadJournal())
    {
        if (event.moName == L"MacroEnded")
            ended = event.miTime;
        else if (event.moName == L"RunMacroWithOptions" && ended != 0)
            gaps.push_back(gfMilliseconds(event.miTime - ended));
    }
    return gfMedian(gaps);
}

struct RunFigures
{
    double mfPerFile;
    int miHandles;
    double mfMemory;
};

// Converts that many parts to PDF, with cards and references.
RunFigures goMeasureRun(IKovAddIn5* addIn, const std::wstring& folder, int files)
{
    // The time is kept outside the block, at whose end the vault and the instance are released.
    // Handles and memory are read after that, so that what these two hold is not counted as left
    // behind by the run.
    double time = 0;
    {
        // The name holds the number of files, so each size of run has a vault of its own.
        const auto vault = goCreate<host::Vault>(goJoinPath(folder, goFormat(L"Vault%d", files)));
        for (int number = 0; number < files; ++number)
            vault->moStore.moPutFile(goFormat(L"Part%d.qvnprt", number), "card = @; Number; 100");

        const auto instance = goCreate<host::TaskInstance>(
            host::Variables{{L"__type", 1},
                            {L"__script", host::goGetBuiltInMacro(TaskType::Convert)},
                            {L"FileFormat", 5},
                            {L"FileCardData", L"Number;100;Number\n"},
                            {L"RefToSource", true}});
        host::Command run(HookRunTask, vault->mpUnknown(), instance);
        run.mvSelect({vault->moSelect({})});
        time = gfTime([&] { glCheck(run.mlSendTo(addIn)); });
        // Each part must have gained one converted file, so 100 parts make 200 files in the vault.
        // A run that did less raises, and its time is not reported.
        if (instance->miStatus != TaskStatus::Succeeded || std::ssize(vault->moStore.moGetFiles()) != 2 * files)
            gvRaise(E_FAIL);
    }
    return {time / files, giCountHandles(), gfWorkingSetInMiB()};
}

void gvMeasureRuns(const std::wstring& folder)
{
    const cad::Workstation workstation(goJoinPath(folder, L"Workstation"));
    const auto addIn = host::goLoadAddIn();
    const double emptyCall = gfMeasureEmptyCall();
    // The small run comes first, since its handles and memory are what those of the large one are
    // compared with.
    const RunFigures hundred = goMeasureRun(addIn, folder, 100);
    const RunFigures thousand = goMeasureRun(addIn, folder, 1000);
    const double gap = gfMedianGapBetweenMacros(workstation);

    std::printf("An empty call to the CAD process takes %.2f ms, and the gap between macros %.2f ms.\n",
                emptyCall, gap);
    std::printf("A file costs %.1f ms in a run of 100 and %.1f ms in a run of 1,000.\n", hundred.mfPerFile,
                thousand.mfPerFile);
    // A gap of 2 ms and an empty call of 0.25 ms give 8, which is within the limit.
    gvReport("From one macro's return to the next one's start, in empty calls", gap / emptyCall, 10);
    gvReport("Cost per file, 1,000 files against 100", thousand.mfPerFile / hundred.mfPerFile, 1.25);
    // The limit is 0, so a single handle more after the large run is a miss.
    gvReport("Handles held after 1,000 files, beyond those after 100", thousand.miHandles - hundred.miHandles,
             0);
    gvReport("MiB held after 1,000 files, beyond those after 100", thousand.mfMemory - hundred.mfMemory, 16);
}

// One opening of a window: its whole time; the host stand-in's hand-over within it, its answers to the add-in's
// calls; and the add-in's own share, its hooks and the host's calls to it less those answers.
struct Opening
{
    double mfWhole;
    double mfHandOver;
    double mfAddIn;
};

template <class Work>
Opening goTimeOpening(Work work)
{
    // These are running totals for each side, so the readings from before the work are subtracted
    // from those after it.
    const double handOver = host::Turn::mzMilliseconds(host::Side::Host);
    const double addIn = host::Turn::mzMilliseconds(host::Side::AddIn);
    const double whole = gfTime(work);
    return {whole, host::Turn::mzMilliseconds(host::Side::Host) - handOver,
            host::Turn::mzMilliseconds(host::Side::AddIn) - addIn};
}

// The median of each figure on its own.
Opening goMedianOf(const std::vector<Opening>& openings)
{
    // The three medians may come from different openings, so the parts need not fit the whole
    // exactly.
    const auto median = [&](double Opening::*figure) {
        std::vector<double> values;
        for (const Opening& opening : openings)
            values.push_back(opening.*figure);
        return gfMedian(values);
    };
    return {median(&Opening::mfWhole), median(&Opening::mfHandOver), median(&Opening::mfAddIn)};
}

// A few openings, until the window is painted.
Opening goMeasureDetails(IKovAddIn5* addIn, const std::wstring& folder, int rows)
{
    const auto vault = goCreate<host::Vault>(goJoinPath(folder, goFormat(L"Details%d", rows)));
    for (int number = 0; number < rows; ++number)
        vault->moStore.moPutFile(goFormat(L"Part%d.qvnprt", number), {});
    const auto instance = goCreate<host::TaskInstance>();
    // The launch prompt runs once, outside the timing, on the instance that each pane is then
    // opened for.
    glCheck(host::LaunchPrompt(addIn, *vault, *instance, {vault->moSelect({})}).mlResult);

    std::vector<Opening> openings(3);
    for (Opening& opening : openings)
    {
        // The pane is also destroyed within the timed work, so closing it is part of the figure.
        opening = goTimeOpening([&] {
            const host::DetailsPane pane(addIn, *vault, *instance);
            glCheck(pane.mlResult);
            {
                // The page paints itself and its list; the frame around it is the host's.
                const host::Turn page(host::Side::AddIn);
                // RDW_UPDATENOW paints before the call returns. Otherwise the painting would wait
                // for a message loop and be missing from the time. The turn around it books the
                // page's painting on the add-in's side, and ends before the frame is painted.
                RedrawWindow(pane.moGetPages().at(0).moWindow, nullptr, nullptr,
                             RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
            RedrawWindow(pane, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        });
    }
    return goMedianOf(openings);
}

// A few unseen openings of the print prompt, whose tree holds every part of the folder. A tree of 100,000 rows
// takes a minute to fill, and is opened once.
Opening goMeasurePrompt(IKovAddIn5* addIn, const std::wstring& folder, int rows)
{
    const auto vault = goCreate<host::Vault>(goJoinPath(folder, goFormat(L"Prompt%d", rows)));
    for (int number = 0; number < rows; ++number)
        vault->moStore.moPutFile(goFormat(L"Part%d.qvnprt", number), {});

    std::vector<Opening> openings(rows < 100'000 ? 3 : 1);
    for (Opening& opening : openings)
    {
        // Each opening gets a fresh instance, made before the clock starts, so none finds what an
        // earlier prompt may have stored.
        const auto instance = goCreate<host::TaskInstance>(host::Variables{
            {L"__type", 2}, {L"__printer_showprintdlg", false}, {L"__printer_prname", L"Office"}});
        opening = goTimeOpening([&] {
            const host::LaunchPrompt prompt(addIn, *vault, *instance, {vault->moSelect({})});
            // A prompt that fails or lists another number of files would give a meaningless time,
            // so it raises instead.
            if (FAILED(prompt.mlResult) || std::ssize(prompt.moFiles) != rows)
                gvRaise(E_FAIL);
        });
    }
    return goMedianOf(openings);
}

void gvDescribe(const char* window, int rows, const Opening& opening)
{
    std::printf(
        "%s opens with %6d rows in %6.0f ms: the add-in's own %6.0f ms, the host's hand-over %6.0f ms.\n",
        window, rows, opening.mfWhole, opening.mfAddIn, opening.mfHandOver);
}

// The add-in's part of an opening against the host's hand-over of the same rows.
double gfShare(const Opening& opening)
{
    // 30 ms of the add-in's own against 20 ms of hand-over give 1.5, and the limit in
    // gvMeasureWindows is 2.
    return opening.mfAddIn / opening.mfHandOver;
}

void gvMeasureWindows(const std::wstring& folder)
{
    const auto addIn = host::goLoadAddIn();
    std::map<int, Opening> details;
    // The assignment inside the argument keeps each opening for the ratios below, as well as
    // printing it.
    for (const int rows : {1'000, 10'000, 100'000})
        gvDescribe("The details page", rows, details[rows] = goMeasureDetails(addIn, folder, rows));
    std::map<int, Opening> prompt;
    for (const int rows : {500, 5'000, 10'000, 100'000})
        gvDescribe("The print prompt", rows, prompt[rows] = goMeasurePrompt(addIn, folder, rows));

    // Ten times the rows would take ten times as long if the cost grew evenly. The limit of 15
    // leaves room for some extra, but not for a cost that grows with the square, which would give
    // 100. The prompt's 5,000 rows against 500 are judged in the same way.
    gvReport("Opening the details page, 10,000 rows against 1,000",
             details[10'000].mfWhole / details[1'000].mfWhole, 15);
    gvReport("The details page's own time against the hand-over, 10,000 rows", gfShare(details[10'000]), 2);
    gvReport("The details page's own time against the hand-over, 100,000 rows", gfShare(details[100'000]), 2);
    gvReport("Opening the print prompt, 5,000 rows against 500", prompt[5'000].mfWhole / prompt[500].mfWhole,
             15);
    gvReport("The print prompt's own time against the tree's hand-over, 10,000 rows", gfShare(prompt[10'000]),
             2);
    gvReport("The print prompt's own time against the tree's hand-over, 100,000 rows", gfShare(prompt[100'000]),
             2);
}
} // namespace

int main(int count, char** arguments)
{
    OleInitialize(nullptr);
    // An error raised in any of the measurements ends them all and arrives here as a code.
    const HRESULT code = glGuard([&] {
        host::gvInstall();
        // The first argument names the folder to work in. Without one it is bench, relative to the
        // current directory.
        const std::wstring folder = goCanonicalPath(count > 1 ? goDecode(arguments[1]) : L"bench");
        gvMeasureRuns(folder);
        gvMeasureWindows(folder);
    });
    if (FAILED(code))
        std::printf("The measurement failed with 0x%08lX.\n", code);
    // The exit code is 0 just when the measurements ran to the end and every figure kept its
    // limit, so a script can tell from it alone.
    return SUCCEEDED(code) && bAllMet ? 0 : 1;
}
