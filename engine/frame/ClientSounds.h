#pragma once

#include <QObject>
#include <QUrl>

class QMediaPlayer;

// The programs' two short sounds, a new message and an error, through one media player;
// silent while the configuration has sounds off. Owned by the chat client's and the game's
// main windows.
class ClientSounds : public QObject
{
    Q_OBJECT

public:
    static const char* const NewMessageSound;
    static const char* const ErrorSound;

    explicit ClientSounds(QObject* parent = nullptr);

    void setSoundsOff(bool off) { m_SoundsOff = off; }
    // Tests hear nothing: the source is chosen but no player is made.
    void setMuted(bool muted) { m_Muted = muted; }

    void playNewMessageSound() { play(QUrl(QString::fromLatin1(NewMessageSound))); }
    void playErrorSound() { play(QUrl(QString::fromLatin1(ErrorSound))); }

    QUrl lastSource() const { return m_LastSource; }
    int playCount() const { return m_Plays; }

private:
    void play(const QUrl& source);

    QMediaPlayer* m_Player = nullptr;
    QUrl m_LastSource;
    int m_Plays = 0;
    bool m_SoundsOff = false;
    bool m_Muted = false;
};
