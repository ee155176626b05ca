#pragma once

// Dialogs of the settings editor that a test answers: each question, message, file, colour and
// text dialog is recorded, and answered from the script in the order the answers were queued.
// A dialog without a scripted answer is closed (Cancel, no button, the initial colour); a
// message with a single OK needs none.

#include "admin/settings/SettingsDialogs.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class ScriptedDialogs : public SettingsDialogs
{
public:
    struct Call
    {
        QString kind; // "message", "open", "save", "colour", "text"
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool hasParent = false;
        QString title;
        QString text; // the message, or the file dialog's start path, or the text dialog's preset
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QString filter; // file dialogs; the text dialog's label
    };

    ScriptedDialogs() { SettingsDialogs::install(this); }
    ~ScriptedDialogs() override { SettingsDialogs::install(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The answers, taken in order by whichever dialog comes next.
    void answer(QMessageBox::StandardButton button) { m_Answers.append(QVariant(int(button))); }
    void answerPath(const QString& path) { m_Answers.append(QVariant(path)); }
    void answerColour(QRgb colour) { m_Answers.append(QVariant::fromValue(colour)); }
    void answerText(const QString& text) { m_Answers.append(QVariant(text)); }
    // Closes the next dialog as Cancel would.
    void cancel() { m_Answers.append(QVariant()); }

    const QList<Call>& calls() const { return m_Calls; }
    QStringList texts() const
    {
        QStringList out;
        for (const Call& call : m_Calls)
            out << call.text;
        return out;
    }
    int unanswered() const { return m_Unanswered; }
    int pending() const { return m_Answers.size(); }
    const QList<QUrl>& openedUrls() const { return m_Urls; }
    void clear()
    {
        m_Calls.clear();
        m_Urls.clear();
        m_Unanswered = 0;
    }

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        Q_UNUSED(defaultButton);
        Call call;
        call.kind = QStringLiteral("message");
        call.icon = icon;
        call.hasParent = parent != nullptr;
        call.title = title;
        call.text = text;
        call.buttons = buttons;
        m_Calls.append(call);
        // A box with a single OK needs no script.
        if (buttons == QMessageBox::NoButton || buttons == QMessageBox::Ok)
            return QMessageBox::Ok;
        const QVariant next = take();
        return next.isValid() ? QMessageBox::StandardButton(next.toInt()) : QMessageBox::NoButton;
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return file(QStringLiteral("open"), parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return file(QStringLiteral("save"), parent, caption, dir, filter);
    }
    QRgb rgba(QRgb initial, QWidget* parent) override
    {
        Call call;
        call.kind = QStringLiteral("colour");
        call.hasParent = parent != nullptr;
        call.text = QString::number(initial, 16);
        m_Calls.append(call);
        const QVariant next = take();
        return next.isValid() ? next.value<QRgb>() : initial;
    }
    QString text(QWidget* parent, const QString& title, const QString& label, const QString& preset,
                 bool* accepted) override
    {
        Call call;
        call.kind = QStringLiteral("text");
        call.hasParent = parent != nullptr;
        call.title = title;
        call.text = preset;
        call.filter = label;
        m_Calls.append(call);
        const QVariant next = take();
        if (accepted)
            *accepted = next.isValid();
        return next.toString();
    }
    bool openUrl(const QUrl& url) override
    {
        m_Urls.append(url);
        return true;
    }

private:
    QString file(const QString& kind, QWidget* parent, const QString& caption, const QString& dir,
                 const QString& filter)
    {
        Call call;
        call.kind = kind;
        call.hasParent = parent != nullptr;
        call.title = caption;
        call.text = dir;
        call.filter = filter;
        m_Calls.append(call);
        return take().toString();
    }
    QVariant take()
    {
        if (m_Answers.isEmpty()) {
            ++m_Unanswered;
            return QVariant();
        }
        return m_Answers.takeFirst();
    }

    QList<QVariant> m_Answers;
    QList<Call> m_Calls;
    QList<QUrl> m_Urls;
    int m_Unanswered = 0;
};
