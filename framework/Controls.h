// Thin views of the common controls, made on the spot from a dialog's item. An index of -1 means none.
#pragma once

#include "framework/Window.h"

#include <commctrl.h>

#include <optional>

// Serves for an extended combo box too, which needs its own way of adding.
class ComboBox : public Window
{
public:
    ComboBox(Window window) : Window(window) {}

    int miAdd(const std::wstring& text, int data = 0) const;
    void mvAddWithImage(const std::wstring& text, int data, int image) const;

    [[nodiscard]] int miCount() const { return static_cast<int>(mlSend(CB_GETCOUNT)); }
    [[nodiscard]] int miDataAt(int index) const { return static_cast<int>(mlSend(CB_GETITEMDATA, index)); }
    [[nodiscard]] std::wstring moTextAt(int index) const;
    [[nodiscard]] int miFindData(int data) const;
    [[nodiscard]] int miFindText(const std::wstring& text) const; // the whole text, ignoring case

    [[nodiscard]] int miSelection() const { return static_cast<int>(mlSend(CB_GETCURSEL)); }
    [[nodiscard]] std::optional<int> moSelectedData() const;
    [[nodiscard]] std::wstring moSelectedText() const { return moTextAt(miSelection()); }
    void mvSelect(int index) const { mlSend(CB_SETCURSEL, index); }
};

class RichEdit : public Window
{
public:
    RichEdit(Window window) : Window(window) {}

    // Makes it hold plain text and report its changes, as an ordinary edit does. It must still be empty.
    void mvUsePlainText() const;

    // In place of the selection, as a change that can be undone.
    void mvInsert(const wchar_t* text) const;
};

class ListView : public Window
{
public:
    ListView(Window window) : Window(window) {}

    void mvAddStyles(DWORD extendedStyles) const
    {
        mlSend(LVM_SETEXTENDEDLISTVIEWSTYLE, extendedStyles, extendedStyles);
    }
    void mvSetSmallImages(HIMAGELIST images) const { mlSend(LVM_SETIMAGELIST, LVSIL_SMALL, images); }

    void mvAddColumn(const std::wstring& title, int width) const;
    [[nodiscard]] int miColumnCount() const;
    [[nodiscard]] int miColumnWidth(int column) const
    {
        return static_cast<int>(mlSend(LVM_GETCOLUMNWIDTH, column));
    }
    void mvSetColumnWidth(int column, int width) const { mlSend(LVM_SETCOLUMNWIDTH, column, width); }

    [[nodiscard]] int miCount() const { return static_cast<int>(mlSend(LVM_GETITEMCOUNT)); }
    int miInsert(int item, const std::wstring& text, int image) const;
    void mvDelete(int item) const { mlSend(LVM_DELETEITEM, item); }
    void mvSetCell(int item, int column, const std::wstring& text, int image) const;
    [[nodiscard]] std::wstring moCellText(int item, int column = 0) const;
    [[nodiscard]] RECT moCellRect(int item, int column, int part = LVIR_BOUNDS) const;

    [[nodiscard]] int miFirstSelected() const
    {
        return static_cast<int>(mlSend(LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    }
    void mvSelect(int item, bool select = true) const; // -1: all
};

class TabControl : public Window
{
public:
    TabControl(Window window) : Window(window) {}

    void mvAdd(const std::wstring& text, int image = -1, int data = 0) const;
    void mvClear() const { mlSend(TCM_DELETEALLITEMS); }

    [[nodiscard]] int miCount() const { return static_cast<int>(mlSend(TCM_GETITEMCOUNT)); }
    [[nodiscard]] int miDataAt(int index) const;
    [[nodiscard]] int miSelection() const { return static_cast<int>(mlSend(TCM_GETCURSEL)); }
    void mvSelect(int index) const { mlSend(TCM_SETCURSEL, index); }
};
