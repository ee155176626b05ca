#pragma once

#include "client/screens/ClientScreenServices.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The main window's side of the client screens for tests: readiness flags and list sizes as
// set, and every server request recorded in order.
class FakeClientScreenServices : public ClientScreenServices
{
public:
    struct Event
    {
        int code = 0;
        QList<QPair<QString, QVariant>> params;
    };

    QObject* rootObject() override { return m_Root; }
    bool isOnline() override { return m_Online; }
    bool isEegConnected() override { return m_EegConnected; }
    bool isClassifierAuthorised() override { return m_Authorised; }
    void sendEvent(int code, const QList<QPair<QString, QVariant>>& params) override
    {
        m_Events.append({code, params});
    }
    void requestQuickAction(int action) override { m_QuickActions.append(action); }
    int contactCount() override { return m_Contacts; }
    int newsFeedCount() override { return m_NewsFeeds; }
    QString defaultCustomScreenFile() override { return m_DefaultCustomScreen; }
    void setCurrentCustomScreenFile(const QString& name) override { m_CurrentCustomScreen = name; }
    QString currentCustomScreenFile() override { return m_CurrentCustomScreen; }
    void say(const SpeechData& item) override { m_Said.append(item.text); }
    QList<ContactInfo> contacts() override { return m_ContactList; }
    void requestSendMessage(const WebServiceTextRequest& request) override { m_SentMessages.append(request); }

    // "code window=1 stimulId=0" per event, parameters in the order sent, with their types.
    QStringList events() const
    {
        QStringList out;
        for (const Event& e : m_Events) {
            QString line = QString::number(e.code);
            for (const auto& p : e.params)
                line += QLatin1Char(' ') + p.first + QLatin1Char('=')
                        + QLatin1String(p.second.typeName()) + QLatin1Char(':') + p.second.toString();
            out << line;
        }
        return out;
    }

    QObject* m_Root = nullptr;
    bool m_Online = true;
    bool m_EegConnected = true;
    bool m_Authorised = true;
    int m_Contacts = 0;
    int m_NewsFeeds = 0;
    QString m_DefaultCustomScreen = QStringLiteral("CustomScreen.xml");
    QString m_CurrentCustomScreen;
    QList<Event> m_Events;
    QList<int> m_QuickActions;
    QStringList m_Said;
    QList<ContactInfo> m_ContactList;
    QList<WebServiceTextRequest> m_SentMessages;
};
