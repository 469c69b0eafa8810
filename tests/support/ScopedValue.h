// Sets a variable for the rest of a scope and puts its value back when the scope ends, however
// it ends (a failed ASSERT returns early): for settings that live for the whole test process.
#pragma once

#include <utility>

namespace testsupport {

template <typename T> class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable(variable), saved(std::move(variable)) {
        variable = std::move(value);
    }
    ~ScopedValue() { variable = std::move(saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable;
    T saved;
};

} // namespace testsupport
