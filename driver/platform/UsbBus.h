#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qzd {

class Transport;

// The amplifiers' device interfaces present on this machine.
class UsbBus
{
public:
    virtual ~UsbBus() = default;

    virtual std::vector<std::string> InterfacePaths() = 0;
    // Opens one interface for exclusive use; null when it is gone or cannot be opened.
    virtual std::unique_ptr<Transport> Open(const std::string& path) = 0;
};

// The bus the library scans when it is loaded.
std::unique_ptr<UsbBus> MakeSystemBus();

} // namespace qzd
