// The ids of the library's resources.
#pragma once

#define IDR_REGISTRATION 101

// Of the type "Script"
#define IDR_CONVERT_MACRO 209
#define IDR_PRINT_MACRO 210
#define IDR_GENERAL_MACRO 211
