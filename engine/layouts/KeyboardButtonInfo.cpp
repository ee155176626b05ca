/*
 * Holds one layout button's caption, picture and initial state; two buttons are equal only when
 * all three fields match.
 */
#include "engine/layouts/KeyboardButtonInfo.h"

KeyboardButtonInfo::KeyboardButtonInfo(const QString& text, const QString& picture, int state)
    : text(text)
    , picture(picture)
    , state(state)
{
}

bool KeyboardButtonInfo::operator==(const KeyboardButtonInfo& other) const
{
    return state == other.state && text == other.text && picture == other.picture;
}
