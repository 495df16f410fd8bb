// A fixed array with its own index range First..Last and a range check on
// every access: mesh[601] or bound[-1] raises a RangeError instead of
// overrunning. The storage lives inside the object, so nothing is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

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
template <class T, int First>
class RangeVector {
public:
    static constexpr int first = First;

    RangeVector() = default;
    explicit RangeVector(int last) : last_(last < First ? First - 1 : last) {
        items_.resize(static_cast<std::size_t>(last_ - First + 1));
    }

    int last() const { return last_; }

    T& operator[](int i) {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }
    const T& operator[](int i) const {
        check(i);
        return items_[static_cast<std::size_t>(i - First)];
    }

    // Sets every element to value.
    void fill(const T& value) { std::fill(items_.begin(), items_.end(), value); }

private:
    void check(int i) const {
        if (i < First || i > last_) [[unlikely]]
            raiseRange(i, First, last_);
    }
    int last_ = First - 1;
    std::vector<T> items_;
};
