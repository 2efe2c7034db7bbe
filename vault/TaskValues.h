// Reading and writing task variables, on a task being set up or on a task instance alike.
#pragma once

#include "framework/ComCall.h"
#include "sdk/Kov.h"
#include "util/Constants.h"
#include "vault/TaskVariable.h"

#include <optional>

// False, with an empty value, when the variable is absent. Every failure is raised.
bool gbGetTaskValue(IUnknown* task, const wchar_t* name, Variant* value);
void gvSetTaskValue(IUnknown* task, const wchar_t* name, const Variant& value);

// Nothing when the variable is absent.
[[nodiscard]] std::optional<Variant> goFindTaskValue(IUnknown* task, const wchar_t* name);

// An absent variable gives the empty value, which converts to 0, false and the empty text.
[[nodiscard]] Variant goGetTaskValue(IUnknown* task, const wchar_t* name);

// A task without a type is a script task.
[[nodiscard]] TaskType geGetTaskType(IUnknown* task);
