// Defines the identifiers that the generated header only declares.
#include "framework/Platform.h"

#include <initguid.h>

#include "res/QVTaskAddIn.h"
