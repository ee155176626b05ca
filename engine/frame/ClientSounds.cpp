#include "engine/frame/ClientSounds.h"

#include <QMediaPlayer>

const char* const ClientSounds::NewMessageSound = "qrc:/SOUNDS/newmessage.wav";
const char* const ClientSounds::ErrorSound = "qrc:/SOUNDS/error.wav";

ClientSounds::ClientSounds(QObject* parent)
    : QObject(parent)
{
}

void ClientSounds::play(const QUrl& source)
{
    if (m_SoundsOff)
        return;
    m_LastSource = source;
    ++m_Plays;
    if (m_Muted)
        return;
    // Made on first use, so a client that never plays a sound never loads a media backend.
    if (!m_Player)
        m_Player = new QMediaPlayer(this);
    m_Player->setMedia(source);
    m_Player->play();
}
