// The base of objects that count their own references, from any thread.
#pragma once

#include "framework/ComPtr.h"

#include <atomic>

class RefObj
{
public:
    RefObj(const RefObj&) = delete;
    RefObj& operator=(const RefObj&) = delete;

    ULONG AddRef() noexcept { return ++mlReferences; }

    ULONG Release() noexcept
    {
        const ULONG left = --mlReferences;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefObj() = default;
    virtual ~RefObj() = default;

private:
    std::atomic<ULONG> mlReferences = 0;
};

template <class T>
using RefPtr = ComPtr<T>;
