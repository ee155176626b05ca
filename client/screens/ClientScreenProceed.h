#pragma once

#include "engine/screen/MainWindowProceedAbstract.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

class ClientScreenServices;
class ContactMessage;
class NewsMessage;

// A screen of the chat client: the flashing engine's screen with what only the chat client's
// main window hands its screens (server messages, news, word predictions, list scrolling) and
// the chat keyboards' quick phrases. Every screen of the client derives from it.
class ClientScreenProceed : public MainWindowProceedAbstract
{
public:
    explicit ClientScreenProceed(ScreenHost* owner, ClientScreenServices* services = nullptr);

    virtual void onMessages(const QList<ContactMessage>&) {}
    virtual void onNewsMessages(const QList<NewsMessage>&) {}
    // Re-requests the shown data after a message was sent.
    virtual void refreshView() {}
    // Reloads the shown chat's history; the chat and message screens supply it.
    virtual void requestHistory() {}
    virtual void onPredictions(QStringList, bool, QString) {}
    virtual void onListScrolled(int) {}
    virtual void requestPredictions() {}

    // Window ids 0, 5, 7 and 9: the chat keyboards.
    bool isChatWindow() const;
    // The quick phrases and the last word of the chat screens, back to their start.
    void resetQuickPhrases();

    QStringList quickPhrases;
    bool endOfWord = false;
    QString lastWord;
    // Restarted by the chat screens after each typing action, read when predictions arrive.
    QElapsedTimer actionTime;

protected:
    ClientScreenServices* m_Services = nullptr;
};
