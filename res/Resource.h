// The ids of the library's resources.
#pragma once

#define IDR_REGISTRATION 101
