#include "cad/MacroFile.h"
#include "framework/Handle.h"
#include "tests/support/CadFixture.h"

#include <memory>
#include <set>

using MacroFileTest = CadTest;

TEST_F(MacroFileTest, EachRunHasAFileOfItsOwnAndDeletesOnlyThat)
{
    std::vector<std::unique_ptr<MacroFile>> files;
    for (int index = 0; index < 8; ++index)
        files.push_back(std::make_unique<MacroFile>(std::to_wstring(index)));

    std::set<std::wstring> names;
    for (const auto& file : files)
    {
        names.insert(file->moGetPath());
        EXPECT_TRUE(gbHasExtension(file->moGetPath(), L"qvb"));

        // Another process's temporary naming that lands on the same number finds it taken.
        const std::wstring& path = file->moGetPath();
        const Handle claim(CreateFileW((path.substr(0, path.size() - 3) + L"tmp").c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_FALSE(claim);
    }
    EXPECT_EQ(names.size(), files.size());

    for (size_t index = 1; index < files.size(); index += 2)
        files[index].reset();
    for (size_t index = 0; index < files.size(); index += 2)
        EXPECT_EQ(goReadFile(files[index]->moGetPath()), std::to_string(index));
}
