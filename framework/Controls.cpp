#include "framework/Controls.h"

#include <richedit.h>

namespace
{
// The controls take a text through a pointer that is not const, and only read it.
wchar_t* gpForReading(const std::wstring& text)
{
    return const_cast<wchar_t*>(text.c_str());
}

LVITEMW goCell(int item, int column, const std::wstring& text, int image)
{
    LVITEMW cell{};
    cell.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    cell.iItem = item;
    cell.iSubItem = column;
    cell.pszText = gpForReading(text);
    cell.iImage = image;
    return cell;
}
} // namespace

int ComboBox::miAdd(const std::wstring& text, int data) const
{
    const auto index = static_cast<int>(mlSend(CB_ADDSTRING, 0, text.c_str()));
    mlSend(CB_SETITEMDATA, index, data);
    return index;
}

void ComboBox::mvAddWithImage(const std::wstring& text, int data, int image) const
{
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | CBEIF_LPARAM | (image >= 0 ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : 0);
    item.iItem = -1;
    item.pszText = gpForReading(text);
    item.iImage = item.iSelectedImage = image;
    item.lParam = data;
    mlSend(CBEM_INSERTITEMW, 0, &item);
}

std::wstring ComboBox::moTextAt(int index) const
{
    const LRESULT length = index < 0 ? 0 : mlSend(CB_GETLBTEXTLEN, index);
    if (length <= 0)
        return {};

    std::wstring text(length, L'\0');
    mlSend(CB_GETLBTEXT, index, text.data());
    return text;
}

int ComboBox::miFindData(int data) const
{
    for (int index = 0, count = miCount(); index < count; ++index)
    {
        if (miDataAt(index) == data)
            return index;
    }
    return -1;
}

int ComboBox::miFindText(const std::wstring& text) const
{
    return static_cast<int>(mlSend(CB_FINDSTRINGEXACT, -1, text.c_str()));
}

std::optional<int> ComboBox::moSelectedData() const
{
    const int index = miSelection();
    return index < 0 ? std::nullopt : std::optional(miDataAt(index));
}

void RichEdit::mvUsePlainText() const
{
    mlSend(EM_SETTEXTMODE, TM_PLAINTEXT);
    mlSend(EM_SETEVENTMASK, 0, ENM_CHANGE);
}

void RichEdit::mvInsert(const wchar_t* text) const
{
    mlSend(EM_REPLACESEL, TRUE, text);
    SetFocus(mhWindow);
}

void ListView::mvAddColumn(const std::wstring& title, int width) const
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = gpForReading(title);
    mlSend(LVM_INSERTCOLUMNW, miColumnCount(), &column);
}

int ListView::miColumnCount() const
{
    return static_cast<int>(Window(reinterpret_cast<HWND>(mlSend(LVM_GETHEADER))).mlSend(HDM_GETITEMCOUNT));
}

int ListView::miInsert(int item, const std::wstring& text, int image) const
{
    const LVITEMW cell = goCell(item, 0, text, image);
    return static_cast<int>(mlSend(LVM_INSERTITEMW, 0, &cell));
}

void ListView::mvSetCell(int item, int column, const std::wstring& text, int image) const
{
    const LVITEMW cell = goCell(item, column, text, image);
    mlSend(LVM_SETITEMW, 0, &cell);
}

std::wstring ListView::moCellText(int item, int column) const
{
    for (std::wstring text(MAX_PATH, L'\0');; text.resize(2 * text.size()))
    {
        LVITEMW cell = goCell(item, column, text, -1);
        cell.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<size_t>(mlSend(LVM_GETITEMTEXTW, item, &cell));
        if (length + 1 < text.size())
            return {cell.pszText, length};
    }
}

RECT ListView::moCellRect(int item, int column, int part) const
{
    RECT cell{part, column, 0, 0};
    mlSend(LVM_GETSUBITEMRECT, item, &cell);
    return cell;
}

void ListView::mvSelect(int item, bool select) const
{
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = select ? LVIS_SELECTED : 0;
    mlSend(LVM_SETITEMSTATE, item, &state);
}

void TabControl::mvAdd(const std::wstring& text, int image, int data) const
{
    const TCITEMW item{TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM, 0, 0, gpForReading(text), 0, image, data};
    mlSend(TCM_INSERTITEMW, miCount(), &item);
}

int TabControl::miDataAt(int index) const
{
    TCITEMW item{TCIF_PARAM, 0, 0, nullptr, 0, 0, -1};
    mlSend(TCM_GETITEMW, index, &item);
    return static_cast<int>(item.lParam);
}
