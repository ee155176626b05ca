#pragma once

#include <QByteArray>
#include <QStringList>
#include <QThread>

#include <array>

class TarnHeadsetWorker;

// A Tarn headset on 127.0.0.1 for the tests, on its own thread so that the device under
// test may block waiting for it. It greets on connection, answers "start -protect eeg.rate N"
// with the command's text and a header packet, then sends a framed data block every interval
// (or when told), with the real CRC-32 computed here independently of the device. Every byte
// it receives is recorded. It can be told to send garbage, a bad CRC, a counter jump, a
// packet twice, a trailer without its NUL, a packet cut short, or to drop the connection.
class TarnHeadsetPeer
{
public:
    struct Model
    {
        int headerSignals = 22;   // 24 for the second model
        int blockExtraBytes = 165; // 315 for the second model
        bool cardioSignals = false;
    };

    static Model Tarn() { return {}; }
    static Model TarnMap() { return {24, 315, true}; }

    // What a broken headset or a wrong device on the address may send between two blocks.
    enum class Burst {
        // Packet starts of the right marker, length and type a few bytes apart, a new counter in
        // each, and nothing valid behind them.
        FalseStarts,
        // One such start over and over.
        RepeatedFalseStarts,
        RandomBytes,
    };

    // Port 0 picks a free port; the built program reaches its headset only on the real one.
    // port() is 0 when the port was taken.
    explicit TarnHeadsetPeer(Model model = Tarn(), quint16 port = 0);
    ~TarnHeadsetPeer();
    TarnHeadsetPeer(const TarnHeadsetPeer&) = delete;
    TarnHeadsetPeer& operator=(const TarnHeadsetPeer&) = delete;

    quint16 port() const { return m_Port; }

    // What the device sent, all of it, and split into CR LF lines.
    QByteArray received() const;
    QStringList commands() const;
    bool isClientConnected() const;
    int connections() const;
    int blocksSent() const;
    int rate() const;

    // 0 stops the timer: blocks go out only through sendBlocks.
    void setInterval(int ms);
    void setGreeting(const QByteArray& text);
    // When off, start commands are recorded but neither echoed nor answered with a header.
    void setAnswerStart(bool answer);
    // The 90 trailer bytes of the next blocks (padded with NUL, cut at 90); empty restores
    // the default JSON trailer.
    void setTrailer(const QByteArray& bytes);
    // Raw 24-bit resistance values of columns 0-9.
    void setResistances(const std::array<qint32, 10>& raw);

    void sendBlocks(int count);
    // The next `count` blocks are made but never sent, as if lost on the way: their counters
    // and their turns of the interval pass.
    void loseNextBlocks(int count);
    void sendRaw(const QByteArray& bytes);
    void sendHeader();
    // The next data packet carries a wrong CRC.
    void corruptNextCrc();
    // The counter of the next data packet is `by` higher than it should be (lower when negative:
    // -1 repeats the last counter). The counters after it go on from it.
    void jumpNextCounter(int by);
    // The last data packet made goes out once more, byte for byte.
    void resendLastPacket();
    // Sends the first `bytes` bytes of the next data packet and drops the connection.
    void sendCutPacketAndDrop(int bytes);
    void dropConnection();

    // The header payload the peer sends, and the values it puts in block `block`.
    QByteArray header() const;
    // A BDF header whose data record is exactly one block at `rate`.
    static QByteArray MakeHeader(int signalCount, int rate = 500);
    static int SamplesPerRecord(int signal, int rate);
    // Data block `index` at `rate`; an empty trailer stands for DefaultTrailer(index).
    static QByteArray MakeBlock(const Model& model, int rate, int index,
                                const std::array<qint32, 10>& resistances = DefaultResistances(),
                                const QByteArray& trailer = QByteArray());
    static QByteArray DefaultTrailer(int block);
    static qint32 ChannelValue(int block, int channel, int sample);
    static qint32 CardiogramValue(int block, int sample);
    static qint32 PhotoplethysmogramValue(int block, int sample);
    static double BlockTime(int block);
    static std::array<qint32, 10> DefaultResistances();
    // The bitwise CRC of the headset, independent of the device's table.
    static quint32 Crc(const QByteArray& bytes);
    static QByteArray Frame(quint8 type, quint8 counter, const QByteArray& payload);
    // `bytes` bytes of a burst against the data packets of `model` at `rate`.
    static QByteArray MakeBurst(Burst kind, int bytes, const Model& model = Tarn(), int rate = 500);

private:
    template<typename F>
    void run(F&& f) const;

    Model m_Model;
    QThread m_Thread;
    TarnHeadsetWorker* m_Worker = nullptr;
    quint16 m_Port = 0;
};
