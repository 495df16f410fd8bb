// One check of the inputs' tests: the inputs are refused before anything is
// touched, by an InputError that names key.
#pragma once

#include <gtest/gtest.h>

#include "numeric/errors.h"
#include "run/run_inputs.h"

inline void expectRefused(const RunInputs& inputs, const std::string& key) {
    try {
        checkInputs(inputs);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.key(), key) << e.what();
    }
}
