#include "vault/TaskValues.h"

namespace
{
// The two interfaces have the same value operations. The set-up one is tried first. False when the host answers
// S_FALSE, as it does for an absent variable.
template <class Operation>
bool gbOnEitherInterface(IUnknown* task, Operation operation)
{
    if (const auto properties = goTryQuery<KovTaskProperties>(task))
        return glCheck(operation(properties)) != S_FALSE;
    return glCheck(operation(goRequire<IKovTaskInstance>(task))) != S_FALSE;
}
} // namespace

bool gbGetTaskValue(IUnknown* task, const wchar_t* name, Variant* value)
{
    return gbOnEitherInterface(
        task, [&](const auto& host) { return host->mlGetValue(goBstr(name), value->mpPut()); });
}

void gvSetTaskValue(IUnknown* task, const wchar_t* name, const Variant& value)
{
    gbOnEitherInterface(task, [&](const auto& host) { return host->mlSetValue(goBstr(name), value); });
}

std::optional<Variant> goFindTaskValue(IUnknown* task, const wchar_t* name)
{
    Variant value;
    if (!gbGetTaskValue(task, name, &value))
        return std::nullopt;
    return value;
}

Variant goGetTaskValue(IUnknown* task, const wchar_t* name)
{
    return goFindTaskValue(task, name).value_or(Variant());
}

TaskType geGetTaskType(IUnknown* task)
{
    const auto type = goFindTaskValue(task, TaskVariable::Type);
    return type ? static_cast<TaskType>(type->miAsInt()) : TaskType::Script;
}
