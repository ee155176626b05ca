#pragma once

#include "common/config/CustomScreenRecords.h"

#include <QDialog>
#include <QRegExpValidator>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Accepts a file name without the characters no file system allows; a refused keystroke
// emits ValidationFailed so that the dialog can say why.
class CDirectoryNameValidator : public QRegExpValidator
{
    Q_OBJECT

public:
    CDirectoryNameValidator(const QRegExp& expression, QObject* parent);
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void ValidationFailed() const;
};

// The modal dialog of a custom screen's frame: file name (typed only when a screen is
// created), single flashing, matrix, cell size and margins, the cell size kept inside what fits
// on a 1920 x 1080 screen. The designer creates it for one question and keeps it open when
// the result cannot be used.
class CreateOrChangeCustomScreenDialog : public QDialog
{
    Q_OBJECT

public:
    CreateOrChangeCustomScreenDialog(CustomScreenInfo info, bool isCreation, QWidget* parent);
    ~CreateOrChangeCustomScreenDialog() override;

signals:
    void ScreenSelected(CustomScreenInfo info, bool isCreation, bool* ok);

private slots:
    void on_pb_Create_clicked();
    void on_pb_Cancel_clicked();
    void UpdateMatrixBounds(int);

public slots:
    void OnNameValidationFailed();

private:
    void setupUi();
    void retranslateUi();

    QLabel* m_NameLabel = nullptr;
    QLineEdit* le_Name = nullptr;
    QCheckBox* cb_SingleFlashing = nullptr;
    QGroupBox* m_MatrixGroup = nullptr;
    QLabel* m_RowsLabel = nullptr;
    QSpinBox* sb_MatrixRows = nullptr;
    QLabel* m_ColumnsLabel = nullptr;
    QSpinBox* sb_MatrixColumns = nullptr;
    QGroupBox* m_ButtonGroup = nullptr;
    QLabel* m_WidthLabel = nullptr;
    QSpinBox* sb_ButtonWidth = nullptr;
    QLabel* m_HeightLabel = nullptr;
    QSpinBox* sb_ButtonHeight = nullptr;
    QGroupBox* m_OffsetGroup = nullptr;
    QLabel* m_OffsetXLabel = nullptr;
    QSpinBox* sb_ScreenOffsetX = nullptr;
    QLabel* m_OffsetYLabel = nullptr;
    QSpinBox* sb_ScreenOffsetY = nullptr;
    QPushButton* pb_Create = nullptr;
    QPushButton* pb_Cancel = nullptr;
    bool m_IsCreation = false;
};
