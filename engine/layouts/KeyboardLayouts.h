#pragma once

#include "engine/layouts/KeyboardButtonInfo.h"

#include <QList>

// The button tables of every matrix screen (chat keyboards, sector pages, numbers page,
// body schemes, three-keyboard pages) per language. Stateless: the screens of the client,
// the console and the game construct one on the stack, ask for a table and own the copy.
class KeyboardLayouts
{
public:
    // 5 x 9; Russian 0, Turkish 2, Kazakh 3, German 4, French 5, English for any other code.
    QList<KeyboardButtonInfo> mainKeyboard(int language) const;
    // 25 capital letters for the training game's letter grids, row-major.
    QList<KeyboardButtonInfo> gameLetterGrid(int language) const;
    // 8 cells; page 1 to 6 is that letter page, any other page the overview.
    QList<KeyboardButtonInfo> letterGroupPage(int language, int page) const;
    // 5 x 9, the same for every language.
    QList<KeyboardButtonInfo> numericKeyboard(int language) const;
    // 13 cells; Russian 0, Kazakh 3, English for any other code.
    QList<KeyboardButtonInfo> bodySchemeCaptions(int language) const;
    // 17 cells; languages as for the captions, only the exit caption differs.
    QList<KeyboardButtonInfo> bodySchemePictures(int language) const;
    // 5 x 13 with K1, K2 or K3 active and the other two blocks disabled; Russian for every language.
    QList<KeyboardButtonInfo> threeKeyboardPage1(int language) const;
    QList<KeyboardButtonInfo> threeKeyboardPage2(int language) const;
    QList<KeyboardButtonInfo> threeKeyboardPage3(int language) const;
};
