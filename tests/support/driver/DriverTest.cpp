/*
 * The registered cases and the stack of open row names live in function-local statics, so
 * registrars running during static initialization always find them built. main runs the wanted
 * cases in registration order. Fail builds a message from the file, the line and every open row,
 * then throws it to main, which reports the case and moves on to the next.
 */
#include "DriverTest.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace drivertest {

namespace {

struct Case
{
    const char* name;
    TestFunction function;
};

struct Failure
{
    std::string message;
};

std::vector<Case>& Cases()
{
    static std::vector<Case> cases;
    return cases;
}

std::vector<std::string>& Rows()
{
    static std::vector<std::string> rows;
    return rows;
}

} // namespace

Registrar::Registrar(const char* name, TestFunction function)
{
    Cases().push_back({name, function});
}

Row::Row(std::string name)
{
    Rows().push_back(std::move(name));
}

Row::~Row()
{
    Rows().pop_back();
}

void Fail(const char* file, int line, const std::string& what)
{
    std::string message = std::string(file) + ":" + std::to_string(line) + ": " + what;
    // Rows come outermost first, so rows "a" then "b" give "...: what [row a] [row b]".
    for (const std::string& row : Rows())
        message += " [row " + row + "]";
    throw Failure{message};
}

} // namespace drivertest

// Runs every case, or those named on the command line.
int main(int argc, char** argv)
{
    int failed = 0;
    int run = 0;
    for (const auto& c : drivertest::Cases()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], c.name) == 0;
        if (!wanted)
            continue;
        ++run;
        try {
            c.function();
            std::printf("PASS   : %s\n", c.name);
        } catch (const drivertest::Failure& failure) {
            ++failed;
            drivertest::Rows().clear();
            std::printf("FAIL!  : %s\n   %s\n", c.name, failure.message.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("Totals: %d passed, %d failed\n", run - failed, failed);
    // A run where no case was wanted, such as one naming only a misspelled case, counts as failed.
    return failed == 0 && run > 0 ? 0 : 1;
}

#include <unistd.h>

std::string drivertest::UniquePath(const char* name)
{
    static int counter = 0;
    // The pid keeps processes apart, and the counter keeps calls apart within one process.
    return "/sim/test-" + std::to_string(getpid()) + "/" + name + "-" + std::to_string(counter++);
}
