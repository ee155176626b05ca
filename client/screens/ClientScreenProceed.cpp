/*
 * Holds the state shared by every chat client screen: the services pointer, an action timer that
 * is already running, the four translated quick phrases, and the window-id test for the chat
 * keyboards.
 */
#include "client/screens/ClientScreenProceed.h"

#include <QCoreApplication>

ClientScreenProceed::ClientScreenProceed(ScreenHost* owner, ClientScreenServices* services)
    : MainWindowProceedAbstract(owner)
    , m_Services(services)
{
    // Started here so that actionTime is valid before any chat screen first restarts it.
    actionTime.start();
    resetQuickPhrases();
}

bool ClientScreenProceed::isChatWindow() const
{
    return windowId == WINDOW_CHAT || windowId == WINDOW_THREE_KEYBOARD_CHAT || windowId == WINDOW_CHAT_PIE
        || windowId == WINDOW_CHAT_PIE_SHOW;
}

void ClientScreenProceed::resetQuickPhrases()
{
    // The translations hold the phrases under the name of the screen base they were written in.
    quickPhrases = QStringList{QCoreApplication::translate("MainWindowProceedAbstract", "ПРИВЕТ!"),
                               QCoreApplication::translate("MainWindowProceedAbstract", "КАК ДЕЛА?"),
                               QCoreApplication::translate("MainWindowProceedAbstract", "ОТЛИЧНО"),
                               QCoreApplication::translate("MainWindowProceedAbstract", "ПОКА")};
    // Cleared together with the phrases, so a reset also drops the word in progress.
    lastWord.clear();
}
