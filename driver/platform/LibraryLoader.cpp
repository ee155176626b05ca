/*
 * Thin wrappers over the POSIX dynamic loader. Open resolves every symbol at once and keeps them
 * out of the global namespace, and Symbol and Close accept a null handle.
 */
#include "LibraryLoader.h"

#include <dlfcn.h>

namespace qzd {

namespace LibraryLoader {

void* Open(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Symbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

void Close(void* library)
{
    if (library)
        dlclose(library);
}

std::string FolderOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return std::string();
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    // "/usr/lib/x.so" gives "/usr/lib"; a name without a slash gives "".
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

} // namespace LibraryLoader

} // namespace qzd
