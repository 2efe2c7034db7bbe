// The ids of the library's resources.
#pragma once

#define IDR_REGISTRATION 101

// Of the type "Script"
#define IDR_CONVERT_MACRO 209
#define IDR_PRINT_MACRO 210
#define IDR_GENERAL_MACRO 211

// Controls of several dialogs
#define IDC_STATIC (-1)
#define ID_HELP 57671

// The file selection dialog
#define IDD_SELECTION 104
#define IDC_SELECTION_LIST 209
#define IDC_SELECTION_LABEL 210
#define IDC_ADD_FILES 213
#define IDC_ADD_FOLDER 214
#define IDC_REMOVE 215

// The details page
#define IDD_DETAILS 119
#define IDC_DETAILS_LIST 391
