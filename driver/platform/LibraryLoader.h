#pragma once

#include <string>

namespace qzd {

// Loading another shared library at run time, for the filter library the driver re-exports.
namespace LibraryLoader {

// A handle, or null when the file is not there or does not load. A bare file name is looked up
// on the system's library path.
void* Open(const std::string& path);
void* Symbol(void* library, const char* name);
void Close(void* library);
// The folder of the shared object that holds the given code address, or "" when unknown.
std::string FolderOf(const void* address);

} // namespace LibraryLoader

} // namespace qzd
