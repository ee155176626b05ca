/*
 * Checks ClientSounds and the sound files bundled with the client. Each play call records its
 * source URL and raises a count while muted, and turning sounds off stops both. readWave() walks a
 * wave file chunk by chunk and reports the first problem. The bundled sounds are then checked for
 * mono 16-bit PCM, a length under one second, an audible peak and quiet first and last samples.
 */
#include "engine/frame/ClientSounds.h"
#include "resources/client/ClientResources.h"

#include <QtEndian>
#include <QtTest>

namespace {

// The fields of a PCM wave file that a player needs, read chunk by chunk with every size
// checked against what is left of the file.
struct WaveInfo
{
    QString error;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QByteArray data;
};

// Stops at the first problem, returning the fields read so far with `error` set. It succeeds only
// if both a fmt and a data chunk were found.
WaveInfo readWave(const QByteArray& bytes)
{
    WaveInfo info;
    // Twelve bytes are needed for "RIFF", the size and "WAVE".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        info.error = QStringLiteral("no RIFF/WAVE header");
        return info;
    }
    // The RIFF size counts everything after its first 8 bytes, so a 1000-byte file must state 992.
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8)) {
        info.error = QStringLiteral("RIFF size does not match the file");
        return info;
    }
    bool haveFormat = false;
    bool haveData = false;
    int pos = 12;
    // Each chunk needs an 8-byte header: a four-character id and a little-endian size.
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        pos += 8;
        // The comparison is unsigned against the bytes left after the header, so a huge stated
        // size cannot slip past. pos stays within the file because the loop checked pos + 8 first.
        if (size > quint32(bytes.size() - pos)) {
            info.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return info;
        }
        const char* body = bytes.constData() + pos;
        if (id == "fmt ") {
            // PCM needs at least 16 bytes of format fields; longer fmt chunks are accepted and
            // their extra bytes skipped.
            if (size < 16) {
                info.error = QStringLiteral("short fmt chunk");
                return info;
            }
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.sampleRate = qFromLittleEndian<quint32>(body + 4);
            info.byteRate = qFromLittleEndian<quint32>(body + 8);
            info.blockAlign = qFromLittleEndian<quint16>(body + 12);
            info.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.data = bytes.mid(pos, int(size));
            haveData = true;
        }
        // Chunks are padded to an even length, so a size of 7 advances 8 bytes. The checked size
        // fits in an int.
        pos += int(size) + int(size & 1);
    }
    if (!haveFormat || !haveData)
        info.error = QStringLiteral("fmt or data chunk missing");
    return info;
}

} // namespace

class TestClientSounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachSoundHasItsFile();
    void soundsOffPlaysNothing();
    void bundledSoundIsShortPcmWave_data();
    void bundledSoundIsShortPcmWave();
};

void TestClientSounds::initTestCase()
{
    // The resources must be loaded before any qrc:/SOUNDS path can be opened.
    QVERIFY(ClientResources::load());
}

void TestClientSounds::eachSoundHasItsFile()
{
    ClientSounds sounds;
    // While muted, a play still records its source and counts.
    sounds.setMuted(true);
    sounds.playNewMessageSound();
    QCOMPARE(sounds.lastSource(), QUrl(QStringLiteral("qrc:/SOUNDS/newmessage.wav")));
    sounds.playErrorSound();
    QCOMPARE(sounds.lastSource(), QUrl(QStringLiteral("qrc:/SOUNDS/error.wav")));
    QCOMPARE(sounds.playCount(), 2);
}

void TestClientSounds::soundsOffPlaysNothing()
{
    ClientSounds sounds;
    sounds.setMuted(true);
    // Sounds off, unlike muted, keeps every play from counting or setting a source.
    sounds.setSoundsOff(true);
    sounds.playNewMessageSound();
    sounds.playErrorSound();
    QCOMPARE(sounds.playCount(), 0);
    QVERIFY(sounds.lastSource().isEmpty());
}

void TestClientSounds::bundledSoundIsShortPcmWave_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("new message") << QString::fromLatin1(ClientSounds::NewMessageSound);
    QTest::newRow("error") << QString::fromLatin1(ClientSounds::ErrorSound);
}

void TestClientSounds::bundledSoundIsShortPcmWave()
{
    QFETCH(QString, source);
    const QUrl url(source);
    QCOMPARE(url.scheme(), QStringLiteral("qrc"));
    // "qrc:/SOUNDS/x.wav" becomes the resource path ":/SOUNDS/x.wav" that QFile opens.
    QFile file(QLatin1Char(':') + url.path());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const WaveInfo wave = readWave(file.readAll());
    QVERIFY2(wave.error.isEmpty(), qPrintable(wave.error));

    QCOMPARE(wave.format, quint16(1)); // integer PCM
    QCOMPARE(wave.channels, quint16(1));
    QCOMPARE(wave.bitsPerSample, quint16(16));
    QVERIFY2(wave.sampleRate == 22050 || wave.sampleRate == 44100, qPrintable(QString::number(wave.sampleRate)));
    // One channel of 16 bits is 2 bytes per frame, so byteRate is twice the sample rate; at 22050
    // Hz that is 44100 bytes per second.
    QCOMPARE(wave.blockAlign, quint16(2));
    QCOMPARE(wave.byteRate, wave.sampleRate * 2);
    QVERIFY(!wave.data.isEmpty());
    QCOMPARE(wave.data.size() % wave.blockAlign, 0);
    // At 22050 Hz this means fewer than 44100 bytes of data.
    QVERIFY(wave.data.size() < int(wave.byteRate)); // under one second

    // Audible, and faded in and out so that starting and stopping does not click.
    const int samples = wave.data.size() / 2;
    // Sample i is the little-endian signed 16-bit value at byte 2*i.
    const auto sample = [&wave](int i) { return int(qFromLittleEndian<qint16>(wave.data.constData() + 2 * i)); };
    int peak = 0;
    for (int i = 0; i < samples; ++i)
        peak = qMax(peak, qAbs(sample(i)));
    // The loudest sample must pass 4000 of the 32767 a 16-bit sample can reach.
    QVERIFY2(peak > 4000, qPrintable(QString::number(peak)));
    // The first and last samples must sit near zero, under 500.
    QVERIFY(qAbs(sample(0)) < 500);
    QVERIFY(qAbs(sample(samples - 1)) < 500);
}

QTEST_MAIN(TestClientSounds)
#include "tst_clientsounds.moc"
