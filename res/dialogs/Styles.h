// The styles that the templates share.
#pragma once

#include <commctrl.h>
#include <richedit.h>

#define PAGE_STYLE DS_SHELLFONT | DS_CONTROL | WS_CHILD
#define MODAL_STYLE DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
#define SIZABLE_STYLE DS_SHELLFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
#define DIALOG_FONT FONT 8, "MS Shell Dlg", 400, 0, 1

#define FRAMED_LIST LVS_SHAREIMAGELISTS | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP
#define DROP_LIST CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP
#define TEXT_EDIT ES_AUTOHSCROLL | WS_GROUP
// Lines as many as are typed or pasted, read by scrolling.
#define SECTION_EDIT ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_GROUP
#define ONE_LINE SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOPREFIX | WS_GROUP

// The arrow keys stay inside a group of radio buttons, so whatever follows one begins a new group.
#define CHECK "Button", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
#define FIRST_RADIO "Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
#define NEXT_RADIO "Button", BS_AUTORADIOBUTTON
#define BOX "Button", BS_GROUPBOX | WS_GROUP

// Each stands for a class and its styles.
#define ICON_DROP_LIST "ComboBoxEx32", DROP_LIST
#define PATH_EDIT "RichEdit20W", TEXT_EDIT | WS_BORDER | WS_TABSTOP
#define SCRIPT_EDIT PATH_EDIT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL
#define TABS "SysTabControl32", WS_CLIPSIBLINGS | WS_TABSTOP | WS_GROUP
#define SPIN "msctls_updown32", WS_GROUP
