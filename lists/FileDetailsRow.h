// One file on the details page.
#pragma once

#include "lists/VListCtrlItem.h"
#include "util/LocalText.h"
#include "vault/KovManager.h"

#include <span>

struct DetailsColumn
{
    enum class Kind
    {
        Name,
        Configuration,
        Printer,
        Version,
        Folder,
        OutputFile,
    };

    Kind meKind;
    TextId moTitle;
    int miTenths; // of the list's width
};

// The icon library's images of the page, in the shell's list: found once as the page opens, -1 without them.
struct DetailsImages
{
    int miPrinter = -1;
    int miVaultFolder = -1;
};

class FileDetailsRow : public VListCtrlItem
{
public:
    FileDetailsRow(KovManager::File file, std::span<const DetailsColumn> columns, DetailsImages images)
        : moFile(std::move(file)), moColumns(columns), moImages(images)
    {
    }

    void mvGetText(int column, wchar_t* buffer, int capacity) const override;
    [[nodiscard]] int miGetImage(int column) const override;

private:
    [[nodiscard]] std::wstring moGetText(int column) const;
    [[nodiscard]] int miGetShellIconIndex(int column) const;

    KovManager::File moFile;
    std::span<const DetailsColumn> moColumns;
    DetailsImages moImages;
};
