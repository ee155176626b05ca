#pragma once

#include <QString>

// One phrase waiting to be spoken; the screens may queue items of their own kinds.
struct SpeechData
{
    SpeechData() = default;
    explicit SpeechData(const QString& phrase)
        : text(phrase)
    {
    }
    virtual ~SpeechData() = default;

    QString text;
};
