/*
 * Thin forwards from the designer's prompts to the SettingsDialogs singleton, so each message box
 * and file dialog goes through one seam. Warnings and critical errors share one message call that
 * differs only in its icon.
 */
#include "admin/settings/designer/DesignerPrompts.h"

#include "admin/settings/SettingsDialogs.h"

namespace DesignerPrompts {

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    // Any answer other than Yes, a closed box included, counts as No.
    return SettingsDialogs::instance().question(parent, title, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void warning(QWidget* parent, const QString& title, const QString& text)
{
    SettingsDialogs::instance().message(QMessageBox::Warning, parent, title, text);
}

void critical(QWidget* parent, const QString& title, const QString& text)
{
    SettingsDialogs::instance().message(QMessageBox::Critical, parent, title, text);
}

QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return SettingsDialogs::instance().openFileName(parent, caption, start, filter);
}

} // namespace DesignerPrompts
