#include "vault/SafeArr.h"
#include "tests/support/Fixtures.h"
#include "util/Text.h"

using SafeArrTest = MachineTest;

namespace
{
struct Field
{
    const char* mpName;
    size_t miOffset;
    VARTYPE miType;
    size_t miHeaderOffset;
};

struct Layout
{
    const char* mpName;
    size_t miSize;
    size_t miHeaderSize;
    std::vector<Field> moFields;
};

#define FIELD(record, field, offset, type)                                                                     \
    Field                                                                                                      \
    {                                                                                                          \
#field, offset, type, offsetof(record, field)                                                          \
    }

// The host's wire layouts, written out apart from the IDL: the header, the type library and the stand-in host
// are all made from that one IDL, and would agree on a swapped or moved field.
const Layout oHostRecords[] = {
    {"SelectedFileRecord",
     60,
     sizeof(SelectedFileRecord),
     {FIELD(SelectedFileRecord, miID, 0, VT_I4), FIELD(SelectedFileRecord, miFolderID, 4, VT_I4),
      FIELD(SelectedFileRecord, miReserved1, 8, VT_I8), FIELD(SelectedFileRecord, moPath, 16, VT_BSTR),
      FIELD(SelectedFileRecord, moConfiguration, 24, VT_BSTR),
      FIELD(SelectedFileRecord, miReserved2, 32, VT_I8), FIELD(SelectedFileRecord, miKind, 40, VT_I4),
      FIELD(SelectedFileRecord, miVersion, 44, VT_I4), FIELD(SelectedFileRecord, miReserved3, 48, VT_I8),
      FIELD(SelectedFileRecord, miReserved4, 56, VT_I4)}},
    {"StatusFileRecord",
     16,
     sizeof(StatusFileRecord),
     {FIELD(StatusFileRecord, miFileID, 0, VT_I4), FIELD(StatusFileRecord, miKind, 4, VT_I4),
      FIELD(StatusFileRecord, miFolderID, 8, VT_I4), FIELD(StatusFileRecord, miVersion, 12, VT_I4)}},
    {"MenuCommandRecord",
     24,
     sizeof(MenuCommandRecord),
     {FIELD(MenuCommandRecord, miCommandID, 0, VT_I4), FIELD(MenuCommandRecord, moMenuText, 4, VT_BSTR),
      FIELD(MenuCommandRecord, miFlags, 12, VT_I4), FIELD(MenuCommandRecord, moStatusText, 16, VT_BSTR)}},
    {"SetupPageRecord",
     20,
     sizeof(SetupPageRecord),
     {FIELD(SetupPageRecord, moName, 0, VT_BSTR), FIELD(SetupPageRecord, miWindow, 8, VT_I4),
      FIELD(SetupPageRecord, mpAddIn, 12, VT_UNKNOWN)}},
    {"FileIdRecord",
     8,
     sizeof(FileIdRecord),
     {FIELD(FileIdRecord, miFileID, 0, VT_I4), FIELD(FileIdRecord, miFolderID, 4, VT_I4)}},
    {"AddResultRecord",
     32,
     sizeof(AddResultRecord),
     {FIELD(AddResultRecord, miReserved1, 0, VT_I4), FIELD(AddResultRecord, miFileID, 4, VT_I4),
      FIELD(AddResultRecord, miFolderID, 8, VT_I4), FIELD(AddResultRecord, mlResult, 12, VT_I4),
      FIELD(AddResultRecord, moPath, 16, VT_BSTR), FIELD(AddResultRecord, miReserved2, 24, VT_I8)}},
    {"ListingColumnRecord",
     28,
     sizeof(ListingColumnRecord),
     {FIELD(ListingColumnRecord, miReserved1, 0, VT_I4), FIELD(ListingColumnRecord, miReserved2, 4, VT_I8),
      FIELD(ListingColumnRecord, miType, 12, VT_I4), FIELD(ListingColumnRecord, miReserved3, 16, VT_I8),
      FIELD(ListingColumnRecord, miReserved4, 24, VT_I4)}},
    {"ListingRowRecord",
     104,
     sizeof(ListingRowRecord),
     {FIELD(ListingRowRecord, miFileID, 0, VT_I4), FIELD(ListingRowRecord, miFolderID, 4, VT_I4),
      FIELD(ListingRowRecord, miReserved1, 8, VT_I4), FIELD(ListingRowRecord, miVersion, 12, VT_I4),
      FIELD(ListingRowRecord, miReserved2, 16, VT_I8), FIELD(ListingRowRecord, miReserved3, 24, VT_I8),
      FIELD(ListingRowRecord, miReserved4, 32, VT_I8), FIELD(ListingRowRecord, miReserved5, 40, VT_I8),
      FIELD(ListingRowRecord, miReserved6, 48, VT_I8), FIELD(ListingRowRecord, miReserved7, 56, VT_I8),
      FIELD(ListingRowRecord, miReserved8, 64, VT_I8), FIELD(ListingRowRecord, miReserved9, 72, VT_I8),
      FIELD(ListingRowRecord, miFlags, 80, VT_I2), FIELD(ListingRowRecord, miReserved10, 82, VT_I2),
      FIELD(ListingRowRecord, miReserved11, 84, VT_I4), FIELD(ListingRowRecord, mpValues, 88, VT_I8),
      FIELD(ListingRowRecord, miReserved13, 96, VT_I8)}},
    {"RevisionRecord",
     24,
     sizeof(RevisionRecord),
     {FIELD(RevisionRecord, miReserved, 0, VT_I4), FIELD(RevisionRecord, miVersion, 4, VT_I4),
      FIELD(RevisionRecord, moRevision, 8, VT_BSTR), FIELD(RevisionRecord, moState, 16, VT_BSTR)}},
    {"AddInInfo",
     36,
     sizeof(AddInInfo),
     {FIELD(AddInInfo, moName, 0, VT_BSTR), FIELD(AddInInfo, moMaker, 8, VT_BSTR),
      FIELD(AddInInfo, moDescription, 16, VT_BSTR), FIELD(AddInInfo, miVersion, 24, VT_I4),
      FIELD(AddInInfo, miRequiredHostMajor, 28, VT_I4), FIELD(AddInInfo, miRequiredHostMinor, 32, VT_I4)}},
    {"KovCmd",
     48,
     sizeof(KovCmd),
     {FIELD(KovCmd, miType, 0, VT_I4), FIELD(KovCmd, miParentWindow, 4, VT_I4),
      FIELD(KovCmd, miReserved1, 8, VT_I8), FIELD(KovCmd, mpVault, 16, VT_UNKNOWN),
      FIELD(KovCmd, moComment, 24, VT_BSTR), FIELD(KovCmd, miReserved2, 32, VT_I4),
      FIELD(KovCmd, mpObject, 36, VT_UNKNOWN), FIELD(KovCmd, miReserved3, 44, VT_I2),
      FIELD(KovCmd, mbCancel, 46, VT_BOOL)}},
};

#undef FIELD

// One line a record: its name and size, then each field's name, offset and type.
std::string goDescribe(const std::string& name, size_t size,
                       const std::vector<std::tuple<std::string, size_t, VARTYPE>>& fields)
{
    std::string line = name + ' ' + std::to_string(size) + ':';
    for (const auto& [field, offset, type] : fields)
        line += ' ' + field + '@' + std::to_string(offset) + '/' + std::to_string(type);
    return line;
}

std::vector<std::string> goExpectedLayouts(bool header)
{
    std::vector<std::string> lines;
    for (const auto& [name, size, headerSize, fields] : oHostRecords)
    {
        std::vector<std::tuple<std::string, size_t, VARTYPE>> described;
        for (const auto& [field, offset, type, headerOffset] : fields)
            described.emplace_back(field, header ? headerOffset : offset, type);
        lines.push_back(goDescribe(name, header ? headerSize : size, described));
    }
    return lines;
}

// Every record that the registered type library holds, in its order.
std::vector<std::string> goRegisteredLayouts()
{
    ComPtr<ITypeLib> library;
    glCheck(LoadRegTypeLib(LIBID_KovHostLib, 5, 28, 9, library.mpPut()));
    std::vector<std::string> lines;
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index)
    {
        TYPEKIND kind{};
        glCheck(library->GetTypeInfoType(index, &kind));
        if (kind != TKIND_RECORD)
            continue;

        const auto info = goGet(library, &ITypeLib::GetTypeInfo, index);
        const auto nameOf = [&](MEMBERID member) {
            _bstr_t name;
            glCheck(info->GetDocumentation(member, name.GetAddress(), nullptr, nullptr, nullptr));
            return goEncode(goText(name));
        };
        TYPEATTR* type = nullptr;
        glCheck(info->GetTypeAttr(&type));
        std::vector<std::tuple<std::string, size_t, VARTYPE>> fields;
        for (UINT member = 0; member < type->cVars; ++member)
        {
            VARDESC* field = nullptr;
            glCheck(info->GetVarDesc(member, &field));
            fields.emplace_back(nameOf(field->memid), field->oInst, field->elemdescVar.tdesc.vt);
            info->ReleaseVarDesc(field);
        }
        lines.push_back(goDescribe(nameOf(MEMBERID_NIL), type->cbSizeInstance, fields));
        info->ReleaseTypeAttr(type);
    }
    return lines;
}
} // namespace

TEST_F(SafeArrTest, HeaderAndTypeLibraryHaveTheHostsLayouts)
{
    EXPECT_THAT(goRegisteredLayouts(), ElementsAreArray(goExpectedLayouts(false)));
    EXPECT_THAT(goExpectedLayouts(true), ElementsAreArray(goExpectedLayouts(false)));
}

TEST_F(SafeArrTest, DestroyingARecordArrayFreesItsStringsAndInterfaces)
{
    constexpr size_t largeText = 1 << 20; // too large for the cache of freed strings
    const auto heapInUse = [] {
        size_t total = 0;
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(GetProcessHeap(), &entry);)
            total += entry.wFlags & PROCESS_HEAP_ENTRY_BUSY ? entry.cbData : 0;
        return total;
    };

    const size_t before = heapInUse();
    {
        const SafeArr<SetupPageRecord> pages(3);
        for (SetupPageRecord& page : pages)
            page = {SysAllocStringLen(nullptr, largeText), 0, goCreate<host::CmdManager>().mpDetach()};
        EXPECT_EQ(ModuleLock::mzCount(), 3);
        EXPECT_GT(heapInUse(), before + 3 * largeText);
    }
    EXPECT_EQ(ModuleLock::mzCount(), 0);
    EXPECT_LT(heapInUse(), before + largeText);
}

TEST_F(SafeArrTest, WhatIsHandedOverOrBorrowedIsLeftUnlockedAndAlive)
{
    SAFEARRAY* array = gpCopyToArray(std::vector<FileIdRecord>{{1, 2}, {3, 4}});
    EXPECT_EQ(SafeArr<FileIdRecord>(array, ArrayUse::Borrow)[1].miFileID, 3);
    EXPECT_RAISES(SafeArr<SelectedFileRecord>(array, ArrayUse::Borrow).end(), DISP_E_TYPEMISMATCH);
    EXPECT_RAISES(SafeArr<BSTR>(array, ArrayUse::Borrow).end(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(array->cLocks, 0u);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    EXPECT_EQ(SafeArr<FileIdRecord>(SafeArr<FileIdRecord>(0).mpHandOver(), ArrayUse::Own).miCount(), 0);
}

TEST_F(SafeArrTest, AnOutArgumentFillsTheWrapper)
{
    const auto give = [](SAFEARRAY** slot, SAFEARRAY* array) { *slot = array; };
    SafeArr<long> numbers;
    give(numbers.moOut(), nullptr);
    EXPECT_EQ(numbers.miCount(), 0);

    SAFEARRAY* array = gpCopyToArray(std::vector<long>{7, 8});
    for (int round = 0; round < 2; ++round) // the second time, the wrapper's own array comes back
    {
        give(numbers.moOut(), array);
        EXPECT_THAT(std::vector(numbers.begin(), numbers.end()), ElementsAre(7, 8));
        EXPECT_EQ(array->cLocks, 1u);
    }
}

TEST_F(SafeArrTest, SaysSoWhenTheTypeLibraryIsMissing)
{
    ASSERT_EQ(UnRegisterTypeLib(LIBID_KovHostLib, 5, 28, 9, SYS_WIN64), S_OK);
    try
    {
        const SafeArr<FileIdRecord> array(1);
        FAIL();
    }
    catch (const _com_error& error)
    {
        EXPECT_EQ(goText(error.Description()), L"Couldn't get record info from guids.");
    }
}
