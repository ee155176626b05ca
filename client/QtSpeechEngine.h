#pragma once

#include "client/SpeechEngine.h"

#include <QTextToSpeech>
#include <QVector>
#include <QVoice>

// Speech through Qt's text-to-speech with the platform's default engine (speech-dispatcher
// on Linux). Created by the chat client's main window.
class QtSpeechEngine : public SpeechEngine
{
    Q_OBJECT

public:
    explicit QtSpeechEngine(QObject* parent = nullptr);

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

    QTextToSpeech* m_Tts = nullptr;
};
