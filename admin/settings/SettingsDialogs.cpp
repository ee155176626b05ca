/*
 * Chooses which SettingsDialogs serves the editor and implements the default on Qt's static
 * dialogs. instance returns the installed object when one is set, otherwise a function-local
 * QtSettingsDialogs built on first use. install only swaps the pointer, so every later instance()
 * call sees the swap. The Qt methods pass their arguments straight through, apart from message's
 * buttons and result and the colour dialog's cancel.
 */
#include "admin/settings/SettingsDialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace {
SettingsDialogs* g_Installed = nullptr;
}

SettingsDialogs& SettingsDialogs::instance()
{
    static QtSettingsDialogs qtDialogs;
    // The installed object is not owned, so it must outlive its installation or be uninstalled
    // with null first.
    return g_Installed ? *g_Installed : qtDialogs;
}

void SettingsDialogs::install(SettingsDialogs* dialogs)
{
    g_Installed = dialogs;
}

QMessageBox::StandardButton QtSettingsDialogs::message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                                       const QString& text, QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    // NoButton as `buttons` becomes Ok, so the box always offers a button to close it.
    QMessageBox box(icon, title, text, buttons == QMessageBox::NoButton ? QMessageBox::Ok : buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int answer = box.exec();
    // An exec result of -1 becomes NoButton; any other value is taken as the standard button
    // pressed.
    return answer == -1 ? QMessageBox::NoButton : QMessageBox::StandardButton(answer);
}

QString QtSettingsDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString QtSettingsDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QRgb QtSettingsDialogs::rgba(QRgb initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba(initial), parent, QString(),
                                                 QColorDialog::ShowAlphaChannel);
    return chosen.isValid() ? chosen.rgba() : initial;
}

QString QtSettingsDialogs::text(QWidget* parent, const QString& title, const QString& label, const QString& preset,
                                bool* accepted)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, preset, accepted);
}

bool QtSettingsDialogs::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
