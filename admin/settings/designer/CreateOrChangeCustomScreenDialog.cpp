/*
 * Provides a modal form for naming a custom screen and choosing its button grid, button size and
 * edge offsets, in create mode (name editable) or change mode (name fixed). The name field uses
 * CDirectoryNameValidator, which rejects any text containing characters outside its pattern and
 * signals the dialog to show a tooltip. Any change to the six spin boxes calls UpdateMatrixBounds,
 * which caps the button width and height so the grid fits. On confirm, the values go out through
 * ScreenSelected, and the receivers decide through an out flag whether the dialog closes.
 */
#include "admin/settings/designer/CreateOrChangeCustomScreenDialog.h"

#include "admin/settings/designer/DesignerPrompts.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

CDirectoryNameValidator::CDirectoryNameValidator(const QRegExp& expression, QObject* parent)
    : QRegExpValidator(expression, parent)
{
}

// A full match is Acceptable, and a partial match that covers the whole input is Intermediate.
// Otherwise the cursor moves to the end, ValidationFailed fires and the text is rejected.
QValidator::State CDirectoryNameValidator::validate(QString& input, int& pos) const
{
    QRegExp expression = regExp();
    if (expression.exactMatch(input))
        return Acceptable;
    if (expression.matchedLength() == input.size())
        return Intermediate;
    pos = input.size();
    emit ValidationFailed();
    return Invalid;
}

namespace {

// The range is set before the value, so a start value such as 250 is not clamped by the spin box's
// default range.
QSpinBox* spinBox(const char* name, int minimum, int maximum, int step, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// One re-entry guard for every dialog: the bounds set here change the spin boxes again.
bool g_UpdatingMatrixBounds = false;

} // namespace

// The spin boxes are filled from info before valueChanged is connected. Loaded values are
// therefore limited only by each box's own range until the first edit triggers UpdateMatrixBounds.
CreateOrChangeCustomScreenDialog::CreateOrChangeCustomScreenDialog(CustomScreenInfo info, bool isCreation,
                                                                   QWidget* parent)
    : QDialog(parent)
    , m_IsCreation(isCreation)
{
    setupUi();
    retranslateUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (isCreation) {
        le_Name->setEnabled(true);
        le_Name->clear();
        pb_Create->setText(tr("Создать"));
    } else {
        le_Name->setEnabled(false);
        le_Name->setText(info.fileName);
        pb_Create->setText(tr("Сохранить"));
    }
    auto* validator = new CDirectoryNameValidator(
        QRegExp(QStringLiteral("[^\\\\/:*?\"<>|]+"), Qt::CaseSensitive, QRegExp::RegExp), this);
    connect(validator, &CDirectoryNameValidator::ValidationFailed, this,
            &CreateOrChangeCustomScreenDialog::OnNameValidationFailed);
    le_Name->setValidator(validator);

    sb_MatrixRows->setValue(info.rows);
    sb_MatrixColumns->setValue(info.cols);
    sb_ButtonWidth->setValue(info.buttonWidth);
    sb_ButtonHeight->setValue(info.buttonHeight);
    sb_ScreenOffsetX->setValue(info.screenOffsetX);
    sb_ScreenOffsetY->setValue(info.screenOffsetY);
    cb_SingleFlashing->setChecked(info.singleFlashing);

    const auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    for (QSpinBox* box :
         {sb_MatrixRows, sb_MatrixColumns, sb_ButtonWidth, sb_ButtonHeight, sb_ScreenOffsetX, sb_ScreenOffsetY})
        connect(box, changed, this, &CreateOrChangeCustomScreenDialog::UpdateMatrixBounds);
}

CreateOrChangeCustomScreenDialog::~CreateOrChangeCustomScreenDialog() = default;

void CreateOrChangeCustomScreenDialog::setupUi()
{
    setObjectName(QStringLiteral("CreateOrChangeCustomScreenDialog"));
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    m_NameLabel = new QLabel;
    le_Name = new QLineEdit;
    le_Name->setObjectName(QStringLiteral("le_Name"));
    nameRow->addWidget(m_NameLabel);
    nameRow->addWidget(le_Name);
    layout->addLayout(nameRow);

    cb_SingleFlashing = new QCheckBox;
    cb_SingleFlashing->setObjectName(QStringLiteral("cb_SingleFlashing"));
    layout->addWidget(cb_SingleFlashing);

    const auto group = [layout](QGroupBox** box, QLabel** firstLabel, QSpinBox* first, QLabel** secondLabel,
                                QSpinBox* second) {
        *box = new QGroupBox;
        auto* grid = new QGridLayout(*box);
        *firstLabel = new QLabel;
        *secondLabel = new QLabel;
        grid->addWidget(*firstLabel, 0, 0);
        grid->addWidget(first, 0, 1);
        grid->addWidget(*secondLabel, 1, 0);
        grid->addWidget(second, 1, 1);
        layout->addWidget(*box);
    };
    sb_MatrixRows = spinBox("sb_MatrixRows", 2, 6, 1, 4);
    sb_MatrixColumns = spinBox("sb_MatrixColumns", 2, 10, 1, 4);
    group(&m_MatrixGroup, &m_RowsLabel, sb_MatrixRows, &m_ColumnsLabel, sb_MatrixColumns);
    sb_ButtonWidth = spinBox("sb_ButtonWidth", 100, 500, 10, 250);
    sb_ButtonHeight = spinBox("sb_ButtonHeight", 100, 500, 10, 100);
    group(&m_ButtonGroup, &m_WidthLabel, sb_ButtonWidth, &m_HeightLabel, sb_ButtonHeight);
    sb_ScreenOffsetX = spinBox("sb_ScreenOffsetX", 80, 800, 10, 200);
    sb_ScreenOffsetY = spinBox("sb_ScreenOffsetY", 80, 800, 10, 100);
    group(&m_OffsetGroup, &m_OffsetXLabel, sb_ScreenOffsetX, &m_OffsetYLabel, sb_ScreenOffsetY);

    auto* buttons = new QHBoxLayout;
    pb_Create = new QPushButton;
    pb_Create->setObjectName(QStringLiteral("pb_Create"));
    pb_Cancel = new QPushButton;
    pb_Cancel->setObjectName(QStringLiteral("pb_Cancel"));
    buttons->addWidget(pb_Create);
    buttons->addWidget(pb_Cancel);
    layout->addLayout(buttons);

    // Slots are matched by object name, so pb_Create and pb_Cancel must be named before this call,
    // or on_pb_Create_clicked and on_pb_Cancel_clicked are never wired.
    QMetaObject::connectSlotsByName(this);
}

void CreateOrChangeCustomScreenDialog::retranslateUi()
{
    setWindowTitle(tr("Настройка экрана"));
    m_NameLabel->setText(tr("Имя файла:"));
    cb_SingleFlashing->setText(tr("Одиночные подсветки"));
    m_MatrixGroup->setTitle(tr("Размер матрицы"));
    m_RowsLabel->setText(tr("Строк:"));
    m_ColumnsLabel->setText(tr("Столбцов:"));
    m_ButtonGroup->setTitle(tr("Размер кнопок"));
    m_WidthLabel->setText(tr("Ширина:"));
    m_HeightLabel->setText(tr("Высота:"));
    m_OffsetGroup->setTitle(tr("Отступ от краев экрана"));
    m_OffsetXLabel->setText(tr("По оси X:"));
    m_OffsetYLabel->setText(tr("По оси Y:"));
    // This sets Create unconditionally. The constructor calls it before choosing Create or Save by
    // mode, so that choice wins.
    pb_Create->setText(tr("Создать"));
    pb_Cancel->setText(tr("Отмена"));
}

void CreateOrChangeCustomScreenDialog::OnNameValidationFailed()
{
    QToolTip::showText(mapToGlobal(le_Name->pos()),
                       QStringLiteral("<html><body><table width=\"200\">  <tr>    <th>Ошибка ввода...</th>      "
                                      "</tr></table></body></html>"));
}

void CreateOrChangeCustomScreenDialog::UpdateMatrixBounds(int)
{
    // setValue and setMaximum below emit valueChanged, which re-enters this slot. The guard is a
    // single file-level flag, so it is shared across all dialogs.
    if (g_UpdatingMatrixBounds)
        return;
    g_UpdatingMatrixBounds = true;
    qDebug() << "CreateOrChangeCustomScreenDialog::UpdateMatrixBounds";
    const int width = sb_ButtonWidth->value();
    const int height = sb_ButtonHeight->value();
    const int columns = sb_MatrixColumns->value();
    const int rows = sb_MatrixRows->value();
    // With 4 columns and an X offset of 200, the limit is (1920 - 400 - 150) / 4 = 342, so the
    // default width of 250 stays. With 10 columns it becomes (1920 - 400 - 450) / 10 = 107, and a
    // width of 250 drops to 107.
    int maxWidth = (1920 - 2 * sb_ScreenOffsetX->value() - 50 * (columns - 1)) / columns;
    int maxHeight = (1080 - 2 * sb_ScreenOffsetY->value() - 50 * (rows - 1)) / rows;
    // The limit never falls below the spin box minimum of 100, so the maximum set below never
    // crosses the minimum.
    maxWidth = qMax(maxWidth, sb_ButtonWidth->minimum());
    maxHeight = qMax(maxHeight, sb_ButtonHeight->minimum());
    if (sb_ButtonWidth->value() > maxWidth)
        sb_ButtonWidth->setValue(maxWidth);
    if (sb_ButtonHeight->value() > maxHeight)
        sb_ButtonHeight->setValue(maxHeight);
    sb_ButtonWidth->setMaximum(maxWidth);
    sb_ButtonHeight->setMaximum(maxHeight);
    // The tooltip appears only when a clamp actually changed the width or height from the values
    // read at entry.
    if (sb_ButtonWidth->value() != width || sb_ButtonHeight->value() != height) {
        const QPoint at = sb_ButtonWidth->mapToGlobal(sb_ButtonWidth->pos()) - QPoint(0, 40);
        QToolTip::showText(at,
                           QStringLiteral("<font color=\"red\">") + tr("Размер кнопок был изменен автоматически!")
                               + QStringLiteral("</font>"),
                           sb_ButtonWidth, sb_ButtonWidth->rect(), 3000);
    }
    g_UpdatingMatrixBounds = false;
}

void CreateOrChangeCustomScreenDialog::on_pb_Create_clicked()
{
    if (le_Name->text().isEmpty()) {
        DesignerPrompts::warning(this, tr("Не введено имя"), tr("Для создания экрана необходимо ввести его имя!"));
        return;
    }
    CustomScreenInfo info;
    info.fileName = le_Name->text();
    // The suffix check ignores case: Main becomes Main.xml, while Main.XML is left as is.
    if (!info.fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        info.fileName += QStringLiteral(".xml");
    info.rows = sb_MatrixRows->value();
    info.cols = sb_MatrixColumns->value();
    info.buttonWidth = sb_ButtonWidth->value();
    info.buttonHeight = sb_ButtonHeight->value();
    info.screenOffsetX = sb_ScreenOffsetX->value();
    info.screenOffsetY = sb_ScreenOffsetY->value();
    info.singleFlashing = cb_SingleFlashing->isChecked();
    // ok starts true, and a receiver that rejects the screen sets it to false through the pointer,
    // which keeps the dialog open. With no receiver connected, the dialog closes.
    bool ok = true;
    emit ScreenSelected(info, m_IsCreation, &ok);
    if (ok)
        close();
}

void CreateOrChangeCustomScreenDialog::on_pb_Cancel_clicked()
{
    // Closes the dialog without emitting ScreenSelected.
    close();
}
