#pragma once

#include "client/SpeechEngine.h"

#include <QTextToSpeech>
#include <QVector>
#include <QVoice>

// Speech through Qt's text-to-speech: speech-dispatcher's engine where it is installed, else the
// first Qt offers. Making it waits for the speech service and its voice list, so the chat client
// makes it on the speech thread of ThreadedSpeechEngine.
class QtSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    explicit QtSpeechEngine(QObject* parent = nullptr);

    QString name() const override { return m_Name; }
    void setLocale(const QLocale& locale) override;
    QLocale locale() const override;
    void setVolume(double volume) override;
    double volume() const override;
    QStringList voices() const override;
    void setVoice(int index) override;
    State state() const override;
    void say(const QString& text) override;

private:
    static State fromQt(QTextToSpeech::State state);

    // Empty when Qt has no speech engine at all.
    QString m_Name;
    QTextToSpeech* m_Tts = nullptr;
};
