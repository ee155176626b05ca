#pragma once

#include "client/SpeechEngine.h"

// A speech engine that speaks nothing and keeps what it was told, so tests see the locale,
// volume, voice and texts the client chose. Made with m_Started false it is Starting, as an
// engine whose speech service is still coming up, until start().
class RecordingSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    explicit RecordingSpeechEngine(const QStringList& voices = QStringList(), QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("recording"); }
    bool isStarted() const override { return m_Started; }
    void setLocale(const QLocale& locale) override { m_Locale = locale; }
    QLocale locale() const override { return m_Locale; }
    void setVolume(double volume) override { m_Volume = volume; }
    double volume() const override { return m_Volume; }
    QStringList voices() const override { return m_Voices; }
    void setVoice(int index) override { m_Voice = index; }
    State state() const override { return m_State; }
    void say(const QString& text) override;

    // Ends the utterance under way, as an engine does when it has finished speaking.
    void finish();
    // The engine has come up in the state given (BackendError: it failed to).
    void start(State state = Ready);

    QLocale m_Locale = QLocale::c();
    double m_Volume = 0.0;
    QStringList m_Voices;
    int m_Voice = -1;
    State m_State = Ready;
    bool m_Started = true;
    QStringList m_Said;
};
