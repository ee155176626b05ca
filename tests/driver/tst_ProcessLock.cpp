/*
 * Checks the lock that lets one holder at a time claim a name: within one process, across
 * processes, and in how its folder and file names are built. Acquire returns an owning pointer, or
 * null while the name is held, and releasing the pointer frees the name.
 */
#include "DriverTest.h"
#include "platform/ProcessLock.h"

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using qzd::ProcessLock;

DRIVER_TEST(secondHolderInThisProcessIsRefused)
{
    const std::string name = drivertest::UniquePath("lock");
    auto first = ProcessLock::Acquire(name);
    CHECK(first != nullptr);
    // A second claim in the same process is refused, while another name stays independent.
    CHECK(ProcessLock::Acquire(name) == nullptr);
    CHECK(ProcessLock::Acquire(name + "-other") != nullptr);
    first.reset();
    CHECK(ProcessLock::Acquire(name) != nullptr);
}

DRIVER_TEST(holderInAnotherProcessIsRespectedUntilItDies)
{
    const std::string name = drivertest::UniquePath("lock");
    int ready[2];
    int finish[2];
    CHECK(pipe(ready) == 0);
    CHECK(pipe(finish) == 0);
    // The child takes the lock and reports through ready, then blocks on finish. The parent
    // therefore tests the refusal while the child surely holds the lock.
    const pid_t child = fork();
    CHECK(child >= 0);
    if (child == 0) {
        auto lock = ProcessLock::Acquire(name);
        const char state = lock ? 'y' : 'n';
        (void)!write(ready[1], &state, 1);
        char done;
        (void)!read(finish[0], &done, 1);
        // Dies holding the lock: the kernel frees it.
        _exit(0);
    }
    char state = 0;
    CHECK_EQ(read(ready[0], &state, 1), ssize_t(1));
    CHECK_EQ(state, 'y');
    // The child holds the lock until it reads from finish, so this claim must fail.
    CHECK(ProcessLock::Acquire(name) == nullptr);
    (void)!write(finish[1], "x", 1);
    int status = 0;
    // Once the child has exited, the name is free again without any release call.
    CHECK_EQ(waitpid(child, &status, 0), child);
    CHECK(ProcessLock::Acquire(name) != nullptr);
    close(ready[0]);
    close(ready[1]);
    close(finish[0]);
    close(finish[1]);
}

DRIVER_TEST(withoutRuntimeDirectoryAPrivateFolderUnderTmpIsUsed)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string restore = saved ? saved : "";
    // The folder is read and a lock taken while the variable is unset, and the variable is
    // restored before any check runs.
    unsetenv("XDG_RUNTIME_DIR");
    const std::string folder = ProcessLock::RuntimeFolder();
    auto lock = ProcessLock::Acquire(drivertest::UniquePath("tmp"));
    if (saved)
        setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    CHECK_EQ(folder, "/tmp/QZDKTV-" + std::to_string(geteuid()));
    struct stat st{};
    // lstat, not stat, so a symbolic link at that path does not pass as the folder.
    CHECK(lstat(folder.c_str(), &st) == 0);
    CHECK(S_ISDIR(st.st_mode));
    CHECK_EQ(st.st_uid, geteuid());
    CHECK_EQ(int(st.st_mode & 0777), 0700);
    CHECK(lock != nullptr);
}

DRIVER_TEST(lockFileNamesStayInsideTheFolder)
{
    struct Case { const char* name; std::string path; };
    const Case cases[] = {{"slashes", "/sim/qzd/0"}, {"dots", "../../etc/passwd"},
                          {"backslashes", "\\\\?\\usb#vid"}, {"long", std::string(600, 'a')}};
    for (const Case& c : cases) {
        drivertest::Row row(c.name);
        const std::string file = ProcessLock::FileName(c.path);
        CHECK(file.find('/') == std::string::npos);
        // Each file name is a single path component of at most 255 bytes, however long or
        // path-like the device path.
        CHECK(file.size() <= 255);
        CHECK(file.rfind("QZDKTV-", 0) == 0);
    }
    // Different paths must give different names, even where replacing separators or cutting at a
    // fixed length would merge them.
    CHECK(ProcessLock::FileName("/a/b") != ProcessLock::FileName("/a_b"));
    CHECK(ProcessLock::FileName(std::string(600, 'a')) != ProcessLock::FileName(std::string(601, 'a')));
}
