// Runs an undo step on every way out of a scope.
#pragma once

#include "framework/ComError.h"

#include <utility>

template <class Undo>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(Undo undo) : moUndo(std::move(undo)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    // A failing undo step has nobody left to tell, and must not end the host.
    ~ScopeExit()
    {
        glGuard([this] { moUndo(); });
    }

private:
    Undo moUndo;
};
