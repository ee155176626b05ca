#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class QWidget;

// Every question, message, file, colour and text dialog of the settings editor, and the
// desktop's opening of documents, go through the one instance of this interface, so that
// tests answer them instead of an operator. Qt's own dialogs unless a test installed another.
class SettingsDialogs
{
public:
    virtual ~SettingsDialogs() = default;

    // The instance in use; never null.
    static SettingsDialogs& instance();
    // Installs dialogs (not owned); null brings Qt's own back.
    static void install(SettingsDialogs* dialogs);

    // A modal message box; the button pressed (NoButton when it was closed otherwise).
    // NoButton as `buttons` means Qt's single OK.
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::NoButton,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // The chosen path; empty on Cancel.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // The chosen colour as ARGB; `initial` on Cancel.
    virtual QRgb rgba(QRgb initial, QWidget* parent) = 0;
    // One line of text; *accepted false on Cancel.
    virtual QString text(QWidget* parent, const QString& title, const QString& label, const QString& preset,
                         bool* accepted) = 0;
    // Opens a document or page with the application the desktop associates with it.
    virtual bool openUrl(const QUrl& url) = 0;

    // Shorthands for the boxes the editor shows.
    QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text)
    {
        return message(QMessageBox::Information, parent, title, text);
    }
    QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return message(QMessageBox::Question, parent, title, text, buttons, defaultButton);
    }
    QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok)
    {
        return message(QMessageBox::Critical, parent, title, text, buttons);
    }
};

// Qt's own dialogs and the desktop's services.
class QtSettingsDialogs : public SettingsDialogs
{
public:
    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QRgb rgba(QRgb initial, QWidget* parent) override;
    QString text(QWidget* parent, const QString& title, const QString& label, const QString& preset,
                 bool* accepted) override;
    bool openUrl(const QUrl& url) override;
};
