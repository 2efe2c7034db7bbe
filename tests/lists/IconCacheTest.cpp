#include "lists/IconCache.h"
#include "framework/ClassFactory.h"
#include "lists/FileTypeIcons.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Image.h"

#include <shlobj.h>

#include <filesystem>

using enum e_ledraImageUseType;

namespace
{
COLORREF giPixelOf(const IconImageList& images, int index, int x, int y)
{
    const HDC screen = GetDC(nullptr);
    const HDC device = CreateCompatibleDC(screen);
    const UniqueBitmap canvas(CreateCompatibleBitmap(screen, 32, 32));
    SelectObject(device, canvas.get());
    ImageList_Draw(images, images.miSlotOf(index), device, 0, 0, ILD_NORMAL);
    const COLORREF colour = GetPixel(device, x, y);
    DeleteDC(device);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Gives the icon library's printer for any file but one called "bad".
struct Handler final : ComObject<IExtractIconA, IPersistFile>
{
    STDMETHODIMP GetIconLocation(UINT, char* location, UINT, int* index, UINT* flags) override
    {
        strcpy(location, goEncode(host::goBuiltPath(goGlyphbankFile)).c_str());
        *index = -257;
        *flags = GIL_PERINSTANCE;
        return S_OK;
    }

    STDMETHODIMP Load(const wchar_t* path, DWORD) override
    {
        return goFileNameOf(path).starts_with(L"bad") ? E_FAIL : S_OK;
    }
    STDMETHODIMP Extract(const char*, UINT, HICON*, HICON*, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return E_NOTIMPL; }
    STDMETHODIMP Save(const wchar_t*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SaveCompleted(const wchar_t*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurFile(wchar_t**) override { return E_NOTIMPL; }
};
} // namespace

class IconCacheTest : public MachineTest
{
protected:
    ~IconCacheTest() override
    {
        for (const wchar_t* key : {L".qvtest", L"QvTestFile"})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }

    static void mzRegister(const std::wstring& subKey, const std::wstring& value)
    {
        goKey(HKEY_CLASSES_ROOT, L".qvtest").mbWriteString(nullptr, L"QvTestFile");
        goKey(HKEY_CLASSES_ROOT, L"QvTestFile" + subKey).mbWriteString(nullptr, value);
    }
};

TEST_F(IconCacheTest, TheBindersTryAgainAfterAFailure)
{
    Registry product = goKey(HKEY_LOCAL_MACHINE, goProductKey);
    product.mbWriteString(L"Location", std::wstring(130, L'x'));
    EXPECT_EQ(goGlyphbankPath(), L"Glyphbank.dll");
    product.mbWriteString(L"Location", moFolder + L'\\');
    EXPECT_EQ(goGlyphbankPath(), moScratch(L"Glyphbank.dll"));
    EXPECT_FALSE(ghGlyphbankPNGIcon(L"PNG_FILE"));

    host::gvInstall();
    EXPECT_TRUE(ghGlyphbankPNGIcon(L"PNG_FILE") && ghGlyphbankPNGImage(L"PNG_VIEW_TOP"));
    EXPECT_TRUE(ghGlyphbankIcon(257) && ghGlyphbankIcon(442));
}

TEST_F(IconCacheTest, MakesEachOverlayOnceOnTopOfItsBase)
{
    IconCache cache;
    const auto folder = [&](int variant) {
        return cache.miGetWorkflowIconIndex(126, variant, L"PNG_FOLDER_VAULT", SmallList);
    };
    EXPECT_THAT((std::vector{folder(0), folder(3), folder(99), folder(-1), folder(1)}),
                ElementsAre(2, 13, 13, 13, 14));

    const auto images = cache.moGetImageList(16);
    EXPECT_EQ(giPixelOf(*images, 13, 10, 8), giPixelOf(*images, 2, 10, 8));
    EXPECT_EQ(giPixelOf(*images, 13, 3, 12), RGB(0xD0, 0x40, 0x40));

    EXPECT_EQ(cache.miGetWorkflowIconIndex(257, 0, nullptr, SmallList), 15);
    EXPECT_EQ(cache.miGetWorkflowIconIndex(822, 0, nullptr, SmallList), 16);
    EXPECT_EQ(cache.miGetWorkflowIconIndex(1, 2, L"PNG_MISSING", SmallList), -1);
    EXPECT_EQ(ImageList_GetImageCount(*images), 17);
}

TEST_F(IconCacheTest, SlotsOfFileTypesAreFreeAgainWhenTheCacheEnds)
{
    mzRegister(LR"(\DefaultIcon)", host::goBuiltPath(goGlyphbankFile) + L",-257");
    boost::shared_ptr<IconImageList> images;
    {
        IconCache cache;
        std::wstring typeName;
        EXPECT_EQ(cache.miGetExtensionIconIndex(L"qvtest", L"a.qvtest", 0, 0, &typeName), 0);
        EXPECT_EQ(typeName, L"QVTEST File");
        EXPECT_EQ(cache.miGetFileIconIndex(L"B.QVTEST"), 0);
        images = cache.moGetImageList(16);
    }
    ASSERT_TRUE(images->mbPut(2, ghGlyphbankIcon(442).get()));
    EXPECT_THAT((std::vector{images->miSlotOf(0), images->miSlotOf(1), images->miSlotOf(2)}),
                ElementsAre(-1, 0, 1));
}

TEST_F(IconCacheTest, AsksTheHandlerThenTheRegistryThenTheShell)
{
    SetEnvironmentVariableW(L"TMP", moFolder.c_str());
    FileTypeIcons icons;
    EXPECT_EQ(giGetFileTypeIcons(LR"(C:\a.b\c)", icons), IconSource::None);
    EXPECT_EQ(giGetFileTypeIcons(L"a.qvtest", icons), IconSource::File);
    EXPECT_TRUE(std::filesystem::is_empty(moFolder));

    const std::wstring own = moScratch(L"own.qvtest");
    CopyFileW(host::goBuiltPath(goGlyphbankFile).c_str(), own.c_str(), FALSE);
    mzRegister(LR"(\DefaultIcon)", L"%1");
    EXPECT_EQ(giGetFileTypeIcons(own, icons), IconSource::File);
    EXPECT_EQ(giGetFileTypeIcons(L"missing.qvtest", icons), IconSource::None);

    DWORD registration = 0;
    constexpr CLSID id = {0x12345678, 0, 0, {}};
    CoRegisterClassObject(id, ClassFactory<Handler>::mzCreate(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &registration);
    mzRegister(LR"(\shellex\IconHandler)", L"{12345678-0000-0000-0000-000000000000}");
    mzRegister(LR"(\DefaultIcon)", {});
    gvWriteFile(moScratch(L"good.qvtest"), "");

    // The views share a file's own icon, and another file of the type gets another.
    IconCache cache;
    const int good = cache.miGetExtensionIconIndex(L"qvtest", moScratch(L"good.qvtest"), 0, 1);
    EXPECT_EQ(cache.miGetExtensionIconIndex(L"qvtest", moScratch(L"good.qvtest"), 0, 2), good);
    EXPECT_NE(cache.miGetFileIconIndex(moScratch(L"bad.qvtest")), good);
    EXPECT_EQ(gbGetRegisteredIcon(L"qvtest", moScratch(L"bad.qvtest"), icons), IconSource::None);
    EXPECT_EQ(icons.miFlags, static_cast<UINT>(GIL_DONTCACHE));
    CoRevokeClassObject(registration);
}

TEST_F(IconCacheTest, HasTheInstallerRestoreAMissingLibrary)
{
    // The module seems to lie in a folder without the library.
    static Texts products;
    static std::wstring folder = moFolder;
    const Image self(GetModuleHandleW(nullptr));
    static const std::wstring original = host::goBuiltPath(goGlyphbankFile);
    self.mvRedirect("GetModuleFileNameW", reinterpret_cast<void*>(+[](HMODULE, wchar_t* path, DWORD) {
                        return static_cast<DWORD>(wcslen(wcscpy(path, (folder + L"\\a.dll").c_str())));
                    }));
    self.mvRedirect("MsiEnumRelatedProductsW",
                    reinterpret_cast<void*>(+[](const wchar_t*, DWORD, DWORD, wchar_t* product) {
                        static int calls = 0;
                        return ++calls < 4 ? ERROR_NO_MORE_ITEMS : (wcscpy(product, L"newer"), ERROR_SUCCESS);
                    }));
    self.mvRedirect(
        "MsiReinstallFeatureW", reinterpret_cast<void*>(+[](const wchar_t* product, const wchar_t*, DWORD) {
            const bool known = products.emplace_back(product) == L"newer";
            return known && CopyFileW(original.c_str(), (folder + L"\\Glyphbank.dll").c_str(), FALSE)
                       ? ERROR_SUCCESS
                       : ERROR_UNKNOWN_PRODUCT;
        }));

    IconCache cache;
    EXPECT_EQ(cache.miGetWorkflowIconIndex(127, 0, L"PNG_UNKNOWN", SmallList), -1);
    EXPECT_EQ(cache.miGetWorkflowIconIndex(127, 0, L"PNG_UNKNOWN", SmallList), 0);
    EXPECT_THAT(products, ElementsAre(SizeIs(38), L"", SizeIs(38), L"newer"));
}
