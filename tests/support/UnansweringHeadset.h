#pragma once

#include "support/ClosingPeer.h"
#include "support/CountingEegDevice.h"

#include <QtGlobal>

#include <memory>

// A network headset on 127.0.0.1 that never answers, for the programs' waits on their device.
// Mute accepts the connection and never sends, as a headset gone flat. Unreachable never
// completes the connection: its port listens, but the one place of its backlog is taken by a
// connection never accepted, so a new connection's handshake goes unanswered, as a headset out
// of range. While it lives, every network headset (device 4) a program creates connects to it,
// and its opens are counted.
class UnansweringHeadset
{
public:
    enum class Kind { Mute, Unreachable };

    explicit UnansweringHeadset(Kind kind);
    ~UnansweringHeadset();
    UnansweringHeadset(const UnansweringHeadset&) = delete;
    UnansweringHeadset& operator=(const UnansweringHeadset&) = delete;

    bool started() const { return m_Port != 0; }
    quint16 port() const { return m_Port; }
    // The opens the headsets made so far.
    int attempts() const { return m_Counts->opens.load(); }
    // The headsets made and not yet deleted.
    int liveDevices() const { return m_Counts->live.load(); }
    // When the last open gave up, in ms on EegDeviceCounts::Now()'s clock; 0 before.
    qint64 lastOpenEnded() const { return m_Counts->lastOpenEnded.load(); }
    // Frees the port, for a headset peer that answers to take it; the headsets still go there.
    void stop();
    // Takes its port again, after a headset peer that answered has let it go.
    bool restart();

private:
    bool listen(quint16 port);

    Kind m_Kind;
    ClosingPeer m_Mute;
    int m_Listener = -1;
    int m_Filler = -1;
    quint16 m_Port = 0;
    std::shared_ptr<EegDeviceCounts> m_Counts = std::make_shared<EegDeviceCounts>();
};
