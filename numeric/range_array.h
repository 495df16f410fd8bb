// A fixed array with its own index range First..Last and a range check on
// every access: mesh[601] or bound[-1] raises a RangeError instead of
// overrunning. The storage lives inside the object, so nothing is allocated.
#pragma once

#include <array>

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
