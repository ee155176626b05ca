#pragma once

#include "client/screens/ClientScreenServices.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringListModel>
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
    bool hasMemoryShortImage() const override { return m_ShortImage; }
    void setLastMemoryResult(int seconds, int moves) override
    {
        m_MemorySeconds = seconds;
        m_MemoryMoves = moves;
        ++m_MemoryResults;
    }
    int lastMemorySeconds() override { return m_MemorySeconds; }
    int lastMemoryMoves() override { return m_MemoryMoves; }
    // Keeps the tables' lines and the praise; the models are the screen's to hand over.
    void setMemoryResultTables(QObject* attemptsModel, QObject* timesModel, const QString& resultText) override;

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
    bool m_ShortImage = false;
    int m_MemorySeconds = 0;
    int m_MemoryMoves = 0;
    int m_MemoryResults = 0;
    QStringList m_MovesLines;
    QStringList m_TimeLines;
    QString m_Praise;
};

inline void FakeClientScreenServices::setMemoryResultTables(QObject* attemptsModel, QObject* timesModel,
                                                             const QString& resultText)
{
    if (auto* m = qobject_cast<QStringListModel*>(attemptsModel))
        m_MovesLines = m->stringList();
    if (auto* m = qobject_cast<QStringListModel*>(timesModel))
        m_TimeLines = m->stringList();
    delete attemptsModel;
    delete timesModel;
    m_Praise = resultText;
}
