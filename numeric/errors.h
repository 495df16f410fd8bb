// The few error types of condotto. Every failure of the computation is raised
// as one of them, with a message in Italian that the front ends show as it is.
#pragma once

#include <stdexcept>
#include <string>

// Base of every error that condotto raises on purpose.
class CondottoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside the range of a fixed array, or an integer that does not
// fit the 32-bit range where one is required.
class RangeError : public CondottoError {
public:
    using CondottoError::CondottoError;
    RangeError(long long index, long long first, long long last);
};

// The three floating-point faults that stop a computation; underflow and
// inexact results are not faults.
enum class FloatFault { invalidOperation, divisionByZero, overflow };

class FloatError : public CondottoError {
public:
    FloatError(FloatFault fault, const std::string& where);
    // The same fault with a complete message (one that a caller extended
    // with where the fault happened).
    static FloatError withMessage(FloatFault fault, const std::string& message);
    FloatFault fault() const { return fault_; }

private:
    struct Message {};
    FloatError(Message, FloatFault fault, const std::string& message) : CondottoError(message), fault_(fault) {}
    FloatFault fault_;
};

// A file that cannot be created, written, opened or read.
class IoError : public CondottoError {
public:
    using CondottoError::CondottoError;
};

// An input that the run refuses before anything is created: not a number,
// or outside its accepted range. The message names the field (or option),
// the value read, the accepted range and its unit; key() is the field's key
// in the input sets ("volume_l", "length_mm", ...), empty when none applies.
class InputError : public CondottoError {
public:
    explicit InputError(const std::string& message, std::string key = {})
        : CondottoError(message), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// Out-of-line raisers keep the throwing code off the hot path.
[[noreturn]] void raiseRange(long long index, long long first, long long last);
[[noreturn]] void raiseFloat(FloatFault fault, const char* where);
