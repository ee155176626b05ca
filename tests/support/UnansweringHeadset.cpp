/*
 * Provides a headset address on loopback that never answers, and points counting Tarn devices at
 * it. The silent kind uses a peer that accepts and stays quiet. The unreachable kind uses a
 * listener whose backlog is already filled by a connection that is never accepted. Construction
 * listens and then installs the creator, but only when a port was taken. stop frees the port, and
 * restart binds that same port again.
 */
#include "support/UnansweringHeadset.h"

#include "common/eeg/EegDeviceFactory.h"
#include "common/eeg/EegDeviceTypes.h"
#include "common/eeg/devices/TarnDevice.h"
#include "support/CountingEegDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening port whose backlog holds one connection, and that connection: the port then takes
// no other.
bool fillBacklog(int* listener, int* filler, quint16* port)
{
    *listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    *filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*listener < 0 || *filler < 0)
        return false;
    // The port of a peer that has just let it go, whose connections are still closing.
    const int yes = 1;
    ::setsockopt(*listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(*port);
    socklen_t length = sizeof address;
    // Backlog 0 leaves room only for the filler's pending connection; getsockname reads back the
    // port the system chose when 0 was asked.
    if (::bind(*listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(*listener, 0) != 0
        || ::getsockname(*listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    if (::connect(*filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    *port = ntohs(address.sin_port);
    return true;
}

} // namespace

UnansweringHeadset::UnansweringHeadset(Kind kind)
    : m_Kind(kind)
{
    if (!listen(0))
        return;
    // Skipped when listening failed, which leaves m_Port at 0 and started() false.
    CountingEegDevice<TarnDevice>::install(EegDeviceType::Tarn, m_Counts, m_Port);
}

bool UnansweringHeadset::listen(quint16 port)
{
    if (m_Kind == Kind::Mute) {
        m_Mute.setSilent(true);
        if (!m_Mute.start(port))
            return false;
        m_Port = m_Mute.port();
        return true;
    }
    if (!fillBacklog(&m_Listener, &m_Filler, &port)) {
        // Closes whichever of the two sockets was opened before the failure.
        stop();
        return false;
    }
    m_Port = port;
    return true;
}

bool UnansweringHeadset::restart()
{
    stop();
    // Refuses when no port was ever taken, since listen(0) would pick a new port that the
    // installed devices do not use.
    return m_Port != 0 && listen(m_Port);
}

UnansweringHeadset::~UnansweringHeadset()
{
    // Clears the Tarn creator the constructor installed, before the sockets close.
    EegDeviceFactory::SetCreator(EegDeviceType::Tarn, {});
    stop();
}

void UnansweringHeadset::stop()
{
    m_Mute.stop();
    if (m_Filler >= 0)
        ::close(m_Filler);
    if (m_Listener >= 0)
        ::close(m_Listener);
    // Reset to -1 so a later stop, such as the destructor's after an explicit stop, closes nothing
    // twice.
    m_Filler = -1;
    m_Listener = -1;
}
