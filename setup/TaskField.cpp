/*
 * Moves values between a task's variables and a page's members, one row for each variable. Loading
 * and storing both visit the same moMember, so the kind of pointer in the row settles the
 * conversion in both directions.
 */
#include "setup/TaskField.h"

namespace
{
// Joins several lambdas into one visitor, with overload resolution choosing among them.
template <class... Visitors>
struct Overloaded : Visitors...
{
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;
} // namespace

void TaskField::mvLoad(IUnknown* task) const
{
    // With neither a stored value nor a fallback the member keeps what it held, so a page can set
    // its default beforehand.
    std::optional<Variant> value = goFindTaskValue(task, mpName);
    if (!value && !moAbsent)
        return;

    const Variant& given = value ? *value : *moAbsent;
    std::visit(Overloaded{[&](bool* member) { *member = given.mbAsBool(); },
                          [&](int* member) { *member = given.miAsInt(); },
                          [&](float* member) { *member = given.moAs(VT_R4).fltVal; },
                          [&](std::wstring* member) { *member = given.moAsText(); },
                          [&](const Converted& member) { member.moLoad(given); }},
               moMember);
}

void TaskField::mvStore(IUnknown* task) const
{
    // A Converted is no pointer, so it can only match the first lambda.
    gvSetTaskValue(task, mpName,
                   std::visit(Overloaded{[](const Converted& member) { return member.moStore(); },
                                         [](const auto* member) { return Variant(*member); }},
                              moMember));
}

void gvLoadFields(IUnknown* task, std::span<const TaskField> fields)
{
    for (const TaskField& field : fields)
        field.mvLoad(task);
}

void gvStoreFields(IUnknown* task, std::span<const TaskField> fields)
{
    for (const TaskField& field : fields)
        field.mvStore(task);
}
