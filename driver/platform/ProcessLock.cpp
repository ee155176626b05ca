#include "platform/ProcessLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qzd {

ProcessLock::~ProcessLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::string ProcessLock::RuntimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st{};
        if (stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && access(xdg, W_OK | X_OK) == 0)
            return xdg;
    }
    // Without a runtime folder (a root shell, a CI box) a shared /tmp is used; a folder that
    // someone else made or opened to others could let them hold or fake our locks.
    const std::string folder = "/tmp/QZDKTV-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st{};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

std::string ProcessLock::FileName(const std::string& name)
{
    std::string encoded;
    for (unsigned char c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '-' || c == '_' || c == '.';
        if (safe) {
            encoded += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            encoded += escaped;
        }
    }
    // Long names keep a readable head and a hash of the whole, within the file-name limit.
    constexpr size_t kMaxEncoded = 200;
    if (encoded.size() > kMaxEncoded) {
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char c : name)
            hash = (hash ^ c) * 1099511628211ull;
        char tail[20];
        std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
        encoded = encoded.substr(0, kMaxEncoded - 17) + tail;
    }
    return "QZDKTV-" + encoded + ".lock";
}

std::unique_ptr<ProcessLock> ProcessLock::Acquire(const std::string& name)
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "/" + FileName(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    // flock belongs to the open file, so a second open in this process is refused as well.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<ProcessLock>(new ProcessLock(fd));
}

} // namespace qzd
