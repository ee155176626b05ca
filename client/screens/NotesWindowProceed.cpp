/*
 * Runs the notes screen: nine cells in a 3 x 3 single-cell matrix beside the notes held by the
 * shared NotesStorage. selectedNote links the entry points: init resets it, onListScrolled moves
 * it within the list, and onSelected reads it to forward or save the chosen note or clears it for
 * a new one. Each chosen cell is reported to the server unless the web is emulated. Results reach
 * the user through infoText and STATE_SHOW_INFO_MESSAGE.
 */
#include "client/screens/NotesWindowProceed.h"

#include "client/screens/BaseChatWindowProceed.h"
#include "client/screens/ClientScreenServices.h"
#include "client/screens/NotesStorage.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/styling/ScreenStyling.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStringListModel>

namespace {

// Relative to the working directory; also the start of the name saveToFile returns and the folder
// named in the warnings.
const char* const SavedNotesFolder = "SavedNotes";

QString noteText(const char* source)
{
    // Looks the Russian source up under the "QWidget" context; without a loaded translation Qt
    // returns the source as is.
    return QCoreApplication::translate("QWidget", source);
}

} // namespace

NotesWindowProceed::NotesWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_NOTES;
    rows = 3;
    cols = 3;
    // All nine cells of the 3 x 3 matrix are in use, ids 0-8 in onSelected.
    buttonCount = 9;
    singleCell = true;
}

void NotesWindowProceed::init()
{
    if (!owner || !m_Services)
        return;
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна заметок\n");
    if (QObject* root = m_Services->rootObject())
        styleListScreen(owner->currentScheme(), root);
    // Every showing starts on the first note, so a -1 left by the new-note cell does not carry
    // over.
    selectedNote = 0;
    // With an empty list 0 is out of range, so selectedNote keeps the 0 just set and the drawn
    // list is empty.
    onListScrolled(0);
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

void NotesWindowProceed::onListScrolled(int index)
{
    if (!m_Services)
        return;
    // An index outside the list keeps the previous choice but still redraws; with three notes, 5
    // leaves selectedNote as it was.
    if (index >= 0 && index < m_Services->notes().notes().size())
        selectedNote = index;
    showNotes();
}

void NotesWindowProceed::showNotes()
{
    if (!m_Services)
        return;
    QStringList lines = m_Services->notes().notes();
    // A note's own markup is shown as typed, as the chat history shows messages.
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = BaseChatWindowProceed::richText(lines.at(i));
        // With selectedNote -1 no line is bold; every line ends in <br>.
        lines[i] = (i == selectedNote ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text)
                   + QStringLiteral("<br>");
    }
    m_Services->showHistoryModel(new QStringListModel(lines), true);
    m_Services->scrollListToItem(selectedNote, false);
}

void NotesWindowProceed::showInfo(const QString& text)
{
    infoText = text;
    // Nothing is shown here; the requested state leads to the message.
    requestedState = STATE_SHOW_INFO_MESSAGE;
}

QString NotesWindowProceed::saveToFile(const QString& prefix, const QString& text)
{
    const QString folder = QDir::currentPath() + QDir::separator() + QLatin1String(SavedNotesFolder);
    // mkpath also succeeds when the folder already exists; failure gives the empty result.
    if (!QDir().mkpath(folder))
        return QString();
    // For example prefix "note_" saved at 14:05:09 gives "note_<date>___14.05.09.txt".
    const QString name =
        prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd___hh.mm.ss")) + QStringLiteral(".txt");
    // A file of the same name (a save within the same second) is replaced whole, never cut short.
    QSaveFile file(folder + QDir::separator() + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit returns empty; an uncommitted QSaveFile leaves any earlier
    // file of that name untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return QLatin1String(SavedNotesFolder) + QLatin1Char('/') + name;
}

void NotesWindowProceed::onSelected(int id)
{
    if (!owner || !m_Services)
        return;
    const bool emulated = owner->GetConfig().m_WebEmulator != 0;
    // Reported before handling, so even an unknown id is sent.
    if (!emulated)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_NOTES)}, {QStringLiteral("stimulId"), id}});
    owner->unFlashAllBtns();
    CLogger* log = owner->logger();
    NotesStorage& notes = m_Services->notes();
    switch (id) {
    case 0:
        if (log)
            CLogger::Info(log, "Скроллинг вверх (#%i) на экране заметок\n", id);
        // Scroll cells stay on this screen and ask for STATE_BEFORE_BLINK; the cells that change
        // window leave requestedState alone.
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollListByItem(true);
        break;
    case 1:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'на главный экран' (#%i) на экране заметок\n", id);
        owner->showWindow(WINDOW_MAIN);
        break;
    case 2:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'к списку чатов' (#%i) на экране заметок\n", id);
        owner->showWindow(WINDOW_CONTACTS);
        break;
    case 3:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Выбрать заметку' (#%i) на экране заметок\n", id);
        // at() is empty for -1, for an index past the end and for an empty list.
        if (notes.at(selectedNote).isEmpty()) {
            showInfo(noteText("Список заметок пуст!"));
        } else {
            m_Services->setForwardedNoteIndex(selectedNote);
            owner->showWindow(WINDOW_CONTACTS);
        }
        break;
    case 4: {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Сохранить заметку' (#%i) на экране заметок\n", id);
        const QString note = notes.at(selectedNote);
        if (note.isEmpty()) {
            // Tells no notes at all from notes held with no valid selection, as after the new-note
            // cell set -1.
            showInfo(notes.notes().isEmpty() ? noteText("Список заметок пуст!") : noteText("Заметка не выбрана!"));
            break;
        }
        const QString saved = saveToFile(QStringLiteral("note_"), note);
        if (saved.isEmpty()) {
            if (log)
                CLogger::Warning(log, "Не удалось сохранить заметку в папку %s\n", SavedNotesFolder);
            showInfo(noteText("Не удалось сохранить заметку в файл"));
        } else {
            showInfo(noteText("Заметка сохранена в файл: %1").arg(saved));
        }
        break;
    }
    case 5: {
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Сохранить все заметки' (#%i) на экране заметок\n", id);
        const QStringList all = notes.notes();
        if (all.isEmpty()) {
            showInfo(noteText("Список заметок пуст!"));
            break;
        }
        QString text;
        // Each note is followed by a blank line: "a" and "b" become "a\n\nb\n\n".
        for (const QString& note : all)
            text += note + QStringLiteral("\n\n");
        const QString saved = saveToFile(QStringLiteral("all_notes_"), text);
        if (saved.isEmpty()) {
            if (log)
                CLogger::Warning(log, "Не удалось сохранить заметки в папку %s\n", SavedNotesFolder);
            showInfo(noteText("Не удалось сохранить заметки в файл"));
        } else {
            showInfo(noteText("Все заметки сохранены в файл: %1").arg(saved));
        }
        break;
    }
    case 6:
        if (log)
            CLogger::Info(log, "Скроллинг вниз (#%i) на экране заметок\n", id);
        requestedState = STATE_BEFORE_BLINK;
        m_Services->scrollListByItem(false);
        break;
    case 7:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Новая заметка' (#%i) на экране заметок, использование клавиатуры: %i\n",
                          id, owner->currentScheme().m_KeyboardType);
        selectedNote = -1;
        // Chat 0's kept input is cleared and chat 0 named "Notepad" made current before the notes
        // chat window opens.
        m_Services->setChatInputText(0, QString());
        m_Services->setCurrentChat(0, 0, QStringLiteral("Notepad"));
        owner->showWindow(WINDOW_CHAT_NOTES);
        break;
    case 8:
        if (log)
            CLogger::Info(log, "Выбор кнопки 'Тревога' (#%i) на экране заметок\n", id);
        showInfo(noteText("Тревога!!!"));
        // The message shows in emulation too; only the quick action is skipped.
        if (!emulated)
            m_Services->requestQuickAction(6);
        break;
    default:
        // Ids outside 0-8 only ask for STATE_BEFORE_BLINK.
        requestedState = STATE_BEFORE_BLINK;
        break;
    }
}
