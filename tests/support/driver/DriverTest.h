#pragma once

// A small test harness for the driver's tests: each DRIVER_TEST is one case, run in order by
// the harness's main(); a failed check ends its case and the run reports it.

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

namespace drivertest {

using TestFunction = void (*)();

struct Registrar
{
    Registrar(const char* name, TestFunction function);
};

[[noreturn]] void Fail(const char* file, int line, const std::string& what);

// Names the row of a table of cases in the messages of the checks made while it lives.
class Row
{
public:
    explicit Row(std::string name);
    ~Row();
};

template <typename T>
std::string Show(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char> || std::is_same_v<T, char>)
        out << int(value);
    else
        out << value;
    return out.str();
}

// Polls a condition until it holds or the time-out passes; true when it held.
template <typename Predicate>
bool WaitUntil(Predicate predicate, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return predicate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace drivertest

#define DRIVER_TEST(name)                                                              \
    static void name();                                                                \
    static const drivertest::Registrar name##_registrar(#name, &name);                 \
    static void name()

#define CHECK(condition)                                                               \
    do {                                                                               \
        if (!(condition))                                                              \
            drivertest::Fail(__FILE__, __LINE__, #condition);                          \
    } while (0)

#define CHECK_EQ(actual, expected)                                                     \
    do {                                                                               \
        const auto& actual_ = (actual);                                                \
        const auto& expected_ = (expected);                                            \
        if (!(actual_ == expected_))                                                   \
            drivertest::Fail(__FILE__, __LINE__,                                       \
                             std::string(#actual " == " #expected ": got ")            \
                                 + drivertest::Show(actual_) + ", expected "           \
                                 + drivertest::Show(expected_));                       \
    } while (0)

// Waits, up to a deadline, for a condition that another thread brings about.
#define CHECK_WITHIN(timeoutMs, condition)                                             \
    do {                                                                               \
        if (!drivertest::WaitUntil([&] { return bool(condition); }, (timeoutMs)))      \
            drivertest::Fail(__FILE__, __LINE__,                                       \
                             std::string("within " #timeoutMs " ms: " #condition));    \
    } while (0)

namespace drivertest {

// An interface path no other test process uses, so that their per-device locks never meet.
std::string UniquePath(const char* name);

} // namespace drivertest
