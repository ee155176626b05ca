#pragma once

// Registers the QML elements, pictures and sounds that more than one program shows (the matrix
// screen and its cell, the chat keyboards, dialogs, the keyboard's pictures, the memory cards,
// the error sound); each program's own resources register them in their load().
class SharedResources
{
public:
    static void load();
};
