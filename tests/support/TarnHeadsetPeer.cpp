/*
 * Emulates a Tarn headset on loopback TCP. The server, the one client socket, the block timer and
 * all streaming state belong to a worker on the peer's own thread. Each public call hands a lambda
 * to run(), which blocks until the worker has run it, so state is read and changed only on that
 * thread. A client gets the greeting and sends CRLF lines. A start command is echoed, followed by
 * a header frame and then timed blocks; "stop" ends streaming. The static builders let tests
 * compute the exact bytes of headers, blocks, frames and bursts.
 */
#include "support/TarnHeadsetPeer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {

// Every block ends with 90 trailer bytes, which the header describes as 30 three-byte samples.
constexpr int TrailerSize = 90;

void put24(QByteArray& out, qint32 value)
{
    // The low 24 bits go out little-endian: 0x123456 is sent as 56 34 12, and -1 as FF FF FF.
    const quint32 v = static_cast<quint32>(value) & 0xFFFFFFu;
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char((v >> 16) & 0xFF));
}

void putField(QByteArray& header, int offset, int width, const QByteArray& text)
{
    // The text is padded with spaces or cut to exactly width bytes, so the header's size never
    // changes.
    header.replace(offset, width, text.leftJustified(width, ' ', true));
}

} // namespace

// The peer's state, touched only on the peer's thread.
class TarnHeadsetWorker : public QObject
{
public:
    explicit TarnHeadsetWorker(TarnHeadsetPeer::Model model)
        : m_Model(model)
        , m_Resistances(TarnHeadsetPeer::DefaultResistances())
    {
    }

    quint16 listen(quint16 port)
    {
        // These objects are created inside run(), so they belong to the worker thread and are
        // parented to the worker.
        m_Server = new QTcpServer(this);
        m_Timer = new QTimer(this);
        // A block never goes out ahead of its time, as from a real headset.
        m_Timer->setTimerType(Qt::PreciseTimer);
        // Ticks while not streaming do nothing.
        QObject::connect(m_Timer, &QTimer::timeout, this, [this] {
            if (m_Streaming)
                sendBlock();
        });
        QObject::connect(m_Server, &QTcpServer::newConnection, this, [this] { accept(); });
        // Failure is reported as port 0; when port 0 is asked for, serverPort reports the port
        // that was chosen.
        if (!m_Server->listen(QHostAddress::LocalHost, port))
            return 0;
        return m_Server->serverPort();
    }

    void accept()
    {
        while (QTcpSocket* socket = m_Server->nextPendingConnection()) {
            // Only one client is served at a time: a new connection aborts the old one and resets
            // streaming and the partial line.
            if (m_Client)
                m_Client->abort();
            m_Client = socket;
            ++m_Connections;
            m_Streaming = false;
            m_Lines.clear();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            // The socket deletes itself after disconnecting, and the QPointer in m_Client then
            // reads null.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this] {
                m_Streaming = false;
                m_Timer->stop();
            });
            socket->write(m_Greeting);
        }
    }

    void read(QTcpSocket* socket)
    {
        const QByteArray bytes = socket->readAll();
        m_Received.append(bytes);
        // Every byte is kept in m_Received, while m_Lines keeps only the part after the last CRLF
        // seen.
        m_Lines.append(bytes);
        int end;
        while ((end = m_Lines.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_Lines.left(end);
            m_Lines.remove(0, end + 2);
            command(socket, line);
        }
    }

    void command(QTcpSocket* socket, const QByteArray& line)
    {
        static const QRegularExpression start(QStringLiteral("^start -protect eeg\\.rate (\\d+)$"));
        const auto match = start.match(QString::fromLatin1(line));
        if (match.hasMatch()) {
            // The rate is stored even when start is not answered, so rate() still shows what the
            // device asked for.
            m_Rate = match.captured(1).toInt();
            if (!m_AnswerStart)
                return;
            // The order is echo, then header, then streaming; the timer starts only for a positive
            // interval.
            socket->write(line + "\r\n");
            sendHeader();
            m_Streaming = true;
            if (m_Interval > 0)
                m_Timer->start(m_Interval);
        } else if (line == "stop") {
            m_Streaming = false;
            m_Timer->stop();
        }
    }

    void sendHeader()
    {
        // The header frame has type 1 and takes the next counter.
        if (m_Client)
            m_Client->write(TarnHeadsetPeer::Frame(1, ++m_Counter, header()));
    }

    QByteArray header() const { return TarnHeadsetPeer::MakeHeader(m_Model.headerSignals, m_Rate); }

    QByteArray block(int index) const
    {
        return TarnHeadsetPeer::MakeBlock(m_Model, m_Rate, index, m_Resistances, m_Trailer);
    }

    QByteArray nextPacket()
    {
        // The counter wraps at 256: from 255 with a jump of 2 the next counter is 2. Jump and CRC
        // corruption each apply to one packet only.
        m_Counter = static_cast<quint8>(m_Counter + 1 + m_CounterJump);
        m_CounterJump = 0;
        QByteArray packet = TarnHeadsetPeer::Frame(2, m_Counter, block(m_Blocks++));
        if (m_CorruptCrc) {
            // Flipping bits of the last byte spoils the CRC and leaves the rest of the frame
            // intact.
            packet[packet.size() - 1] = char(packet.at(packet.size() - 1) ^ 0x5A);
            m_CorruptCrc = false;
        }
        m_LastPacket = packet;
        return packet;
    }

    void sendBlock()
    {
        const QByteArray packet = nextPacket();
        // A lost block has already taken its counter and block index, so the device sees a gap.
        if (m_LoseBlocks > 0) {
            --m_LoseBlocks;
            return;
        }
        if (m_Client)
            m_Client->write(packet);
    }

    void drop()
    {
        if (m_Client) {
            // Written bytes are flushed before the disconnect so that they go out first.
            m_Client->flush();
            m_Client->disconnectFromHost();
        }
        m_Streaming = false;
        m_Timer->stop();
    }

    TarnHeadsetPeer::Model m_Model;
    QTcpServer* m_Server = nullptr;
    QTimer* m_Timer = nullptr;
    QPointer<QTcpSocket> m_Client;
    QByteArray m_Greeting = "Tarn headset ready\r\n";
    QByteArray m_Received;
    QByteArray m_Lines;
    QByteArray m_Trailer;
    QByteArray m_LastPacket;
    std::array<qint32, 10> m_Resistances;
    int m_Interval = 100;
    int m_Rate = 500;
    int m_Blocks = 0;
    int m_Connections = 0;
    int m_CounterJump = 0;
    int m_LoseBlocks = 0;
    quint8 m_Counter = 0;
    bool m_Streaming = false;
    bool m_AnswerStart = true;
    bool m_CorruptCrc = false;
};

TarnHeadsetPeer::TarnHeadsetPeer(Model model, quint16 port)
    : m_Model(model)
{
    // The worker is deleted on its own thread once the thread finishes.
    m_Worker = new TarnHeadsetWorker(model);
    m_Worker->moveToThread(&m_Thread);
    QObject::connect(&m_Thread, &QThread::finished, m_Worker, &QObject::deleteLater);
    m_Thread.start();
    // listen runs while the constructor waits, so m_Port is set when the constructor returns.
    run([this, port] { m_Port = m_Worker->listen(port); });
}

TarnHeadsetPeer::~TarnHeadsetPeer()
{
    // Ending the thread triggers the worker's deleteLater; wait makes sure that has finished
    // before the peer is gone.
    m_Thread.quit();
    m_Thread.wait();
}

template<typename F>
void TarnHeadsetPeer::run(F&& f) const
{
    // BlockingQueuedConnection makes the caller wait for the worker, so run must not be called
    // from the worker's own thread.
    QMetaObject::invokeMethod(m_Worker, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

QByteArray TarnHeadsetPeer::received() const
{
    QByteArray out;
    run([&] { out = m_Worker->m_Received; });
    return out;
}

QStringList TarnHeadsetPeer::commands() const
{
    QStringList out;
    // Only lines that end in CR count, so a line still being typed is left out.
    const QList<QByteArray> lines = received().split('\n');
    for (const QByteArray& line : lines) {
        if (line.endsWith('\r'))
            out << QString::fromLatin1(line.chopped(1));
    }
    return out;
}

bool TarnHeadsetPeer::isClientConnected() const
{
    bool out = false;
    run([&] { out = m_Worker->m_Client && m_Worker->m_Client->state() == QAbstractSocket::ConnectedState; });
    return out;
}

int TarnHeadsetPeer::connections() const
{
    int out = 0;
    run([&] { out = m_Worker->m_Connections; });
    return out;
}

int TarnHeadsetPeer::blocksSent() const
{
    int out = 0;
    run([&] { out = m_Worker->m_Blocks; });
    return out;
}

int TarnHeadsetPeer::rate() const
{
    int out = 0;
    run([&] { out = m_Worker->m_Rate; });
    return out;
}

void TarnHeadsetPeer::setInterval(int ms)
{
    // A zero or negative interval stops the timer. A positive one restarts it only while
    // streaming; otherwise the next start command uses it.
    run([this, ms] {
        m_Worker->m_Interval = ms;
        if (ms <= 0)
            m_Worker->m_Timer->stop();
        else if (m_Worker->m_Streaming)
            m_Worker->m_Timer->start(ms);
    });
}

void TarnHeadsetPeer::setGreeting(const QByteArray& text)
{
    run([this, text] { m_Worker->m_Greeting = text; });
}

void TarnHeadsetPeer::setAnswerStart(bool answer)
{
    run([this, answer] { m_Worker->m_AnswerStart = answer; });
}

void TarnHeadsetPeer::setTrailer(const QByteArray& bytes)
{
    run([this, bytes] { m_Worker->m_Trailer = bytes; });
}

void TarnHeadsetPeer::setResistances(const std::array<qint32, 10>& raw)
{
    run([this, raw] { m_Worker->m_Resistances = raw; });
}

void TarnHeadsetPeer::sendBlocks(int count)
{
    run([this, count] {
        // Each block goes through sendBlock, so loseNextBlocks and the other one-shot changes
        // still apply.
        for (int i = 0; i < count; ++i)
            m_Worker->sendBlock();
    });
}

void TarnHeadsetPeer::loseNextBlocks(int count)
{
    run([this, count] { m_Worker->m_LoseBlocks = count; });
}

void TarnHeadsetPeer::sendRaw(const QByteArray& bytes)
{
    run([this, bytes] {
        if (m_Worker->m_Client)
            m_Worker->m_Client->write(bytes);
    });
}

void TarnHeadsetPeer::sendHeader()
{
    run([this] { m_Worker->sendHeader(); });
}

void TarnHeadsetPeer::corruptNextCrc()
{
    run([this] { m_Worker->m_CorruptCrc = true; });
}

void TarnHeadsetPeer::jumpNextCounter(int by)
{
    run([this, by] { m_Worker->m_CounterJump = by; });
}

void TarnHeadsetPeer::resendLastPacket()
{
    run([this] {
        if (m_Worker->m_Client)
            m_Worker->m_Client->write(m_Worker->m_LastPacket);
    });
}

void TarnHeadsetPeer::sendCutPacketAndDrop(int bytes)
{
    run([this, bytes] {
        // The cut packet is a fresh one, so it takes a counter and a block index before the
        // connection drops.
        if (m_Worker->m_Client)
            m_Worker->m_Client->write(m_Worker->nextPacket().left(bytes));
        m_Worker->drop();
    });
}

void TarnHeadsetPeer::dropConnection()
{
    run([this] { m_Worker->drop(); });
}

QByteArray TarnHeadsetPeer::header() const
{
    QByteArray out;
    // The header is built with the rate the last start command asked for.
    run([&] { out = m_Worker->header(); });
    return out;
}

// Builds a BDF-style header of 256 + 256·n bytes, with 0xFF and "BIOSEMI" at the start, -1 records
// and a 0.1 s record duration. Per-signal fields sit at 256 plus n times the summed widths of the
// fields before them. The prefiltering and reserved fields stay blank, and only the first eight
// signals get "uV".
QByteArray TarnHeadsetPeer::MakeHeader(int signalCount, int rate)
{
    const int n = signalCount;
    QByteArray header(256 + 256 * n, ' ');
    header[0] = char(0xFF);
    putField(header, 1, 7, "BIOSEMI");
    putField(header, 8, 80, "headset patient");
    putField(header, 88, 80, "headset recording");
    putField(header, 168, 8, "01.02.26");
    putField(header, 176, 8, "03.04.05");
    putField(header, 184, 8, QByteArray::number(256 + 256 * n));
    putField(header, 192, 44, "HEADSET RESERVED");
    putField(header, 236, 8, "-1");
    putField(header, 244, 8, "0.1");
    putField(header, 252, 4, QByteArray::number(n));
    for (int i = 0; i < n; ++i) {
        putField(header, 256 + 16 * i, 16, "SIG" + QByteArray::number(i + 1));
        putField(header, 256 + 16 * n + 80 * i, 80, "headset transducer");
        putField(header, 256 + 96 * n + 8 * i, 8, i < 8 ? "uV" : "");
        putField(header, 256 + 104 * n + 8 * i, 8, "-375000");
        putField(header, 256 + 112 * n + 8 * i, 8, "375000");
        putField(header, 256 + 120 * n + 8 * i, 8, "-8388608");
        putField(header, 256 + 128 * n + 8 * i, 8, "8388607");
        putField(header, 256 + 216 * n + 8 * i, 8, QByteArray::number(SamplesPerRecord(i, rate)));
    }
    return header;
}

int TarnHeadsetPeer::SamplesPerRecord(int signal, int rate)
{
    // One record is one block: the eight channels, three accelerometer axes of five samples,
    // ten resistances, the 90-byte trailer as 30 samples, then the second model's two
    // 25-sample cardio signals.
    if (signal < 8)
        return rate / 10;
    // At 500 Hz signals 0–7 have 50 samples, 8–10 have 5, 11–20 have 1, signal 21 has 30 and any
    // later signal 25.
    if (signal < 11)
        return 5;
    if (signal < 21)
        return 1;
    return signal == 21 ? 30 : 25;
}

QByteArray TarnHeadsetPeer::MakeBlock(const Model& model, int rate, int index,
                                      const std::array<qint32, 10>& resistances, const QByteArray& trailerBytes)
{
    // A block holds the eight channels in turn, the fifteen accelerometer values from -700 to 700,
    // the ten resistances, the two cardio signals when the model has them, and then the trailer.
    // At 500 Hz without cardio that is 1200 + 45 + 30 + 90 = 1365 bytes.
    const int n = rate / 10;
    QByteArray out;
    for (int ch = 0; ch < 8; ++ch) {
        for (int i = 0; i < n; ++i)
            put24(out, ChannelValue(index, ch, i));
    }
    for (int i = 0; i < 15; ++i)
        put24(out, 100 * i - 700);
    for (qint32 r : resistances)
        put24(out, r);
    if (model.cardioSignals) {
        for (int i = 0; i < 25; ++i)
            put24(out, CardiogramValue(index, i));
        for (int i = 0; i < 25; ++i)
            put24(out, PhotoplethysmogramValue(index, i));
    }
    QByteArray trailer = trailerBytes.isEmpty() ? DefaultTrailer(index) : trailerBytes;
    // A trailer is cut or zero-padded to exactly 90 bytes.
    trailer = trailer.left(TrailerSize);
    trailer.append(QByteArray(TrailerSize - trailer.size(), '\0'));
    out.append(trailer);
    return out;
}

QByteArray TarnHeadsetPeer::DefaultTrailer(int block)
{
    // Block 2 reports "Block's Time" as "5200.5".
    return QByteArray("{\"FW Version\":\"1.4.2\",\"Battery %\":\"87\",\"Block's Time\":\"")
        + QByteArray::number(BlockTime(block), 'f', 1) + "\"}";
}

qint32 TarnHeadsetPeer::ChannelValue(int block, int channel, int sample)
{
    // The last channel carries the extremes of the 24-bit range in its first two samples.
    if (channel == 7 && sample == 0)
        return -8388608;
    if (channel == 7 && sample == 1)
        return 8388607;
    // Block 3, channel 1, sample 2 gives 200000 + 3000 + 34 = 203034, negated on odd channels to
    // -203034; the block term repeats every 50 blocks.
    const qint32 magnitude = (channel + 1) * 100000 + (block % 50) * 1000 + sample * 17;
    return channel % 2 ? -magnitude : magnitude;
}

qint32 TarnHeadsetPeer::CardiogramValue(int block, int sample)
{
    // Block 0, sample 0 gives -5003; the photoplethysmogram below starts at 17 and falls by 313
    // per sample.
    return 1000 * sample - 5003 + block;
}

qint32 TarnHeadsetPeer::PhotoplethysmogramValue(int block, int sample)
{
    return -313 * sample + 17 - block;
}

double TarnHeadsetPeer::BlockTime(int block)
{
    // Block times start at 5000.5 and advance by 100 per block.
    return 5000.5 + 100 * block;
}

std::array<qint32, 10> TarnHeadsetPeer::DefaultResistances()
{
    return {100, 1000, 5000, 7000, 10000, 2000, 3000, 400, 50, -100};
}

quint32 TarnHeadsetPeer::Crc(const QByteArray& bytes)
{
    // Polynomial 0x04C11DB7, starting at all ones with no final inversion. Each byte is XORed into
    // the low eight bits and the register is then shifted 32 times.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 32; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

QByteArray TarnHeadsetPeer::MakeBurst(Burst kind, int bytes, const Model& model, int rate)
{
    QByteArray burst(bytes, '\0');
    if (kind == Burst::RandomBytes) {
        // The fixed seed makes the random burst the same on every run.
        QRandomGenerator random(55);
        for (char& c : burst)
            c = char(random.bounded(256));
        return burst;
    }
    // The other kinds repeat the first eight bytes of a block frame: sync, length, type 2 and
    // counter 9.
    const QByteArray start = Frame(2, 9, MakeBlock(model, rate, 0)).left(8);
    for (int at = 0; at < bytes; ++at)
        burst[at] = start.at(at % start.size());
    if (kind == Burst::FalseStarts) {
        // False starts replace the counter byte of each repetition with the repetition number:
        // offset 7 gets 0, offset 15 gets 1.
        for (int at = 7; at < bytes; at += start.size())
            burst[at] = char(at / start.size());
    }
    return burst;
}

QByteArray TarnHeadsetPeer::Frame(quint8 type, quint8 counter, const QByteArray& payload)
{
    QByteArray packet;
    packet.append("\xAA\x55\xAA\x55", 4);
    // The length counts the four sync bytes, the length itself, type, counter, payload and CRC, so
    // an empty payload gives 12. Anything above 65535 wraps.
    const quint16 length = static_cast<quint16>(payload.size() + 12);
    packet.append(char(length & 0xFF));
    packet.append(char(length >> 8));
    packet.append(char(type));
    packet.append(char(counter));
    packet.append(payload);
    // The CRC covers every byte before it and is appended little-endian.
    const quint32 crc = Crc(packet);
    char tail[4];
    qToLittleEndian<quint32>(crc, tail);
    packet.append(tail, 4);
    return packet;
}
