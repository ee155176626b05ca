#pragma once

#include <QString>

class QWidget;

// The message boxes and file dialogs of the custom-screen designer, in one place so that they
// go through the settings window's dialog seam.
namespace DesignerPrompts {

// Yes/No question; true for Yes.
bool askYesNo(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
void critical(QWidget* parent, const QString& title, const QString& text);
// The chosen file, or empty when the operator cancelled.
QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

} // namespace DesignerPrompts
