#include "print/CDllDlg.h"
#include "tests/support/User.h"

namespace
{
// Any of the library's pages will do.
struct Page final : CDllDlg
{
    explicit Page(int templateId) : CDllDlg(templateId, nullptr, nullptr) {}
};
} // namespace

class CDllDlgTest : public MachineTest
{
protected:
    ~CDllDlgTest() override { DestroyWindow(moFrame); }

    Window moFrame =
        CreateWindowW(L"Static", L"", WS_POPUP, 0, 0, 500, 500, nullptr, nullptr, nullptr, nullptr);
};

TEST_F(CDllDlgTest, MakesAPageFromATemplateByIdOrByName)
{
    struct Case
    {
        int miId; // for the id's form; -1 for the name's
        const wchar_t* mpName;
        bool mbMade;
    };
    const Case cases[] = {
        {IDD_PRINT_MARGINS, nullptr, true},
        {-1, MAKEINTRESOURCEW(IDD_PRINT_MARGINS), true},
        {-1, L"#208", true},
        {0, nullptr, false},
        {9999, nullptr, false},
        {-1, L"NoSuchPage", false},
        {-1, nullptr, false},
    };
    static_assert(IDD_PRINT_MARGINS == 208);
    for (const auto& [id, name, made] : cases)
    {
        SCOPED_TRACE(id);
        Page page(IDD_PRINT_FILES);
        EXPECT_EQ(id >= 0 ? page.Create(id, moFrame) : page.Create(name, moFrame), made);
        EXPECT_EQ(page.moItem(IDC_HEADER_USE) != nullptr, made);
    }
}

TEST_F(CDllDlgTest, AModalDialogWithoutItsTemplateAnswersCancel)
{
    for (const int id : {0, 9999})
        EXPECT_EQ(Page(id).DoModal(), IDCANCEL) << id;
}
