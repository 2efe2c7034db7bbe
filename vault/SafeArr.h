// A typed one-dimensional SAFEARRAY that stays locked, and so readable as a range, while it is held.
#pragma once

#include "framework/Variant.h"
#include "sdk/Kov.h"

#include <algorithm>
#include <type_traits>
#include <utility>

// What does not depend on the element type.
class SafeArrBase
{
public:
    // Lends the wrapper to a call that returns an array; the wrapper takes it at the end of the statement.
    class OutArgument
    {
    public:
        explicit OutArgument(SafeArrBase& wrapper) noexcept : moWrapper(wrapper) {}
        OutArgument(const OutArgument&) = delete;
        OutArgument& operator=(const OutArgument&) = delete;
        ~OutArgument();

        operator SAFEARRAY**() noexcept { return &mpReturned; }

    private:
        SafeArrBase& moWrapper;
        SAFEARRAY* mpReturned = nullptr;
    };

    SafeArrBase(const SafeArrBase&) = delete;
    SafeArrBase& operator=(const SafeArrBase&) = delete;

    [[nodiscard]] OutArgument moOut() noexcept { return OutArgument(*this); }

    // Unlocks the array and gives it away, leaving the wrapper empty.
    [[nodiscard]] SAFEARRAY* mpHandOver() noexcept;

    // Hands the array over in place of one that the host owned, which is destroyed.
    void mvReplace(SAFEARRAY*& hosts) noexcept { SafeArrayDestroy(std::exchange(hosts, mpHandOver())); }

    // Raises for an array of another kind, which is thus never read as what it is not.
    [[nodiscard]] int miCount() const;

protected:
    SafeArrBase(VARTYPE type, size_t elementSize) noexcept : miType(type), miElementSize(elementSize) {}
    ~SafeArrBase() { mvRelease(); }

    void mvCreate(size_t count, const GUID* record);
    void mvHold(SAFEARRAY* array, bool owns);

    void* mpData = nullptr;

private:
    void mvRelease() noexcept;

    VARTYPE miType;
    size_t miElementSize;
    SAFEARRAY* mpArray = nullptr;
    bool mbOwns = false;
};

enum class ArrayUse
{
    Borrow,
    Own,
};

// The strings and interfaces in the elements belong to the array, and are freed with it.
template <class T>
class SafeArr : public SafeArrBase
{
public:
    SafeArr() noexcept : SafeArrBase(mzType(), sizeof(T)) {}

    // A new array of zeroed elements.
    explicit SafeArr(size_t count) : SafeArr()
    {
        if constexpr (mzType() == VT_RECORD)
            mvCreate(count, &__uuidof(T));
        else
            mvCreate(count, nullptr);
    }

    // An array that somebody else made; null counts as empty.
    SafeArr(SAFEARRAY* array, ArrayUse use) : SafeArr() { mvHold(array, use == ArrayUse::Own); }

    T* begin() const { return static_cast<T*>(mpData); }
    T* end() const { return begin() + miCount(); }
    T& operator[](size_t index) const { return begin()[index]; }

private:
    static constexpr VARTYPE mzType()
    {
        if constexpr (std::is_same_v<T, long>)
            return VT_I4;
        else if constexpr (std::is_same_v<T, BSTR>)
            return VT_BSTR;
        else
            return std::is_same_v<T, VARIANT> ? VT_VARIANT : VT_RECORD;
    }
};

// A new array for the host, from records or numbers that hold nothing to be freed.
template <class Range>
[[nodiscard]] SAFEARRAY* gpCopyToArray(const Range& elements)
{
    SafeArr<typename Range::value_type> array(elements.size());
    std::copy(elements.begin(), elements.end(), array.begin());
    return array.mpHandOver();
}
