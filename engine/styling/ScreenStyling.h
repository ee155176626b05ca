#pragma once

class QObject;
class WorkScheme;

// Styling of the screens from the work scheme: each function hands the scheme's colours,
// borders, text sizes and flash picture to the QML root of one screen layout through its
// styling functions, in a fixed order. Shared by the chat client, the console and the game.

// Picks the layout by window id; nothing for a null root or a window the table leaves out.
// keyboardPage reaches styleChatScreen only.
void applyWorkSchemeToScreen(int windowId, WorkScheme scheme, QObject* root, int keyboardPage);

// keyboardPage 0 is the chat keyboard's letters page, 1 its numbers page.
void styleChatScreen(const WorkScheme& scheme, QObject* root, int keyboardPage);
void styleStartScreen(const WorkScheme& scheme, QObject* root);
void styleMainMenuScreen(const WorkScheme& scheme, QObject* root);
void styleContactsScreen(const WorkScheme& scheme, QObject* root);
void styleListScreen(const WorkScheme& scheme, QObject* root);
void styleThreeKeyboardScreen(const WorkScheme& scheme, QObject* root);
void styleChatScreenPreview(const WorkScheme& scheme, QObject* root);
void styleChatPieScreen(const WorkScheme& scheme, QObject* root);
void styleChatPieScreenPreview(const WorkScheme& scheme, QObject* root);
void stylePictureScreen(const WorkScheme& scheme, QObject* root);
void styleMemoryGameScreen(const WorkScheme& scheme, QObject* root);
