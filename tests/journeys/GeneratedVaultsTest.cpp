// Vaults that nobody wrote, converted once each and held to the rules that every run keeps, whatever the names.
//
// Each vault is made from a seed, out of names that are alike but for case or a dropped separator, dots,
// blanks, device names and their halves, empty values and non-Latin letters. The normal run makes the vaults 0
// to 95 of seed 1, shared among the shards of the suite; a longer run takes the seed and the number of vaults
// from the environment, which Wine hands on to the test process as it is:
//     QVT_GENERATED_SEED=<number>   the seed, 1 when unset
//     QVT_GENERATED_COUNT=<number>  how many vaults (each shard has 300 s for its share, about 1 s a vault)
// as in: QVT_GENERATED_SEED=7 QVT_GENERATED_COUNT=1000 scripts/test -R GeneratedVaults
// A vault that breaks a rule is printed whole, first as a row of the kept vaults below, which run on their own.
#include "tests/journeys/RunFixture.h"

#include <filesystem>
#include <random>
#include <ranges>
#include <sstream>

namespace
{
constexpr int iShards = 16; // tests of the suite, which may run side by side
constexpr int iNormalCount = 96;
const std::wstring oOutside = LR"(C:\Scratch\Outside)"; // the one folder outside the vault that a pattern names

int giFromEnvironment(const wchar_t* name, int absent)
{
    wchar_t text[32] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, static_cast<DWORD>(std::size(text)));
    return length > 0 && length < std::size(text) ? _wtoi(text) : absent;
}

const unsigned iSeed = static_cast<unsigned>(giFromEnvironment(L"QVT_GENERATED_SEED", 1));
const int iCount = giFromEnvironment(L"QVT_GENERATED_COUNT", iNormalCount);

// A vault as a table keeps it: its files with their contents, in the order in which they are selected, and the
// variables of the convert task.
struct VaultRow
{
    std::vector<std::pair<std::wstring, std::string>> moFiles;
    host::Variables moVariables;
};

// The standard fixes the engine's numbers but not its distributions', so the picks are our own.
class Dice
{
public:
    explicit Dice(unsigned seed) : moEngine(seed) {}

    size_t miBelow(size_t count) { return count == 0 ? 0 : moEngine() % count; }
    bool mbOneIn(size_t count) { return miBelow(count) == 0; }

    template <class Item, size_t size>
    const Item& moPick(const Item (&items)[size])
    {
        return items[miBelow(size)];
    }

    // Some of the items, in their order of choice, none twice; at least one.
    Texts moSome(const Texts& items, size_t most)
    {
        Texts chosen;
        for (size_t count = 1 + miBelow(most); chosen.size() < count;)
        {
            const std::wstring& item = items[miBelow(items.size())];
            if (std::ranges::count(chosen, item) == 0)
                chosen.push_back(item);
        }
        return chosen;
    }

    template <class Item>
    void mvShuffle(std::vector<Item>& items)
    {
        for (size_t index = items.size(); index > 1; --index)
            std::swap(items[index - 1], items[miBelow(index)]);
    }

private:
    std::mt19937 moEngine;
};

// The alphabet. Pairs that a file name cannot tell apart: case, and the characters that a name drops.
const std::pair<const wchar_t*, const wchar_t*> oTwins[] = {
    {L"1/2", L"12"}, {L"1\\2", L"12"}, {L"A", L"a"}, {L"\u0416", L"\u0436"}, {L"a:b", L"ab"}, {L"Mid", L"MID"}};
const Texts oConfigurations = {L"Default", L"A",   L"a",   L"1/2",          L"12",   L"1\\2", L".",
                               L"..",      L"a.",  L"",    L"CON",          L"NU",   L"L",    L"\u0416",
                               L"\u0436",  L"x_y", L"a b", L"\u65E5\u672C", L"COM1", L".a"};
const Texts oSheets = {L"Sheet1", L"A", L"a", L"1/2", L"12", L".", L"..", L"CON", L"\u0416", L"\u65E5", L"a b"};
const Texts oFlatPatterns = {L"FP", L"fp", L"A", L"a", L"1/2", L"..", L"a..b", L"CON", L"\u0416", L"x.", L"NU"};
const wchar_t* const oRevisions[] = {L"",   L"",    L"A",   L"a",      L".", L"..",
                                     L"NU", L"CON", L"1/2", L"\u0416", L"B."};
const wchar_t* const oStates[] = {L"", L"L", L"Released", L"..", L"x/y", L"\u0416", L".", L"$"};
const wchar_t* const oCardValues[] = {L"", L"", L"..", L"CON", L"NU", L"1/2", L"12", L"\u0416", L"a.", L"L"};
const Texts oNumbers = {L"1/2",    L"12",           L"A",  L"a",   L"..",  L"CON",
                        L"\u0416", L"\u65E5\u672C", L"N1", L"x.y", L"1\\2"};
const wchar_t* const oFolders[] = {L"F", L"f", L"\u0416", L"a.b", L"G", L"\u65E5\u672C", L"F\\G", L"G\\.x"};
const wchar_t* const oStems[] = {L"A", L"a", L"p", L"P", L"\u0416", L"\u65E5\u672C", L"a.b", L"x y", L"1.2"};

// The folder and the file of an output path pattern, each the administrator's text around the tags. Only the
// folders that name "Outside" lead out of the vault by their own text.
const wchar_t* const oFolderPatterns[] = {
    L"<Path>",
    L"<Path>",
    LR"(<Path>\<Configuration>)",
    LR"(<Path>\%Number%)",
    LR"(<Path>\%Name%)",
    LR"(<VaultPath>\.<Revision>.)",
    LR"(<Path>\<Revision>_<WorkflowState>)",
    LR"(<Path>\..\Out)",
    LR"(<VaultPath>\.\Out.<LatestRevision>)",
    LR"(<Path>\<Revision><WorkflowState>)",
    LR"(<VaultPath>\Out\<Filename>)",
    LR"(<VaultPath>\..\Outside)",
    LR"(C:\Scratch\Outside\<Revision>)",
};
enum FilePattern
{
    ByFilename,
    ByFilenameX,
    ByDefault,
    ByFilenameDotItem,
    ByLetter,
    ByItem,
    ByNumberAndFilename,
    ByRevisionAndState,
    ByFilenameAndName,
    ByName,
    FilePatterns
};
const wchar_t* const oFilePatterns[] = {
    L"<Filename>",
    L"<Filename>_x",
    L"<Filename>_<Extension>_<Configuration>",
    L"<Filename>.<Configuration>",
    L"f",
    L"<Configuration>",
    L"%Number%_<Filename>",
    L"<Revision><WorkflowState>",
    L"<Filename>_%Name%",
    L"%Name%",
};
static_assert(std::size(oFilePatterns) == FilePatterns);

constexpr long iAllItems = 2;
constexpr long iActiveItem = 4;
constexpr long iNamedItems = 8;
constexpr long iOneFileForAll = 2;
constexpr long iOneFileEach = 4;

enum class Kind
{
    Part,
    Drawing,
    Imported, // a STEP file, which the application imports as a part
};

Kind geKindOf(const std::wstring& path)
{
    return gbHasExtension(path, L"qvndrw") ? Kind::Drawing
           : gbHasExtension(path, L"step") ? Kind::Imported
                                           : Kind::Part;
}

// One file of the vault, as its content describes it to the stand-ins.
struct Source
{
    std::wstring moPath; // relative to the vault's root
    Kind meKind = Kind::Part;
    Texts moItems = {}; // configurations or sheets, the active one first
    Texts moFlatPatterns = {};
    std::wstring moNumber = {};
    std::map<std::wstring, std::wstring> moNames = {}; // the card's Name by item
    std::wstring moRevision = {};
    std::wstring moState = {};

    [[nodiscard]] std::wstring moItemKey() const
    {
        return meKind == Kind::Drawing ? L"sheet" : L"configuration";
    }

    [[nodiscard]] std::string moText() const
    {
        std::wstring text;
        for (const std::wstring& item : moItems)
            text += moItemKey() + L" = " + item + L'\n';
        for (const std::wstring& pattern : moFlatPatterns)
            text += L"flat pattern = " + pattern + L'\n';
        text += L"revision = " + moRevision + L"\nstate = " + moState + L"\ncard = @; Number; " + moNumber;
        for (const auto& [item, name] : moNames)
            text += L"\ncard = " + item + L"; Name; " + name;
        return goEncode(text, CP_UTF8);
    }

    static Source mzRead(const std::wstring& path, const std::string& content)
    {
        const KeyedText text(content);
        Source source{path, geKindOf(path)};
        source.moItems = text.moAll(source.moItemKey());
        source.moFlatPatterns = text.moAll(L"flat pattern");
        source.moRevision = text.moFirst(L"revision");
        source.moState = text.moFirst(L"state");
        for (const std::wstring& line : text.moAll(L"card"))
        {
            const auto fields = KeyedText::mzFields(line, 3);
            if (fields[1] == L"Number")
                source.moNumber = fields[2];
            else
                source.moNames[fields[0]] = fields[2];
        }
        return source;
    }
};

// What a source's output can hold: one item, one flat pattern of one configuration, or the whole file.
struct Item
{
    size_t miSource;
    std::wstring moName; // empty for the whole file
    std::wstring moFlatPattern = {};
    bool mbWhole = false;

    auto operator<=>(const Item&) const = default;
};

// A row read back, with what the checks need to know of its patterns.
struct Vault
{
    std::vector<Source> moSources; // in the order in which they are selected
    host::Variables moVariables;
    std::vector<FilePattern> moFilePatterns; // of each output path pattern; another text counts as ByDefault
    bool mbLeavesTheVault = false;           // by a pattern's own text

    explicit Vault(const VaultRow& row) : moVariables(row.moVariables)
    {
        for (const auto& [path, content] : row.moFiles)
            moSources.push_back(Source::mzRead(path, content));
        for (const wchar_t* name : {L"OutputPath", L"OutputPath2"})
        {
            const auto found = moVariables.find(name);
            if (found == moVariables.end())
                continue;
            const std::wstring pattern = found->second.moAsText();
            const std::wstring file = pattern.substr(pattern.rfind(L'\\') + 1);
            const auto known = std::ranges::find(oFilePatterns, file);
            moFilePatterns.push_back(known == std::end(oFilePatterns)
                                         ? ByDefault
                                         : static_cast<FilePattern>(known - std::begin(oFilePatterns)));
            mbLeavesTheVault |= pattern.find(goFileNameOf(oOutside)) != pattern.npos;
        }
        if (moFilePatterns.empty())
            moFilePatterns.push_back(ByDefault);
    }

    [[nodiscard]] int miNumber(const wchar_t* name) const
    {
        const auto found = moVariables.find(name);
        return found == moVariables.end() ? 0 : found->second.miAsInt();
    }
};

std::wstring goNotIn(const std::wstring& text, std::wstring_view characters)
{
    std::wstring kept;
    for (const wchar_t character : text)
    {
        if (character >= 0x20 && characters.find(character) == characters.npos)
            kept += character;
    }
    return kept;
}

// A flat pattern names a file of its own beside the output; one of these names no file there.
bool gbCannotNameAFile(const std::wstring& flatPattern)
{
    return goNotIn(flatPattern, LR"(\/:*?"<>|)") != flatPattern || flatPattern.find(L"..") != flatPattern.npos;
}

// The filled file name holds nothing but what a file name drops.
bool gbIsNameless(const std::wstring& values)
{
    return goNotIn(values, LR"(\/:*?"<>|. )").empty();
}

// Makes the row of one vault from the seed and its number, in steps that each take their own dice.
class VaultMaker
{
public:
    explicit VaultMaker(int number) : moDice(iSeed * 100003u + static_cast<unsigned>(number)) {}

    VaultRow moMake()
    {
        mvChooseTask();
        const size_t sources = 2 + moDice.miBelow(3);
        while (moSources.size() < sources)
            mvAddSource();
        mvAddAnotherSourcesOutput();
        moDice.mvShuffle(moSources);
        for (const Source& source : moSources)
            moRow.moFiles.emplace_back(source.moPath, source.moText());
        return moRow;
    }

private:
    void mvChooseTask()
    {
        host::Variables& variables = moRow.moVariables;
        const long formats[] = {5, 5, 8, 18};
        miFormat = moDice.moPick(formats);
        variables[L"FileFormat"] = static_cast<int>(miFormat);
        variables[L"ErrorLogPath"] = L"Logs";
        variables[L"FileCardData"] = L"Number;100;Number\nConfiguration;3;\n";
        variables[L"UsedVariables"] = L"Number,Name";
        variables[L"RefToSource"] = moDice.mbOneIn(2);
        if (miFormat == 8)
            variables[L"SheetMetalExportAs"] = moDice.mbOneIn(4) ? 0 : 1;

        const long which[] = {iAllItems, iAllItems, iAllItems, iActiveItem, iNamedItems};
        const long items = moDice.moPick(which);
        const long files = miFormat != 8 && moDice.mbOneIn(5) ? iOneFileForAll : iOneFileEach;
        for (const wchar_t* name : {L"OutputConfs", L"OutputSheets"})
            variables[name] = static_cast<int>(items);
        for (const wchar_t* name : {L"FileConfs", L"FileSheets"})
            variables[name] = static_cast<int>(files);
        if (items == iNamedItems)
        {
            const wchar_t* const named[] = {L"A", L"a", L"Default", L"12", L"Sheet1", L"CON"};
            const wchar_t* const name = moDice.moPick(named);
            variables[L"NamedConf"] = name;
            variables[L"NamedSheet"] = name;
        }

        // A STEP output named as another source of the run is rare by chance, so the pattern that makes it is
        // not.
        if (miFormat == 18 && moDice.mbOneIn(3))
            variables[L"OutputPath"] = LR"(<Path>\<Filename>_x)";
        else if (!moDice.mbOneIn(8))
            variables[L"OutputPath"] = moMakePattern();
        if (moDice.mbOneIn(4))
            variables[L"OutputPath2"] = moMakePattern();
    }

    std::wstring moMakePattern()
    {
        return moDice.moPick(oFolderPatterns) + (L'\\' + std::wstring(moDice.moPick(oFilePatterns)));
    }

    void mvAddSource()
    {
        const Kind kinds[] = {Kind::Part, Kind::Part, Kind::Part, Kind::Drawing, Kind::Imported};
        Kind kind = moDice.moPick(kinds);
        if (miFormat == 18 && kind == Kind::Drawing)
            kind = Kind::Part;

        // Often the name of an earlier source, in another folder or another case.
        std::wstring stem = moDice.moPick(oStems);
        if (!moSources.empty() && !moDice.mbOneIn(3))
        {
            stem = goFileNameOf(moSources.back().moPath);
            stem.resize(stem.rfind(L'.'));
            if (moDice.mbOneIn(2))
                CharUpperW(stem.data());
        }
        const wchar_t* const parts[] = {L".qvnprt", L".qvnprt", L".QVNPRT"};
        const std::wstring extension = kind == Kind::Drawing    ? L".qvndrw"
                                       : kind == Kind::Imported ? L".step"
                                                                : moDice.moPick(parts);
        const std::wstring path = moDice.moPick(oFolders) + (L'\\' + stem) + extension;
        static_cast<void>(mbPlace(moFilled(path), path));
    }

    // The vault holds one file at a path, whatever its case, and each source has a Number of its own.
    bool mbPlace(Source source, const std::wstring& path)
    {
        if (std::ranges::any_of(moSources, [&](const Source& other) {
                return gbEqualNoCase(other.moPath, path) || other.moNumber == source.moNumber;
            }))
            return false;
        source.moPath = path;
        moSources.push_back(std::move(source));
        return true;
    }

    Source moFilled(const std::wstring& path)
    {
        Source source{path, geKindOf(path)};
        const bool drawing = source.meKind == Kind::Drawing;
        source.moItems = moDice.moSome(drawing ? oSheets : oConfigurations, 3);
        if (moDice.mbOneIn(3))
        {
            const auto& [first, second] = moDice.moPick(oTwins);
            for (const wchar_t* twin : {first, second})
            {
                if (std::ranges::count(source.moItems, twin) == 0)
                    source.moItems.push_back(twin);
            }
        }
        if (miFormat == 8 && !drawing)
            source.moFlatPatterns = moDice.moSome(oFlatPatterns, 3);
        for (const std::wstring& item : source.moItems)
        {
            if (!moDice.mbOneIn(4))
                source.moNames[item] = moDice.moPick(oCardValues);
        }
        source.moNumber = oNumbers[moDice.miBelow(oNumbers.size())];
        source.moRevision = moDice.moPick(oRevisions);
        source.moState = moDice.moPick(oStates);
        return source;
    }

    // A file whose name is another's output name: A.qvnprt beside A_x.step, when the pattern makes A_x.step.
    void mvAddAnotherSourcesOutput()
    {
        const auto pattern = moRow.moVariables.find(L"OutputPath");
        if (miFormat != 18 || pattern == moRow.moVariables.end() ||
            pattern->second.moAsText() != LR"(<Path>\<Filename>_x)" || moDice.mbOneIn(4))
            return;
        const Source& first = moSources.front();
        const std::wstring path = first.moPath.substr(0, first.moPath.rfind(L'.')) + L"_x.step";
        for (int tries = 0; tries < 8 && !mbPlace(moFilled(path), path); ++tries)
        {
        }
    }

    Dice moDice;
    VaultRow moRow;
    std::vector<Source> moSources;
    long miFormat = 5;
};

// As C++ source, so that a printed vault can become a row.
std::string goQuoted(std::wstring_view text, const char* prefix = "L")
{
    std::string quoted = std::string(prefix) + '"';
    for (const char character : goEncode(text, CP_UTF8))
    {
        if (character == '\\' || character == '"')
            quoted += '\\';
        quoted += character == '\n' ? std::string("\\n") : std::string(1, character);
    }
    return quoted + '"';
}

std::string goQuotedValue(const Variant& value)
{
    if (value.vt == VT_BOOL)
        return value.boolVal != VARIANT_FALSE ? "true" : "false";
    return value.vt == VT_BSTR ? goQuoted(value.moAsText()) : goEncode(value.moAsText());
}

std::string goAsRow(const VaultRow& row)
{
    std::ostringstream text;
    text << "    {{";
    for (const auto& [path, content] : row.moFiles)
        text << (&path == &row.moFiles.front().first ? "{" : ",\n      {") << goQuoted(path) << ", "
             << goQuoted(goDecode(content, CP_UTF8), "") << '}';
    text << "},\n     {";
    for (const auto& [name, value] : row.moVariables)
        text << (name == row.moVariables.begin()->first ? "{" : ",\n      {") << goQuoted(name) << ", "
             << goQuotedValue(value) << '}';
    text << "}},\n";
    return text.str();
}

// As the error log can hold it: in the code page, which turns a letter that it lacks into a question mark.
std::wstring goAsLogged(const std::wstring& text)
{
    return goDecode(goEncode(text));
}

bool gbFindNoCase(const std::wstring& text, const std::wstring& part)
{
    return part.empty() || !std::ranges::search(text, part, [](wchar_t left, wchar_t right) {
                                return gbEqualNoCase({&left, 1}, {&right, 1});
                            }).empty();
}

std::wstring goOneLine(const std::string& content)
{
    std::wstring line = goDecode(content, CP_UTF8);
    giReplaceAll(line, L"\r\n", L" | ");
    giReplaceAll(line, L"\n", L" | ");
    return line;
}

// Vaults that broke a rule once, each kept as it was printed.
const VaultRow oKeptVaults[] = {
    // Configurations that a file name cannot tell apart: one output under the other's card, one lost silently.
    {{{LR"(F\A.qvnprt)", "configuration = 12\nconfiguration = \u0416\nconfiguration = \u0436\nrevision = "
                         "B.\nstate = .\ncard = @; Number; 1\\2"},
      {L"\u0416\\a.qvnprt", "configuration = .\nconfiguration = 1\\2\nconfiguration = 12\nrevision = "
                            "a\nstate = \u0416\ncard = @; Number; 1/2\ncard = 12; Name; NU"}},
     {{L"ErrorLogPath", L"Logs"},
      {L"FileCardData", L"Number;100;Number\nConfiguration;3;\n"},
      {L"FileConfs", 4},
      {L"FileFormat", 5},
      {L"OutputConfs", 2},
      {L"OutputPath", L"<VaultPath>\\.<Revision>.\\<Filename>.<Configuration>"},
      {L"UsedVariables", L"Number,Name"}}},
    // An empty revision between the pattern's dots: the flat patterns go beside the vault.
    {{{L"\u65E5\u672C\\1.2.step",
       "configuration = 1/2\nconfiguration = CON\nflat pattern = A\nrevision = \nstate = ..\ncard = @; Number; a"}},
     {{L"ErrorLogPath", L"Logs"},
      {L"FileCardData", L"Number;100;Number\nConfiguration;3;\n"},
      {L"FileConfs", 4},
      {L"FileFormat", 8},
      {L"OutputConfs", 2},
      {L"OutputPath", L"<VaultPath>\\.<Revision>.\\%Number%_<Filename>"},
      {L"SheetMetalExportAs", 1},
      {L"UsedVariables", L"Number,Name"}}},
    // Configurations alike but for case: the macro stopped at the second one's card values, and lost both.
    {{{LR"(F\p.qvnprt)",
       "configuration = Mid\nconfiguration = MID\nrevision = A\nstate = L\ncard = @; Number; N1"},
      {LR"(G\q.qvnprt)", "configuration = Default\nrevision = A\nstate = L\ncard = @; Number; N2"}},
     {{L"ErrorLogPath", L"Logs"},
      {L"FileCardData", L"Number;100;Number\nConfiguration;3;\n"},
      {L"FileConfs", 4},
      {L"FileFormat", 5},
      {L"OutputConfs", 2},
      {L"UsedVariables", L"Number,Name"}}},
    // Flat patterns of two configurations alike but for case: one file under the other's card, and no word.
    {{{LR"(a.b\A.step)",
       "configuration = L\nconfiguration = Mid\nconfiguration = MID\nflat pattern = x.\n"
       "flat pattern = \u0416\nrevision = 1/2\nstate = \ncard = @; Number; a\ncard = Mid; Name; 12"}},
     {{L"ErrorLogPath", L"Logs"},
      {L"FileCardData", L"Number;100;Number\nConfiguration;3;\n"},
      {L"FileConfs", 4},
      {L"FileFormat", 8},
      {L"OutputConfs", 2},
      {L"SheetMetalExportAs", 1},
      {L"UsedVariables", L"Number,Name"}}},
};
} // namespace

class VaultRulesTest : public RunTest
{
protected:
    // What the run left where it could write, and what each source's item came to.
    struct Seen
    {
        HRESULT mlResult = S_OK;
        std::wstring moLog;
        std::vector<std::string> moOutputs;
        std::set<Item> moCovered;
        std::vector<std::pair<std::string, std::wstring>> moFaults; // the rule's kind, and what broke it
    };

    // Runs one vault, and on a broken rule prints it with what became of it; the header says how to reach it.
    void mvCheck(const VaultRow& row, const std::string& header)
    {
        const Vault vault(row);
        mvClearVault();
        moStore.miDefineVariable(L"Configuration");
        for (const auto& [path, content] : row.moFiles)
            moStore.moPutFile(path, content);
        const FileStates outsideBefore = moFilesOutsideTheVault();
        const Texts driveBefore = moTopOfDrive();

        mvNewTask(TaskType::Convert, vault.moVariables);
        Texts selection;
        for (const Source& source : vault.moSources)
            selection.push_back(source.moPath);
        Seen seen;
        const bool hadFailures = HasFailure();
        seen.mlResult = mlRunOn(selection);
        seen.moLog = moErrorLog();
        if (seen.mlResult != S_OK)
            mvFault(seen, "0 the run fails",
                    goFormat(L"the run answers 0x%08lX", static_cast<unsigned long>(seen.mlResult)));

        mvCheckSources(vault, seen);
        mvCheckOutputs(vault, seen);
        mvCheckOutside(vault, outsideBefore, driveBefore, seen);
        mvCheckItems(vault, seen);
        mvCount(seen);
        if (!seen.moFaults.empty() || HasFailure() != hadFailures)
            ADD_FAILURE() << header << "\n  as a row of the kept vaults:\n" << goAsRow(row) << moDescribe(seen);
    }

    // The kind comes first, as "<number of the rule> <what broke it>".
    static void mvFault(Seen& seen, const char* kind, const std::wstring& fault)
    {
        seen.moFaults.emplace_back(kind, fault);
    }

    // 3. No source changes, in the vault or on the disk, unless it is its own output.
    void mvCheckSources(const Vault& vault, Seen& seen) const
    {
        const char* const kind = "3 a source changes";
        for (const Source& source : vault.moSources)
        {
            const host::StoredFile* stored = moStore.mpFindFile(source.moPath);
            if (!stored)
            {
                mvFault(seen, kind, L"the source '" + source.moPath + L"' is gone from the vault");
                continue;
            }
            for (size_t version = 1; version < stored->moVersions.size(); ++version)
            {
                const KeyedText text(stored->moVersions[version].moContent);
                if (!gbEqualNoCase(text.moFirst(L"source"), moInVault(source.moPath)))
                    mvFault(seen, kind,
                            goFormat(L"the source '%s' has a version %d that is not its own output: %s",
                                     source.moPath, static_cast<int>(version + 1),
                                     goOneLine(stored->moVersions[version].moContent)));
            }
            const std::string latest = stored->moGetVersion().moContent;
            if (gbFileExists(stored->moPath) && goReadFile(stored->moPath) != latest)
                mvFault(seen, kind,
                        L"the local copy of the source '" + source.moPath + L"' holds " +
                            goOneLine(goReadFile(stored->moPath)));
        }
    }

    // 1. Each output in the vault holds the item that its card names. A source that is its own output counts.
    void mvCheckOutputs(const Vault& vault, Seen& seen) const
    {
        for (const std::wstring& path : moVaultFiles())
        {
            const host::StoredFile& stored = moStored(path);
            if ((mpSourceAt(vault, path) && stored.moVersions.size() == 1) ||
                path.ends_with(mpInstance->moGuid + L".log"))
                continue;
            const std::string content = stored.moGetVersion().moContent;
            const std::wstring number = moCardValue(path, L"Number").moAsText();
            const std::wstring configuration = moCardValue(path, L"Configuration").moAsText();
            seen.moOutputs.push_back(goEncode(goFormat(L"%s: %s [card: Number %s, Configuration %s]", path,
                                                       goOneLine(content), number, configuration),
                                              CP_UTF8));

            const auto item = moItemIn(vault, content);
            const std::wstring where = L"the output '" + path + L"' ";
            if (!item)
            {
                mvFault(seen, "1 an output holds no item",
                        where + L"holds no item of a source: " + goOneLine(content));
                continue;
            }
            const Source& source = vault.moSources[item->miSource];
            if (number != source.moNumber)
                mvFault(seen, "1 an output under another source's card",
                        where + L"holds an item of '" + source.moPath + L"' under the card of Number '" +
                            number + L"'");
            const std::wstring held = KeyedText(content).moFirst(source.moItemKey());
            if (!item->mbWhole && configuration != held)
                mvFault(seen, "1 an output under another item's card",
                        where + L"holds the item '" + held + L"' under the card of the item '" + configuration +
                            L"'");
            if (!moChosenItems(vault).contains(*item))
                mvFault(seen, "1 an output of an item not chosen",
                        where + L"holds '" + held + L"', which the task did not choose of '" + source.moPath +
                            L"'");
            seen.moCovered.insert(*item);
        }
    }

    // 2. Outside the vault, only the folder that a pattern names gets files, and those hold items.
    void mvCheckOutside(const Vault& vault, const FileStates& before, const Texts& driveBefore,
                        Seen& seen) const
    {
        const char* const kind = "2 a file outside the vault";
        const std::wstring outside = goFileNameOf(oOutside) + L'\\';
        for (const auto& [path, state] : moFilesOutsideTheVault())
        {
            if (const auto found = before.find(path); found != before.end() && found->second == state)
                continue;
            const std::wstring full = moScratch(path);
            const std::string content = goReadFile(full);
            seen.moOutputs.push_back(goEncode(full + L": " + goOneLine(content), CP_UTF8));
            if (!vault.mbLeavesTheVault || !path.starts_with(outside))
            {
                mvFault(seen, kind, L"the file '" + full + L"' is written outside the vault");
                continue;
            }
            if (const auto item = moItemIn(vault, content))
                seen.moCovered.insert(*item);
            else
                mvFault(seen, "1 an output holds no item",
                        L"the file '" + full + L"' holds no item of a source");
        }
        if (moTopOfDrive() != driveBefore)
            mvFault(seen, kind, L"the top of drive C: has changed");
    }

    // 4. Success only when every chosen item has its output; 5. the log names each one that has none.
    void mvCheckItems(const Vault& vault, Seen& seen) const
    {
        const Texts lines = goSplit(seen.moLog, L'\n');
        const auto named = [&](const std::wstring& path, const std::wstring& name) {
            return std::ranges::any_of(lines, [&](const std::wstring& line) {
                return gbFindNoCase(line, goAsLogged(path)) && line.find(goAsLogged(name)) != line.npos;
            });
        };
        const std::set<Item> chosen = moChosenItems(vault);
        for (const Item& item : chosen)
        {
            if (seen.moCovered.contains(item))
                continue;
            const Source& source = vault.moSources[item.miSource];
            const std::wstring what = moDescribe(vault, item) + L" has no output";
            if (mpInstance->miStatus == TaskStatus::Succeeded)
                mvFault(seen, "4 success with an item lost", L"the run succeeds, but " + what);
            // Where the source has but one item, or no name can be made of it, naming the source says which.
            const bool alone = std::ranges::count(chosen, item.miSource, &Item::miSource) == 1;
            const std::wstring name = item.mbWhole                 ? std::wstring()
                                      : item.moFlatPattern.empty() ? item.moName
                                                                   : item.moFlatPattern;
            if (!named(source.moPath, {}))
                mvFault(seen, "5 the log names no source of a lost item",
                        L"the log names not even its file: " + what);
            else if (!alone && !mbCannotName(vault, item) && !named(source.moPath, name))
                mvFault(seen, "5 the log names the source, not the lost item",
                        L"the log names its file only: " + what);
        }
    }

    static std::wstring moDescribe(const Vault& vault, const Item& item)
    {
        const std::wstring source = L"'" + vault.moSources[item.miSource].moPath + L"'";
        if (item.mbWhole)
            return L"the whole of " + source;
        const std::wstring of = L"the item '" + item.moName + L"' of " + source;
        return item.moFlatPattern.empty() ? of : L"the flat pattern '" + item.moFlatPattern + L"' of " + of;
    }

    // Each kind of broken rule: in how many vaults, how many times.
    void mvCount(const Seen& seen)
    {
        ++miVaults;
        std::set<std::string> kinds;
        for (const auto& [kind, fault] : seen.moFaults)
        {
            auto& [vaults, times] = moTally[kind];
            vaults += kinds.insert(kind).second ? 1 : 0;
            ++times;
        }
    }

    void mvPrintTally(const std::string& what) const
    {
        std::printf("Ran %d %s\n", miVaults, what.c_str());
        for (const auto& [kind, counts] : moTally)
            std::printf("  broken in %d: %s (%d times)\n", counts.first, kind.c_str(), counts.second);
    }

    // A name that leaves the item's file without a name, or a flat pattern of the source that names none.
    static bool mbCannotName(const Vault& vault, const Item& item)
    {
        const Source& source = vault.moSources[item.miSource];
        if (!item.moFlatPattern.empty() && std::ranges::any_of(source.moFlatPatterns, gbCannotNameAFile))
            return true;
        const auto name = source.moNames.find(item.moName);
        const std::wstring cardName = name == source.moNames.end() ? std::wstring() : name->second;
        return std::ranges::all_of(vault.moFilePatterns, [&](FilePattern pattern) {
            switch (pattern)
            {
            case ByItem:
                return !item.mbWhole && gbIsNameless(item.moName);
            case ByRevisionAndState:
                return gbIsNameless(source.moRevision + source.moState);
            case ByName:
                return gbIsNameless(cardName);
            default:
                return false;
            }
        });
    }

    // The items that the task's settings choose, of each source.
    static std::set<Item> moChosenItems(const Vault& vault)
    {
        std::set<Item> items;
        const long which = vault.miNumber(L"OutputConfs");
        const bool whole = vault.miNumber(L"FileConfs") == iOneFileForAll;
        const bool flatPatternFiles =
            vault.miNumber(L"FileFormat") == 8 && vault.miNumber(L"SheetMetalExportAs") == 1;
        for (size_t index = 0; index < vault.moSources.size(); ++index)
        {
            const Source& source = vault.moSources[index];
            Texts chosen;
            for (const std::wstring& item : source.moItems)
            {
                if (which == iAllItems || (which == iActiveItem && item == source.moItems.front()) ||
                    (which == iNamedItems && mbIsNamed(vault, source, item)))
                    chosen.push_back(item);
            }
            if (whole && !chosen.empty())
                items.insert({index, {}, {}, true});
            for (const std::wstring& item : whole ? Texts() : chosen)
            {
                if (flatPatternFiles && source.meKind != Kind::Drawing)
                {
                    for (const std::wstring& pattern : source.moFlatPatterns)
                        items.insert({index, item, pattern});
                }
                else
                    items.insert({index, item});
            }
        }
        return items;
    }

    // A configuration's name is matched in any case, a sheet's as it is.
    static bool mbIsNamed(const Vault& vault, const Source& source, const std::wstring& item)
    {
        const std::wstring named = vault.moVariables.at(L"NamedConf").moAsText();
        return source.meKind == Kind::Drawing ? item == named : gbEqualNoCase(item, named);
    }

    // The item that an output's content is of, by its source line.
    [[nodiscard]] std::optional<Item> moItemIn(const Vault& vault, const std::string& content) const
    {
        const KeyedText text(content);
        for (size_t index = 0; index < vault.moSources.size(); ++index)
        {
            const Source& source = vault.moSources[index];
            if (!gbEqualNoCase(text.moFirst(L"source", L"none"), moInVault(source.moPath)))
                continue;
            if (vault.miNumber(L"FileConfs") == iOneFileForAll)
                return Item{index, {}, {}, true};
            return Item{index, text.moFirst(source.moItemKey()), text.moFirst(L"flat pattern")};
        }
        return std::nullopt;
    }

    static const Source* mpSourceAt(const Vault& vault, const std::wstring& path)
    {
        const auto found = std::ranges::find_if(
            vault.moSources, [&](const Source& source) { return gbEqualNoCase(source.moPath, path); });
        return found == vault.moSources.end() ? nullptr : &*found;
    }

    std::string moDescribe(const Seen& seen) const
    {
        std::ostringstream text;
        text << "  seen: status " << mpInstance->miStatus << ", " << goEncode(mpInstance->moMessage, CP_UTF8)
             << "\n  files written:\n";
        for (const std::string& output : seen.moOutputs)
            text << "    " << output << '\n';
        text << "  log:\n" << goEncode(seen.moLog, CP_UTF8) << "  broken:\n";
        for (const auto& [kind, fault] : seen.moFaults)
            text << "    " << kind.substr(0, 1) << ". " << goEncode(fault, CP_UTF8) << '\n';
        return text.str();
    }

    // Every file of the vault goes, and what the run left in its folders and outside.
    void mvClearVault()
    {
        for (const std::wstring& path : moVaultFiles())
        {
            host::StoredFile& file = moStored(path);
            file.moLockComputer.clear();
            moStore.mvDelete(file, true);
        }
        for (const std::wstring& folder : {moStore.moGetRoot(), oOutside})
        {
            std::error_code error;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            {
                if (!entry.is_directory())
                    gbDeleteFile(entry.path().native());
            }
        }
    }

    FileStates moFilesOutsideTheVault() const
    {
        return goFilesBelow(moFolder, {L"Vault", L"Workstation", L"Temp"});
    }

    static Texts moTopOfDrive()
    {
        Texts names;
        for (const auto& entry : std::filesystem::directory_iterator(LR"(C:\)"))
            names.push_back(entry.path().native());
        return names;
    }

    int miVaults = 0;
    std::map<std::string, std::pair<int, int>> moTally;
};

class GeneratedVaultsTest : public VaultRulesTest, public testing::WithParamInterface<int>
{
};

TEST_P(GeneratedVaultsTest, KeepTheRulesOfEveryRun)
{
    for (int number = GetParam(); number < iCount; number += iShards)
    {
        mvCheck(
            VaultMaker(number).moMake(),
            goEncode(goFormat(L"Vault %d of seed %d (QVT_GENERATED_SEED=%d QVT_GENERATED_COUNT=%d reaches it)",
                              number, static_cast<int>(iSeed), static_cast<int>(iSeed), number + 1)));
    }
    mvPrintTally(goEncode(goFormat(L"vaults of seed %d", static_cast<int>(iSeed))));
}

INSTANTIATE_TEST_SUITE_P(Seeded, GeneratedVaultsTest, testing::Range(0, iShards));

TEST_F(VaultRulesTest, KeptVaultsKeepTheRules)
{
    for (size_t row = 0; row < std::size(oKeptVaults); ++row)
        mvCheck(oKeptVaults[row], "Kept vault " + std::to_string(row + 1));
    mvPrintTally("kept vaults");
}
