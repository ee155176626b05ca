#pragma once

#include <memory>
#include <string>

namespace qzd {

// Marks one amplifier as in use by this holder: an flock on a file in the user's runtime folder.
// The kernel frees it when the holder dies; a second holder, in this or another process, is
// refused.
class ProcessLock
{
public:
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // Null when another holder has the lock or the runtime folder is unusable.
    static std::unique_ptr<ProcessLock> Acquire(const std::string& name);

    // $XDG_RUNTIME_DIR, or else a folder of our own under /tmp (created 0700, checked to be ours
    // and closed to others); empty when neither is usable.
    static std::string RuntimeFolder();
    // The lock file's name for a lock name: safe characters kept, the rest escaped.
    static std::string FileName(const std::string& name);

private:
    explicit ProcessLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace qzd
