#pragma once

#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/ClientScreenProceed.h"

#include <QList>
#include <QString>

class ClientScreenServices;
class QObject;

// Controller of the three-keyboard chat screen (window 5): three small Russian keyboards side
// by side, one active and flashing by rows and columns, the others shown greyed; switch keys
// on each activate another. Plainer than the chat keyboards: no events of its own, no
// suggestions, no speech. Smileys are typed as pictures and go out as "{smile}".
class ThreeKeyboardChatWindowProceed : public ClientScreenProceed
{
public:
    ThreeKeyboardChatWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~ThreeKeyboardChatWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;
    void onMessages(const QList<ContactMessage>& messages) override;
    void refreshView() override { requestHistory(); }
    void requestHistory() override;
    void onManualInput() override { showInput(); }

    void showKeyboard1() { showKeyboard(1); }
    void showKeyboard2() { showKeyboard(2); }
    void showKeyboard3() { showKeyboard(3); }

    void appendText(const QString& t);
    void eraseLast();
    // The text as it is sent: each smiley as "{smile}".
    QString plainText() const;
    void showInput();
    QString buttonText(int btnId) const;

    // The active keyboard: 0 K1, 1 K2, 2 K3.
    int keyboard = 0;
    QList<TypedPart> parts;

    static const char* const Smile1Picture;
    static const char* const Smile2Picture;

private:
    void showKeyboard(int n);
    void switchTo(int n);
    void send();
    // The typed text kept for the chat, so that a pause brings it back.
    void keepText();
    QObject* root() const;
    bool webEmulated() const;
};
