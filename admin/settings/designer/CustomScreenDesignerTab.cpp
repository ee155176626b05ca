/*
 * Runs the custom screen designer page: it keeps one screen document (the frame plus its buttons)
 * in memory, mirrors it into a QML preview, and writes it back to the screens folder after each
 * change. Loading goes LoadScreen, then ReloadPreview, then setSource; a single-shot timer then
 * calls InitPreview, which pushes the frame, the styling and every button into the QML root
 * through callRoot. Clicks in the preview open one reused button editor, whose UpdateButton signal
 * reaches OnUpdateButtonFromEditor and is saved at once. The frame dialog answers through
 * OnScreenSelected, which saves, rolls back on failure and reloads. A tick timer drives tickAt,
 * which flashes single cells or rows and columns on the timings of the applied work scheme.
 */
#include "admin/settings/designer/CustomScreenDesignerTab.h"

#include "admin/settings/SettingsHost.h"
#include "admin/settings/designer/CreateOrChangeCustomScreenDialog.h"
#include "admin/settings/designer/DesignerPrompts.h"
#include "admin/settings/designer/EditCustomButtonDialog.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "engine/styling/ScreenStyling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One path for the whole process, shared by every instance. SaveScreen, LoadScreen and
// OnScreenSelected move it, and the load dialog starts from it.
QString g_CurrentScreenPath;

const char* const PreviewSource = "qrc:/QML/customscreendesigner.qml";

// Calls a QML function on the root by name, with each value wrapped as a QVariant. Slots past the
// given values stay default QGenericArgument, which invokeMethod takes as the end of the argument
// list. A null root does nothing, and the returned value is discarded.
void callRoot(QObject* root, const char* function, const QVariantList& args = {})
{
    if (!root)
        return;
    QVariant result;
    QGenericArgument a[6];
    // At most six values go through; init_custom's six frame values are the most that any call
    // here passes.
    for (int i = 0; i < args.size() && i < 6; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3], a[4], a[5]);
}

} // namespace

QString CustomScreenDesignerTab::CurrentScreenPath()
{
    return g_CurrentScreenPath;
}

CustomScreenDesignerTab::CustomScreenDesignerTab(QWidget* parent)
    : SettingsDesignerPage(parent)
{
    RegisterCustomScreenTypes();
    setupUi();
    // Every change is written at once, so the explicit save buttons stay hidden.
    pb_SaveAs->hide();
    pb_Save->hide();

    // Children, so that they can be found by name.
    m_PreviewStartTimer.setParent(this);
    m_FlashTimer.setParent(this);
    m_PreviewStartTimer.setObjectName(QStringLiteral("previewStartTimer"));
    // InitPreview runs 50 ms after each ReloadPreview starts this timer. A restart within that
    // time pushes the run back, so several quick reloads give one InitPreview.
    m_PreviewStartTimer.setSingleShot(true);
    m_PreviewStartTimer.setTimerType(Qt::PreciseTimer);
    m_PreviewStartTimer.setInterval(50);
    connect(&m_PreviewStartTimer, &QTimer::timeout, this, &CustomScreenDesignerTab::InitPreview);
    m_FlashTimer.setObjectName(QStringLiteral("flashTimer"));
    connect(&m_FlashTimer, &PreciseTickTimer::timeout, this, &CustomScreenDesignerTab::onMainTimer);

    // Taken from the working directory at construction, so a later change of directory does not
    // move the screens folder.
    m_ScreensFolder = QDir::currentPath() + QStringLiteral("/CustomScreens");
    g_CurrentScreenPath = m_ScreensFolder + QStringLiteral("/CustomScreen.xml");
    if (!QFileInfo::exists(g_CurrentScreenPath)) {
        // The default screen is shown, but no file stays until the first change is saved.
        const QString path = g_CurrentScreenPath;
        if (SaveScreen(path)) {
            LoadScreen(path);
            // SaveScreen has already pointed g_CurrentScreenPath and the label at this path, so
            // the first edit recreates the file there.
            QFile::remove(path);
        } else {
            // Nothing can be written here (the failure was shown); the default screen is shown
            // from memory all the same.
            CreateDefaultButtons(0, frameCellCount());
            m_CellCount = frameCellCount();
            ReloadPreview();
        }
    } else {
        LoadScreen(g_CurrentScreenPath);
    }
    // Started last, so the first tick sees a loaded document.
    m_FlashTimer.start();
}

CustomScreenDesignerTab::~CustomScreenDesignerTab()
{
    deleteEditor();
}

void CustomScreenDesignerTab::setupUi()
{
    setObjectName(QStringLiteral("CustomScreenDesignerTab"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Each button is named here because connectSlotsByName, called last, pairs a child named
    // pb_Create with the slot on_pb_Create_clicked. A renamed button would lose its handler.
    const auto button = [buttons](const char* name) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    pb_Create = button("pb_Create");
    pb_Edit = button("pb_Edit");
    pb_Load = button("pb_Load");
    pb_Save = button("pb_Save");
    pb_SaveAs = button("pb_SaveAs");
    buttons->addStretch();
    layout->addLayout(buttons);
    l_CurrentScreenName = new QLabel;
    l_CurrentScreenName->setObjectName(QStringLiteral("l_CurrentScreenName"));
    l_CurrentScreenName->setAlignment(Qt::AlignCenter);
    layout->addWidget(l_CurrentScreenName);
    qw_QML = new QQuickWidget;
    qw_QML->setObjectName(QStringLiteral("qw_QML"));
    // The QML root follows the widget's size, so the preview lays its grid out in whatever space
    // the page gives it.
    qw_QML->setResizeMode(QQuickWidget::SizeRootObjectToView);
    qw_QML->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(qw_QML, 1);
    retranslate();
    l_CurrentScreenName->setText(tr("Экран: %1").arg(m_Document.frame.fileName));
    QMetaObject::connectSlotsByName(this);
}

void CustomScreenDesignerTab::retranslate()
{
    setWindowTitle(tr("Дизайнер кастомных экранов"));
    pb_Create->setText(tr("Создать новый"));
    pb_Edit->setText(tr("Изменить"));
    pb_Load->setText(tr("Загрузить из файла"));
    pb_Save->setText(tr("Сохранить"));
    pb_SaveAs->setText(tr("Сохранить в файл"));
    if (m_Editor)
        m_Editor->retranslateUi();
    // The label's prefix is translated text, so the label is rebuilt with the current name.
    setScreenLabel(m_Document.frame.fileName);
}

// Messages are dropped when there is no settings host or logger. The text goes in as the argument
// of a fixed "%s", so a percent sign in a path is not read as a format directive.
void CustomScreenDesignerTab::log(const QString& text, bool warning) const
{
    SettingsHost* host = SettingsHost::instance();
    CLogger* logger = host ? host->GetLogger() : nullptr;
    if (!logger)
        return;
    if (warning)
        CLogger::Warning(logger, "%s", text.toUtf8().constData());
    else
        CLogger::Info(logger, "%s", text.toUtf8().constData());
}

void CustomScreenDesignerTab::setScreenLabel(const QString& relative)
{
    if (l_CurrentScreenName)
        l_CurrentScreenName->setText(tr("Экран: %1").arg(relative));
}

// Strips the screens folder and its slash. With the folder /app/CustomScreens, the path
// /app/CustomScreens/sub/a.xml gives sub/a.xml; a path outside the folder comes back unchanged.
QString CustomScreenDesignerTab::relativeName(const QString& path) const
{
    const QString folder = m_ScreensFolder + QLatin1Char('/');
    return path.startsWith(folder) ? path.mid(folder.size()) : path;
}

// Example: 3 rows by 4 columns give 12 cells, ids 0 to 11. A matrix that gridAllowed rejects gives
// 0, and 0 turns off the grid setup, the flashing and click handling.
int CustomScreenDesignerTab::frameCellCount() const
{
    const CustomScreenInfo& f = m_Document.frame;
    return CustomScreenDocument::gridAllowed(f.rows, f.cols) ? f.rows * f.cols : 0;
}

// Linear search in which the first button with that id wins; -1 means the cell has no entry yet.
int CustomScreenDesignerTab::indexOfId(int id) const
{
    for (int i = 0; i < m_Document.buttons.size(); ++i) {
        if (m_Document.buttons.at(i).id == id)
            return i;
    }
    return -1;
}

namespace {

// Ids count from 0 but labels count from 1, so id 0 is shown as button #1.
CCustomButton defaultButton(int id)
{
    CCustomButton b;
    b.id = id;
    b.name = CustomScreenDesignerTab::tr("Кнопка #%1").arg(id + 1);
    b.message = CustomScreenDesignerTab::tr("Сообщение будет отображено при нажатии на кнопку #%1").arg(id + 1);
    return b;
}

} // namespace

void CustomScreenDesignerTab::CreateDefaultButtons(int from, int to)
{
    // An id the list holds already keeps its button: a file with gaps or ids out of order
    // must not end up with two buttons for one cell.
    for (int i = from; i < to; ++i) {
        // Example: with ids 0 and 2 present and the range 0 to 4, ids 1 and 3 are appended after
        // them, giving the list order 0, 2, 1, 3.
        if (indexOfId(i) < 0)
            m_Document.buttons.append(defaultButton(i));
    }
}

// Writes through QSaveFile, which replaces the target only on commit, so a failed write leaves an
// existing file as it was. Missing folders are created first. A document with no buttons gets
// defaults for every cell before writing, and they stay in memory. On success the current path,
// the label and the editor's lists follow the new file; on failure the error is logged and shown,
// and they are left alone.
bool CustomScreenDesignerTab::SaveScreen(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    bool written = false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (m_Document.buttons.isEmpty())
            CreateDefaultButtons(0, frameCellCount());
        written = m_Document.write(&file) && file.commit();
    }
    if (!written) {
        log(QStringLiteral("Не удалось сохранить экран в файл %1: %2\n").arg(path, file.errorString()), true);
        DesignerPrompts::critical(this, tr("Ошибка сохранения"),
                                  tr("Не удалось сохранить экран в файл:\n%1").arg(path));
        return false;
    }
    g_CurrentScreenPath = path;
    setScreenLabel(relativeName(path));
    if (m_Editor)
        m_Editor->RefreshLists();
    return true;
}

// Problems reported by read are only logged. A rejected matrix is logged but kept in the document,
// with a cell count of 0. The result is false only when the file cannot be opened.
bool CustomScreenDesignerTab::LoadScreen(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(QStringLiteral("Не удалось открыть файл экрана %1: %2\n").arg(path, file.errorString()), true);
        return false;
    }
    m_Document.read(&file);
    for (const QString& problem : qAsConst(m_Document.problems))
        log(QStringLiteral("Файл экрана %1: %2\n").arg(path, problem), true);
    // The go-to list names screens with "/"; a target written on Windows finds its entry.
    for (CCustomButton& b : m_Document.buttons)
        b.load_screen.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!CustomScreenDocument::gridAllowed(m_Document.frame.rows, m_Document.frame.cols))
        log(QStringLiteral("Матрица экрана %1x%2 отклонена (допустимо до %3)\n")
                .arg(m_Document.frame.rows)
                .arg(m_Document.frame.cols)
                .arg(CustomScreenDocument::MaxGridSide),
            true);
    m_CellCount = frameCellCount();
    g_CurrentScreenPath = path;
    // The frame's file name is always rewritten from the path, whatever the file itself holds.
    m_Document.frame.fileName = relativeName(path);
    setScreenLabel(m_Document.frame.fileName);
    // Clicks from the old root stop reaching OnButtonClicked here; InitPreview connects the new
    // root once it exists.
    if (QObject* root = qw_QML->rootObject())
        disconnect(root, SIGNAL(buttonClicked(int)), this, SLOT(OnButtonClicked(int)));
    ReloadPreview();
    return true;
}

// An open editor is closed before the QML is rebuilt. Setting the source replaces the root, and
// InitPreview fills it after the timer's delay.
void CustomScreenDesignerTab::ReloadPreview()
{
    closeEditorIfVisible();
    qw_QML->setSource(QUrl(QLatin1String(PreviewSource)));
    m_PreviewStartTimer.start();
}

void CustomScreenDesignerTab::InitPreview()
{
    log(QStringLiteral("Инициализация QML в дизайнере кастомных экранов\n"));
    QObject* root = qw_QML->rootObject();
    SettingsHost* host = SettingsHost::instance();
    if (!root || !host)
        return;
    connect(root, SIGNAL(buttonClicked(int)), this, SLOT(OnButtonClicked(int)), Qt::UniqueConnection);
    const CustomScreenInfo& f = m_Document.frame;
    // With no cells the grid is not initialised, but the connection state, styling and opacity
    // calls still run.
    if (m_CellCount > 0)
        callRoot(root, "init_custom", {f.rows, f.cols, f.buttonWidth, f.buttonHeight, f.screenOffsetX, f.screenOffsetY});
    callRoot(root, "changeConnectionState", {-1});
    stylePictureScreen(host->GetConfig()->CurrentScheme(), root);
    // Every cell is hidden first, so cells without a button entry stay hidden. Each listed button
    // then sets its own content and state.
    for (int i = 0; i < m_CellCount; ++i)
        callRoot(root, "hideButton", {i});
    for (const CCustomButton& b : qAsConst(m_Document.buttons))
        UpdatePreviewButton(b);
    callRoot(root, "setButtonImageOpacity", {f.opacity()});
}

// Buttons outside 0 to cellCount-1 are skipped, which covers entries left over after the matrix
// shrank. Visible buttons get state 0, hidden ones 2.
void CustomScreenDesignerTab::UpdatePreviewButton(const CCustomButton& b)
{
    QObject* root = qw_QML->rootObject();
    if (!root || b.id < 0 || b.id >= m_CellCount)
        return;
    const QString pictures = m_ScreensFolder + QStringLiteral("/Images");
    // A name that climbs out of Images shows no picture; the name stays as it was read.
    const auto picture = [&pictures](const QString& name) {
        // An empty name, or a path that is not an existing file, yields an empty string, so the
        // cell shows no picture.
        const QString path = name.isEmpty() ? QString() : resolveCustomScreenName(pictures, name);
        return !path.isEmpty() && QFileInfo(path).isFile() ? QUrl::fromLocalFile(path).toString() : QString();
    };
    callRoot(root, "setButton", {b.id, b.name, picture(b.image), picture(b.image_flashed), 0});
    callRoot(root, "forcedSetButtonState", {b.id, b.visible ? 0 : 2});
}

// A null root is ignored inside callRoot, so this can run before the preview exists.
void CustomScreenDesignerTab::FlashCells(const QList<int>& ids)
{
    QObject* root = qw_QML->rootObject();
    for (int id : ids)
        callRoot(root, "flashBtn", {id});
}

void CustomScreenDesignerTab::ShowCell(int id)
{
    callRoot(qw_QML->rootObject(), "showBtn", {id});
}

void CustomScreenDesignerTab::UnflashAll()
{
    callRoot(qw_QML->rootObject(), "unFlashAllBtns");
}

// Example: if the last due time was 1000 and the period is 10, a direct call ticks at 1010.
void CustomScreenDesignerTab::onMainTimer()
{
    // A tick the timer did not deliver (called directly) is the next one on the tick grid.
    m_TickDueMs = m_FlashTimer.isActive() ? m_FlashTimer.dueMs() : m_TickDueMs + m_FlashTimer.periodMs();
    tickAt(m_TickDueMs);
}

void CustomScreenDesignerTab::tickAt(qint64 dueMs)
{
    SettingsHost* host = SettingsHost::instance();
    const ProgramConfig* config = host ? host->GetConfig() : nullptr;
    // Nothing happens without a config or with a current scheme index outside the scheme list.
    if (!config || config->m_CurrentScheme < 0 || config->m_CurrentScheme >= config->m_Schemes.size())
        return;
    // Read on every tick, so that saved timings reach the preview at once.
    const WorkScheme& scheme = config->m_Schemes.at(config->m_CurrentScheme);
    // The flash is lit from its onset tick to the flash time's tick; one comes every flash and
    // pause time.
    const qint64 flash = scheme.m_ShowStimulTime;
    // Example: ShowStimulTime 5 and HideStimulTime 10 give 40 and 150. A negative pause counts as
    // 0.
    m_Flashes.setTiming(10 * (flash - 1), 10 * (flash + qMax(0, scheme.m_HideStimulTime)));
    const FlashTimeline::Step step = m_Flashes.step(dueMs);
    // A Dark step clears every flash; an Onset step clears the previous group and lights the next
    // one; any other step leaves the preview as it is.
    if (step == FlashTimeline::Dark) {
        UnflashAll();
        m_ReadyToFlash = true;
    } else if (step == FlashTimeline::Onset) {
        const int rows = m_Document.frame.rows;
        const int cols = m_Document.frame.cols;
        // Checked only on onset, so a screen with no cells still clears flashes on dark steps.
        if (m_CellCount <= 0)
            return;
        UnflashAll();
        QList<int> group;
        if (m_Document.frame.singleFlashing) {
            // The queue is refilled from MakeSingleCellOrder only when it is empty, given the cell
            // flashed last. If the generator yields nothing, the tick ends without flashing.
            if (m_SingleQueue.isEmpty())
                MakeSingleCellOrder(m_SingleQueue, rows, cols, 1, m_LastCell);
            if (m_SingleQueue.isEmpty())
                return;
            m_LastCell = m_SingleQueue.takeFirst();
            group << m_LastCell;
        } else {
            if (m_RowColumnQueue.isEmpty())
                MakeRowColumnOrder(m_RowColumnQueue, rows, cols, 1, 0, m_LastRow, m_LastColumn);
            if (m_RowColumnQueue.isEmpty())
                return;
            // The pair taken is remembered for the next refill and expanded by RowColumnToCells
            // into the cell ids in group.
            const RowColumnPair pair = m_RowColumnQueue.takeFirst();
            m_LastRow = pair.first;
            m_LastColumn = pair.second;
            RowColumnToCells(m_LastRow, m_LastColumn, rows, cols, group);
        }
        FlashCells(group);
        m_ReadyToFlash = false;
    }
}

// Clicks on ids outside the grid are ignored. One editor is reused: it is created and connected on
// the first click, then closed and refilled on later ones. If it was showing, its position is read
// before closing and restored after showNormal, so it stays where it was. A cell without an entry
// opens with a default button, which joins the list only if the editor sends it back.
void CustomScreenDesignerTab::OnButtonClicked(int id)
{
    if (id < 0 || id >= m_CellCount)
        return;
    ShowCell(id);
    QPoint position;
    bool keepPosition = false;
    if (m_Editor) {
        if (m_Editor->isVisible()) {
            position = m_Editor->pos();
            keepPosition = true;
        }
        m_Editor->close();
    } else {
        m_Editor = new EditCustomButtonDialog(this, m_ScreensFolder);
        connect(m_Editor, &EditCustomButtonDialog::UpdateButton, this,
                &CustomScreenDesignerTab::OnUpdateButtonFromEditor);
    }
    m_Editor->RefreshLists();
    const int index = indexOfId(id);
    m_Editor->SetButton(index >= 0 ? m_Document.buttons.at(index) : defaultButton(id));
    m_Editor->showNormal();
    m_Editor->activateWindow();
    if (keepPosition)
        m_Editor->move(position);
}

void CustomScreenDesignerTab::OnUpdateButtonFromEditor(CCustomButton button)
{
    if (button.id < 0 || button.id >= m_CellCount)
        return;
    // A screen read without buttons is saved with the defaults; the edit then takes its cell.
    if (m_Document.buttons.isEmpty())
        CreateDefaultButtons(0, m_CellCount);
    // Replaces the entry with the same id, or appends one for a cell that had none.
    const int index = indexOfId(button.id);
    if (index >= 0)
        m_Document.buttons[index] = button;
    else
        m_Document.buttons.append(button);
    UpdatePreviewButton(button);
    ShowCell(button.id);
    // Written at once to the current file. A failure is reported by SaveScreen, and the change
    // stays in memory.
    SaveScreen(g_CurrentScreenPath);
    bool anyVisible = false;
    for (const CCustomButton& b : qAsConst(m_Document.buttons))
        anyVisible = anyVisible || (b.visible && b.id >= 0 && b.id < m_CellCount);
    if (!anyVisible) {
        QWidget* parent = m_Editor && m_Editor->isVisible() ? static_cast<QWidget*>(m_Editor.data()) : this;
        DesignerPrompts::warning(parent, tr("Все кнопки скрыты"), tr("Все кнопки на экране скрыты!"));
    }
}

// The dialog lives on the stack for one exec. ScreenSelected reaches OnScreenSelected through a
// same-thread connection, so *ok is written before the emit returns to the dialog.
void CustomScreenDesignerTab::runFrameDialog(const CustomScreenInfo& info, bool isCreation)
{
    closeEditorIfVisible();
    CreateOrChangeCustomScreenDialog dialog(info, isCreation, this);
    connect(&dialog, &CreateOrChangeCustomScreenDialog::ScreenSelected, this,
            &CustomScreenDesignerTab::OnScreenSelected);
    dialog.exec();
}

void CustomScreenDesignerTab::on_pb_Create_clicked()
{
    runFrameDialog(CustomScreenInfo(), true);
}

void CustomScreenDesignerTab::on_pb_Edit_clicked()
{
    runFrameDialog(m_Document.frame, false);
}

void CustomScreenDesignerTab::on_pb_Save_clicked() {}

void CustomScreenDesignerTab::on_pb_SaveAs_clicked() {}

void CustomScreenDesignerTab::OnScreenSelected(CustomScreenInfo info, bool isCreation, bool* ok)
{
    // ok may be null; answer writes through it only when it is given.
    const auto answer = [ok](bool value) {
        if (ok)
            *ok = value;
    };
    const QString path = resolveCustomScreenName(m_ScreensFolder, info.fileName);
    // An empty path means resolveCustomScreenName refused the name, and the dialog is answered
    // false.
    if (path.isEmpty()) {
        answer(false);
        return;
    }
    if (isCreation && QFileInfo::exists(path)
        && !DesignerPrompts::askYesNo(this, tr("Файл уже существует"),
                                      tr("Файл экрана с таким названием уже существует, заменить его?"))) {
        answer(false);
        return;
    }
    // A snapshot of the document and the path, so that a failed save can put both back.
    const CustomScreenDocument before = m_Document;
    const QString pathBefore = g_CurrentScreenPath;
    if (isCreation) {
        // A new screen starts without buttons or extra data attributes. The editor, which can
        // still hold a button of the old screen, is deleted.
        m_Document.buttons.clear();
        m_Document.dataAttributes.clear();
        deleteEditor();
    } else {
        // The dialog does not edit the opacity; the screen keeps its own.
        info.imagesOpacity = m_Document.frame.imagesOpacity;
    }
    const CustomScreenInfo old = m_Document.frame;
    m_Document.frame = info;
    // Only a changed matrix adds defaults: going from 2x2 to 3x3 appends ids 4 to 8. Shrinking
    // removes nothing, and entries beyond the new grid are saved but not shown.
    if (!isCreation && (info.rows != old.rows || info.cols != old.cols))
        CreateDefaultButtons(0, frameCellCount());
    g_CurrentScreenPath = path;
    if (!SaveScreen(path)) {
        // The dialog stays open and the screen in memory stays as it was.
        m_Document = before;
        g_CurrentScreenPath = pathBefore;
        answer(false);
        return;
    }
    // Reread from disk, so the memory, cell count and preview match what was written.
    LoadScreen(path);
    answer(true);
}

void CustomScreenDesignerTab::on_pb_Load_clicked()
{
    closeEditorIfVisible();
    const QString path = QDir::toNativeSeparators(DesignerPrompts::openFile(
        this, tr("Выберите файл с данными экрана"), g_CurrentScreenPath, QStringLiteral("XML Files (*.xml)")));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // Links and ".." resolved first, and letter case counts: the file must really lie below
    // the screens folder.
    const QString folder = QDir(m_ScreensFolder).canonicalPath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || canonical.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/'))) {
        DesignerPrompts::critical(this, tr("Ошибка выбора файла"),
                                  tr("Файл должен находиться в папке:\n") + QDir::toNativeSeparators(m_ScreensFolder));
        return;
    }
    deleteEditor();
    // The path is rebuilt on m_ScreensFolder rather than on the canonical folder, so that
    // relativeName can strip it. With the canonical folder /data/CustomScreens and the file
    // /data/CustomScreens/a/b.xml, the screen loads as m_ScreensFolder plus /a/b.xml.
    LoadScreen(m_ScreensFolder + canonical.mid(folder.size()));
}

void CustomScreenDesignerTab::closeEditorIfVisible()
{
    if (m_Editor && m_Editor->isVisible())
        m_Editor->close();
}

void CustomScreenDesignerTab::deleteEditor()
{
    // Deleting through a null QPointer does nothing, so this also works when no editor exists; the
    // next click builds a new one.
    delete m_Editor.data();
    m_Editor = nullptr;
}
