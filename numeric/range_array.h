// A fixed array with its own index range First..Last and a range check on
// every access: mesh[601] or bound[-1] raises a RangeError instead of
// overrunning. The storage lives inside the object, so nothing is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <memory>

#include "numeric/errors.h"

template <class T, int First, int Last>
class RangeArray {
    static_assert(Last >= First, "empty index range");

public:
    static constexpr int first = First;
    static constexpr int last = Last;

    T& operator[](int i) {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }
    const T& operator[](int i) const {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }

    // Sets every element to value.
    void fill(const T& value) { items_.fill(value); }

private:
    static void check(int i) {
        if (i < First || i > Last) [[unlikely]]
            raiseRange(i, First, Last);
    }
    std::array<T, Last - First + 1> items_{};
};

// An array with the index range First..last, last fixed when it is made (a
// duct's mesh count), and the same range check on every access. Its storage
// is allocated once, by the constructor, and never again: a run that holds
// one allocates nothing while it steps. last below First gives no element.
// A view of a RangeVector's elements with the same index range and check,
// for a computation to hold as a local value: no store or call made through
// other names can change what it points to, so a loop over the elements need
// not read the address and the range again after each.
template <class T, int First>
class RangeSpan {
public:
    RangeSpan(T* items, unsigned count) : items_(items), count_(count) {}

    T& operator[](int i) const {
        if (static_cast<unsigned>(i) - static_cast<unsigned>(First) >= count_) [[unlikely]]
            raiseRange(i, First, First + static_cast<int>(count_) - 1);
        return items_[static_cast<std::size_t>(i - First)];
    }

private:
    T* items_;
    unsigned count_;
};

template <class T, int First>
class RangeVector {
public:
    static constexpr int first = First;

    RangeVector() = default;
    explicit RangeVector(int last)
        : count_(last < First ? 0u : static_cast<unsigned>(static_cast<long long>(last) - First + 1)),
          items_(std::make_unique<T[]>(count_)) {}

    int last() const { return First + static_cast<int>(count_) - 1; }

    T& operator[](int i) {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }
    const T& operator[](int i) const {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }

    // Sets every element to value.
    void fill(const T& value) { std::fill(items_.get(), items_.get() + count_, value); }

    RangeSpan<T, First> span() { return {items_.get(), count_}; }

private:
    // One comparison: an index below First wraps to a large unsigned value.
    void check(int i) const {
        if (static_cast<unsigned>(i) - static_cast<unsigned>(First) >= count_) [[unlikely]]
            raiseRange(i, First, last());
    }
    unsigned count_ = 0;
    std::unique_ptr<T[]> items_;
};
