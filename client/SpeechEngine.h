#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

// The text-to-speech engine as the chat client uses it: a locale, a volume, a voice and the
// texts to speak, with its ready/speaking state as a signal. The main window owns one; tests
// give it a recording engine so they see what would be spoken. An engine that sets itself up
// elsewhere (the speech service may take seconds to start) is Starting until started().
class SpeechEngine : public QObject
{
    Q_OBJECT

public:
    enum State { Ready = 0, Speaking = 1, Paused = 2, BackendError = 3, Starting = 4 };
    Q_ENUM(State)

    explicit SpeechEngine(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~SpeechEngine() override = default;

    // What the engine is, for the log.
    virtual QString name() const = 0;
    // Whether its voices are listed; until then they are empty and the state is Starting.
    virtual bool isStarted() const { return true; }

    virtual void setLocale(const QLocale& locale) = 0;
    virtual QLocale locale() const = 0;
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    // Names of the voices of the current locale, in the engine's order.
    virtual QStringList voices() const = 0;
    virtual void setVoice(int index) = 0;
    virtual State state() const = 0;
    virtual void say(const QString& text) = 0;

signals:
    void stateChanged(SpeechEngine::State state);
    // Once, when an engine that was not started at construction has listed its voices (or
    // failed to come up: its state then says BackendError).
    void started();
};
