#include "vault/SafeArr.h"
#include "tests/support/Fixtures.h"

using SafeArrTest = MachineTest;

namespace
{
// The record's size and then its fields' offsets, as the registered type library has them.
template <class Record>
std::vector<size_t> goRegisteredLayout()
{
    ComPtr<ITypeLib> library;
    glCheck(LoadRegTypeLib(LIBID_KovHostLib, 5, 28, 9, library.mpPut()));
    const auto info = goGet(library, &ITypeLib::GetTypeInfoOfGuid, __uuidof(Record));

    TYPEATTR* type = nullptr;
    glCheck(info->GetTypeAttr(&type));
    std::vector<size_t> layout{type->cbSizeInstance};
    for (UINT index = 0; index < type->cVars; ++index)
    {
        VARDESC* field = nullptr;
        glCheck(info->GetVarDesc(index, &field));
        layout.push_back(field->oInst);
        info->ReleaseVarDesc(field);
    }
    info->ReleaseTypeAttr(type);
    return layout;
}
} // namespace

TEST_F(SafeArrTest, HeaderAndTypeLibraryHaveTheHostsLayouts)
{
    EXPECT_THAT(goRegisteredLayout<SelectedFileRecord>(), ElementsAre(60, 0, 4, 8, 16, 24, 32, 40, 44, 48, 56));
    EXPECT_THAT(goRegisteredLayout<StatusFileRecord>(), ElementsAre(16, 0, 4, 8, 12));
    EXPECT_THAT(goRegisteredLayout<MenuCommandRecord>(), ElementsAre(24, 0, 4, 12, 16));
    EXPECT_THAT(goRegisteredLayout<SetupPageRecord>(), ElementsAre(20, 0, 8, 12));
    EXPECT_THAT(goRegisteredLayout<FileIdRecord>(), ElementsAre(8, 0, 4));

    EXPECT_THAT(
        (std::vector{offsetof(SelectedFileRecord, moPath), offsetof(SelectedFileRecord, moConfiguration),
                     offsetof(SelectedFileRecord, miKind), offsetof(SelectedFileRecord, miVersion),
                     offsetof(MenuCommandRecord, moMenuText), offsetof(MenuCommandRecord, moStatusText),
                     offsetof(SetupPageRecord, miWindow), offsetof(SetupPageRecord, mpAddIn)}),
        ElementsAre(16, 24, 40, 44, 4, 16, 8, 12));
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
