#pragma once

#include <QMetaType>
#include <QString>

// One on-screen button of a layout table: caption, picture and initial state.
// Built by KeyboardLayouts and handed by value to the matrix screens, which own the lists.
class KeyboardButtonInfo
{
public:
    // Initial states as the QML cell defines them; the tables use only Normal and Disabled.
    enum State { StateNormal = 0, StateFlash = 1, StateDisabled = 2, StateShow = 3 };

    KeyboardButtonInfo() = default;
    KeyboardButtonInfo(const QString& text, const QString& picture, int state = StateNormal);

    bool operator==(const KeyboardButtonInfo& other) const;
    bool operator!=(const KeyboardButtonInfo& other) const { return !(*this == other); }

    // What the screen types, sends or speaks for the key; may hold a line feed.
    QString text;
    // Empty, or a "qrc:/PICTURES/..." image path.
    QString picture;
    int state = StateNormal;
};

Q_DECLARE_TYPEINFO(KeyboardButtonInfo, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(KeyboardButtonInfo)
