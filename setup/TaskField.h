// One task variable of a page and the member that holds it, so that one row serves the load and the store.
#pragma once

#include "vault/TaskValues.h"

#include <functional>
#include <optional>
#include <span>
#include <variant>

struct TaskField
{
    // A member that the task holds in another form.
    struct Converted
    {
        std::function<void(const Variant&)> moLoad;
        std::function<Variant()> moStore;
    };

    // Each is stored as its own type: a switch, a 32-bit integer, a 32-bit float or a text.
    using Member = std::variant<bool*, int*, float*, std::wstring*, Converted>;

    const wchar_t* mpName;
    Member moMember;
    std::optional<Variant> moAbsent = std::nullopt; // what a task without it gives; nothing keeps the member

    // Both raise what fails.
    void mvLoad(IUnknown* task) const;
    void mvStore(IUnknown* task) const;
};

// Row by row; the first failure stops the rest.
void gvLoadFields(IUnknown* task, std::span<const TaskField> fields);
void gvStoreFields(IUnknown* task, std::span<const TaskField> fields);
