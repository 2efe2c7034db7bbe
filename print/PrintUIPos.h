// A place in a list of the tree's files, which the tree-list control holds while it walks the list.
#pragma once

#include "framework/ComObject.h"
#include "print/FileInfo.h"

// Only this library asks for it, to know a position that the control hands back as its own.
struct IPrintUIPos : IUnknown
{
};
// clang-format off
__CRT_UUID_DECL(IPrintUIPos, 0x6d1f0c3a, 0x92b4, 0x4e7d, 0xa5, 0x18, 0x3c, 0x7e, 0x0b, 0x94, 0xd2, 0x6f)
// clang-format on

class PrintUIPos final : public ComObject<IPrintUIPos>
{
public:
    explicit PrintUIPos(FileList files) : moFiles(std::move(files)), moNext(moFiles.begin()) {}

    // The failure of the question, for what is no position of ours.
    [[nodiscard]] static HRESULT mlFind(IUnknown* position, ComPtr<PrintUIPos>& own) noexcept;

    // Null at the end.
    [[nodiscard]] RefPtr<FileInfo> mpTakeNext();

private:
    FileList moFiles; // a copy, so that the tree may be rebuilt while the control walks
    FileList::iterator moNext;
};
