// The code of a sequence of steps that are all taken, whatever went before: the first failure stays.
#pragma once

#include "framework/ComError.h"

#include <utility>

class FirstFailure
{
public:
    // Until there is a failure, each step's code takes the place of the last. A verdict stays from the first
    // code that is not S_OK, so that S_FALSE, too, outlasts the steps after it.
    enum class Keeps
    {
        Failure,
        Verdict,
    };

    explicit FirstFailure(HRESULT code, Keeps keeps = Keeps::Failure) noexcept : mlCode(code), meKeeps(keeps) {}

    void mvTake(HRESULT code) noexcept
    {
        if (!mbSettled())
            mlCode = code;
    }

    // For a step that raises: what it raises is its code.
    template <class Step>
    void mvTakeGuarded(Step&& step) noexcept
    {
        mvTake(glGuard(std::forward<Step>(step)));
    }

    [[nodiscard]] HRESULT mlGet() const noexcept { return mlCode; }

private:
    [[nodiscard]] bool mbSettled() const noexcept
    {
        return meKeeps == Keeps::Verdict ? mlCode != S_OK : FAILED(mlCode);
    }

    HRESULT mlCode;
    Keeps meKeeps;
};
