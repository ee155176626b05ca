/*
 * Checks which sound resource each ClientSounds call selects and that turning sounds off stops all
 * playing. The tests mute the player and read the recorded last source and play count rather than
 * listening for audio.
 */
#include "client/ClientSounds.h"

#include <QtTest>

class TestClientSounds : public QObject
{
    Q_OBJECT

private slots:
    void eachSoundHasItsFile();
    void soundsOffPlaysNothing();
};

void TestClientSounds::eachSoundHasItsFile()
{
    ClientSounds sounds;
    sounds.setMuted(true);
    sounds.playNewMessageSound();
    QCOMPARE(sounds.lastSource(), QUrl(QStringLiteral("qrc:/SOUNDS/newmessage.wav")));
    sounds.playErrorSound();
    QCOMPARE(sounds.lastSource(), QUrl(QStringLiteral("qrc:/SOUNDS/error.wav")));
    // Both calls ran while muted and both were counted.
    QCOMPARE(sounds.playCount(), 2);
}

void TestClientSounds::soundsOffPlaysNothing()
{
    ClientSounds sounds;
    sounds.setMuted(true);
    // Unlike muting, turning sounds off leaves both the count at zero and the source empty.
    sounds.setSoundsOff(true);
    sounds.playNewMessageSound();
    sounds.playErrorSound();
    QCOMPARE(sounds.playCount(), 0);
    QVERIFY(sounds.lastSource().isEmpty());
}

QTEST_GUILESS_MAIN(TestClientSounds)
#include "tst_clientsounds.moc"
