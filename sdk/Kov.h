// The vault host's API: its interfaces and records, and the names of its numbers.
#pragma once

#include "framework/Platform.h"

#include "sdk/KovHost.h"

#include <cstddef>

// The IDL compiler leaves out the identifiers of records.
// clang-format off
__CRT_UUID_DECL(SelectedFileRecord, 0xb99636df, 0x03a6, 0x493c, 0x8c, 0xe4, 0xe3, 0x6e, 0xab, 0x5c, 0x5b, 0x49)
__CRT_UUID_DECL(StatusFileRecord, 0x53f1929c, 0x9d89, 0x4d23, 0x8c, 0x7e, 0x01, 0xcb, 0x72, 0xd1, 0x21, 0x51)
__CRT_UUID_DECL(MenuCommandRecord, 0x7eb4bc28, 0x5d9a, 0x416e, 0xa3, 0x2f, 0x2d, 0x8e, 0x50, 0xc5, 0xf1, 0x3f)
__CRT_UUID_DECL(SetupPageRecord, 0xa03c678e, 0xec0b, 0x49cf, 0xb6, 0x06, 0x0c, 0x40, 0x5b, 0x63, 0x80, 0xe9)
__CRT_UUID_DECL(FileIdRecord, 0x673fcaeb, 0x8e07, 0x4e8e, 0x83, 0x68, 0xac, 0xe2, 0xad, 0xd7, 0x81, 0x3c)
__CRT_UUID_DECL(AddResultRecord, 0x449a16c9, 0xaa14, 0x4ca7, 0x91, 0x39, 0x74, 0xf8, 0x1d, 0xae, 0xc2, 0x14)
__CRT_UUID_DECL(ListingColumnRecord, 0xb7bdde05, 0xe669, 0x4795, 0x8c, 0x7c, 0x62, 0xf8, 0x7c, 0x2c, 0xc8, 0x87)
__CRT_UUID_DECL(ListingRowRecord, 0xcb326add, 0xe386, 0x4c81, 0x8f, 0xc7, 0x13, 0x18, 0xfd, 0xd0, 0xeb, 0x08)
// clang-format on

// Where the record types are found at run time.
namespace KovTypeLibrary
{
constexpr WORD Major = 5;
constexpr WORD Minor = 28;
constexpr LCID Locale = 9;
} // namespace KovTypeLibrary

enum KovCmdType : long
{
    HookSetupPages = 40,
    HookSetupConfirm = 41,
    HookShowDetails = 42,
    HookRunTask = 43,
    HookPrepareLaunch = 44,
    HookConfirmLaunch = 45,
};

namespace TaskStatus
{
constexpr long Running = 3;
constexpr long Paused = 5;
constexpr long CancelRequested = 6;
constexpr long Succeeded = 7;
constexpr long Finished = 8;
constexpr long Failed = 9;
constexpr long PauseRequested = 10;
constexpr long ResumeRequested = 11;
} // namespace TaskStatus

namespace SelectionKind
{
constexpr long File = 1;
constexpr long Folder = 2;
} // namespace SelectionKind

namespace KovUtility
{
constexpr long CardUpdate = 2;
constexpr long CheckIn = 6;
constexpr long References = 8;
constexpr long VariableList = 9;
constexpr long Get = 12;
constexpr long Listing = 13;
constexpr long Add = 16;
} // namespace KovUtility

// The batch listing: the options of a run, the columns that a request names, and the flags of a row.
namespace ListingOption
{
constexpr long Configurations = 2; // a row for each configuration
constexpr long References = 4;
constexpr long Drawings = 8; // of each listed file
constexpr long AsBuilt = 16; // references in the versions that were referred to, else the latest
} // namespace ListingOption

enum KovColType : long
{
    KovCol_Name = 1,
    KovCol_Path = 5,
    KovCol_Configuration = 21,
    KovCol_ParentFileID = 28,
    KovCol_ParentFileConfiguration = 29,
    KovCol_KovListRetFileFlag = 30,
    KovCol_AttachedVersion = 10000,
};

namespace ListingRow
{
constexpr short Listed = 0x0008;
constexpr short InVault = 0x2000; // a reference to a file that the vault lacks has a row without it
} // namespace ListingRow

// The bits of the column KovCol_KovListRetFileFlag.
namespace ListedFile
{
constexpr int Drawing = 1;
constexpr int Outdated = 2; // the vault has a later version than the listed one
constexpr int CheckedOut = 4;
} // namespace ListedFile

// What the tree-list control and its owner say to each other.
namespace XRefTree
{
constexpr long Columns[] = {0, 1, 2, 27, 29, 19, 4};
constexpr long Options = 0x400;
constexpr long CheckBox = 27;     // the attribute of a row's check box
constexpr long PrintCommand = 6;  // the text of the command that the tree's owner carries out
constexpr long FaultyStatus = 36; // a row's status kind when it cannot take part
constexpr long PlainStatus = 1;
constexpr long AttachedVersion = 8; // of mlGetVersion; any other type asks for the row's version
constexpr long ConfigurationColumn = 0;
constexpr long StateColumn = 2; // 2 for an outdated file, else 1
constexpr long SizeColumn = 4;
constexpr long SizeValue = 1234;
constexpr long CheckedOutIcon = 417;
constexpr HRESULT S_ATTRIBUTE_SET = 0x00040201;
} // namespace XRefTree

// The configuration under which a card keeps the values of the file as a whole.
constexpr wchar_t goFileConfiguration[] = L"@";

constexpr HRESULT E_KOV_PERMISSION_DENIED = 0x80040203;
constexpr HRESULT E_KOV_END_OF_LIST = 0x80040208;
constexpr HRESULT E_KOV_LOCKED = 0x8004020A; // a record that another user holds
constexpr HRESULT E_KOV_NAME_ALREADY_EXISTS = 0x8004020F;
constexpr HRESULT E_KOV_FILE_NOT_LOCKED_BY_YOU = 0x80040210;
constexpr HRESULT E_KOV_FILE_IS_LOCKED = 0x80040211;
constexpr HRESULT E_KOV_FILE_NOT_FOUND = 0x80040213;
constexpr HRESULT E_KOV_FOLDER_NOT_FOUND = 0x80040214;
constexpr HRESULT E_KOV_LOCKED_ON_OTHER_COMPUTER = 0x80040215;
constexpr HRESULT E_KOV_CANCELLED_BY_USER = 0x80040226;
constexpr HRESULT E_KOV_CIRCULAR_XREF = 0x8004022F;
constexpr HRESULT E_KOV_INVALID_ID = 0x80040241;
constexpr HRESULT E_KOV_VARIABLE_NOT_FOUND = 0x80040252;
constexpr HRESULT E_KOV_LOCAL_FILE_NOT_FOUND = 0x80040285;

// The local service that keeps track of the copies of vault files on this computer.
namespace KovLocalService
{
constexpr wchar_t MutexName[] = L"{fbc57d73-4a79-4bce-85fe-7b76a95e97a1}";
constexpr wchar_t PipeName[] = LR"(\\.\pipe\107fb5e1-57fc-4271-aad6-5fe509508c5d)";
constexpr int NewLocalFile = 1;
} // namespace KovLocalService

// The host's layouts are fixed.
static_assert(sizeof(SelectedFileRecord) == 60 && sizeof(StatusFileRecord) == 16);
static_assert(sizeof(MenuCommandRecord) == 24 && sizeof(SetupPageRecord) == 20 && sizeof(FileIdRecord) == 8);
static_assert(sizeof(AddResultRecord) == 32 && offsetof(AddResultRecord, moPath) == 16);
static_assert(sizeof(ListingColumnRecord) == 28 && sizeof(ListingRowRecord) == 104);
static_assert(offsetof(ListingColumnRecord, miType) == 12 && offsetof(ListingRowRecord, miVersion) == 12);
static_assert(offsetof(ListingRowRecord, miFlags) == 80 && offsetof(ListingRowRecord, mpValues) == 88);
static_assert(offsetof(KovCmd, mpVault) == 16 && offsetof(KovCmd, moComment) == 24);
static_assert(offsetof(KovCmd, mpObject) == 36 && offsetof(KovCmd, mbCancel) == 46);
