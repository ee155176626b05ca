#pragma once

#include "client/screens/ClientScreenProceed.h"

#include <QString>

class ClientScreenServices;

// Controller of the notes screen (window 19): the respondent's notes with the selected one in
// bold; it saves one or all of them to text files under "SavedNotes", forwards the selected
// one through the contact list, starts a new note and raises the alarm. Created by the main
// window on the first showing and kept for the run.
class NotesWindowProceed : public ClientScreenProceed
{
public:
    NotesWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~NotesWindowProceed() override = default;

    bool acceptPrediction(int id) override { return standardAcceptPrediction(id); }
    void onSelected(int id) override;
    void init() override;
    void onListScrolled(int index) override;

    // The notes anew, the selected one in bold and at the top of the list.
    void showNotes();

    // 0 at construction and at each init, -1 after the new-note cell.
    int selectedNote = 0;

private:
    // Writes the text to "SavedNotes/<prefix><date and time>.txt"; the name under the working
    // directory, or empty when the folder or the file could not be written.
    static QString saveToFile(const QString& prefix, const QString& text);
    void showInfo(const QString& text);
};
