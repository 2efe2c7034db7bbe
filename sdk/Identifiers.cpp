// Defines the identifiers that the generated headers only declare.
#include "framework/Platform.h"

#include <initguid.h>

#include "sdk/KovHost.h"
#include "sdk/Qorvapp.h"
