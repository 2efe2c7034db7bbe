/*
 * Checks the page that shows what a task did, by opening it on a real list control and reading the
 * control back. The constructor gives the task instance a list of selected files and a list of
 * outputs; moOpen sets type and status on that same instance and builds a pane, whose first page
 * holds the list. Later openings in a test therefore see the variables that earlier steps changed.
 * Column widths, images and the number of searches for the icon library are checked as well as the
 * rows.
 */
#include "tests/journeys/WindowFixture.h"
#include "tests/support/Image.h"

class DetailsTest : public WindowTest
{
protected:
    DetailsTest()
    {
        // Storing one path three times gives it three versions, hence the 3 in 3/3. Gone is not
        // stored, so its latest version shows as a dash.
        for (int version = 0; version < 3; ++version)
            moStore.moPutFile(L"a.qvnprt", "");
        const auto entry = [](int id, const wchar_t* name, int version, const wchar_t* more) {
            return goFormat(LR"(<sel><doc_id>%d</doc_id><path>C:\Scratch\Vault\%s</path><ver>%d</ver>%s</sel>)",
                            id, name, version, more);
        };
        // Version 0 in the selection shows as the latest, 3/3, while version 2 in the output list
        // shows as 2/3. The extra element holds a printer in one list and an output path in the
        // other.
        mpInstance->moVariables = {
            {L"__selection_list", L"<sels>" + entry(2, L"a.qvnprt", 0, L"<extra>Plotter</extra>") +
                                      entry(9, L"Gone", -1, L"") + L"</sels>"},
            {L"__output_list",
             L"<sels>" + entry(2, L"a.qvnprt", 2, L"<conf>Long</conf><extra>D:\\a.pdf</extra>") + L"</sels>"}};
    }

    host::DetailsPane moOpen(int type, long status)
    {
        mpInstance->moVariables[L"__type"] = type;
        mpInstance->miStatus = status;
        return {mpAddIn, *mpVault, *mpInstance};
    }

    static ListView mzListOf(const host::DetailsPane& pane)
    {
        return pane.moGetPages().at(0).moWindow.moItem(IDC_DETAILS_LIST);
    }

    static bool mzHasImage(ListView list, int row, int column)
    {
        LVITEMW cell{};
        cell.mask = LVIF_IMAGE;
        cell.iItem = row;
        cell.iSubItem = column;
        list.mlSend(LVM_GETITEMW, 0, &cell);
        return cell.iImage >= 0;
    }

    // Static because the replacement for LoadLibraryW must be a plain function pointer, so its
    // lambda can capture nothing.
    static inline int miIconLibrarySearches = 0;
};

TEST_F(DetailsTest, ShowsWhatFitsTheTypeAndStatus)
{
    // Rows are expected in the reverse order of the list's entries: Gone is entered last and shown
    // first.
    const Texts selected = {LR"(Gone|-1/-|C:\Scratch\Vault)", LR"(a.qvnprt|3/3|C:\Scratch\Vault)"};
    const std::tuple<int, long, const wchar_t*, Texts> cases[] = {
        {1, TaskStatus::Failed, L"Converted Files", {LR"(a.qvnprt|Long|2/3|C:\Scratch\Vault|D:\a.pdf)"}},
        {2,
         TaskStatus::Finished,
         L"Printed Files",
         {LR"(Gone|||-1/-|C:\Scratch\Vault)", LR"(a.qvnprt||Plotter|3/3|C:\Scratch\Vault)"}},
        {1, TaskStatus::Running, L"Selected Files", selected},
        {3, TaskStatus::Succeeded, L"Selected Files", selected},
    };
    for (const auto& [type, status, title, rows] : cases)
    {
        const auto pane = moOpen(type, status);
        EXPECT_EQ(pane.moGetPages().at(0).moName, title);
        EXPECT_EQ(User::mzRowsOf(mzListOf(pane)), rows);
    }
}

TEST_F(DetailsTest, KeepsWidthsPerTypeAndAddsItsIconsOnce)
{
    const auto imagesAfterOpening = [&](int width) {
        const auto pane = moOpen(2, TaskStatus::Succeeded);
        const ListView list = mzListOf(pane);
        EXPECT_THAT((std::vector{mzHasImage(list, 0, 2), mzHasImage(list, 1, 2), mzHasImage(list, 1, 4)}),
                    ElementsAre(false, true, true));
        // On the first call, with 77, the column must not be 77 wide yet; on the second, with 78,
        // it must still have the 77 set before. The check has to come before the new width is set.
        EXPECT_EQ(list.miColumnWidth(1) == 77, width != 77);
        list.mvSetColumnWidth(1, width);
        EXPECT_GT(giWidth(list.moGetBounds()), 800);
        return ImageList_GetImageCount(
            reinterpret_cast<HIMAGELIST>(list.mlSend(LVM_GETIMAGELIST, LVSIL_SMALL)));
    };
    const int images = imagesAfterOpening(77);
    // Another type opened in between must not take over the 77, and must not disturb it for type 2
    // either.
    EXPECT_NE(mzListOf(moOpen(1, TaskStatus::Succeeded)).miColumnWidth(1), 77);
    EXPECT_EQ(imagesAfterOpening(78), images);
}

TEST_F(DetailsTest, OpensWithoutIconsOrAReadableList)
{
    // The icon library, once found, stays for the life of the process, so only a process of its own can show
    // the page without it, whichever tests ran before. The page looks for it once as it opens, and not again
    // for each row that it paints.
    const auto openWithoutIcons = [&] {
        goKey(HKEY_LOCAL_MACHINE, goProductKey).mbWriteString(L"Location", moFolder);
        CopyFileW(host::goBuiltPath(LR"(ledra\Phrasebook.dll)").c_str(), moScratch(L"Phrasebook.dll").c_str(),
                  FALSE);
        Image(GetModuleHandleW(host::goAddInFile))
            .mvRedirect("LoadLibraryW", reinterpret_cast<void*>(+[](const wchar_t* name) {
                            miIconLibrarySearches += std::wstring_view(name).ends_with(L"Glyphbank.dll");
                            return LoadLibraryW(name);
                        }));
        const auto pane = moOpen(2, TaskStatus::Succeeded);
        const ListView list = mzListOf(pane);
        EXPECT_EQ(miIconLibrarySearches, 1);
        for (int repaint = 0; repaint < 3; ++repaint)
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_THAT(User::mzRowsOf(list), SizeIs(2));
        for (int row = 0; row < 2; ++row)
        {
            // The first column has the shell's icon of the file.
            for (int column = 1; column < list.miColumnCount(); ++column)
                EXPECT_FALSE(mzHasImage(list, row, column)) << row << ", " << column;
        }
        EXPECT_EQ(miIconLibrarySearches, 1);
        // _Exit does not flush the streams, so without this the child's failure messages could be
        // lost. Its exit code carries the failures to the parent.
        std::fflush(stdout);
        std::_Exit(HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(openWithoutIcons(), testing::ExitedWithCode(0), "");

    // Type 1 now meets a missing list and type 2 one that breaks off in the middle; both must give
    // an empty page.
    mpInstance->moVariables[L"__selection_list"] = L"<sels><sel>";
    mpInstance->moVariables.erase(L"__output_list");
    for (const int type : {1, 2})
        EXPECT_THAT(User::mzRowsOf(mzListOf(moOpen(type, TaskStatus::Succeeded))), IsEmpty());
}
