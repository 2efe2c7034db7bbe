// A doubly linked list whose nodes come from the COM task allocator.
#pragma once

#include "framework/ComError.h"

#include <list>

template <class T>
struct TaskAllocator
{
    using value_type = T;

    TaskAllocator() = default;

    template <class Other>
    TaskAllocator(const TaskAllocator<Other>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* memory = CoTaskMemAlloc(count * sizeof(T));
        if (!memory)
            gvRaise(E_OUTOFMEMORY);
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, size_t) noexcept { CoTaskMemFree(memory); }
    bool operator==(const TaskAllocator&) const = default;
};

template <class T>
class Lst : public std::list<T, TaskAllocator<T>>
{
public:
    using std::list<T, TaskAllocator<T>>::list;

    auto AddTail(T element) { return this->insert(this->end(), std::move(element)); }
    void AddTail(const Lst& other) { this->splice(this->end(), Lst(other)); }
};
