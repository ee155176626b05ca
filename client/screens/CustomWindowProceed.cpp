/*
 * Runs the custom screen, whose grid and cells come from a file the carer composed. The
 * constructor writes a starter file into the working directory if none is there. `init` resets the
 * frame, reads the file the services name from the screens folder, and drops any grid past the
 * bound. It then hands the grid size and cell geometry to QML and calls `pushButtons`, which fills
 * the cells using pictures from the Images folder. `m_Screen` and the `rows`/`cols`/`buttonCount`
 * copied from it are shared by all of these steps. A choice sends a server event and a datagram,
 * then either opens the main menu, opens another custom screen, or shows the cell's message.
 */
#include "client/screens/CustomWindowProceed.h"

#include "client/screens/ClientScreenServices.h"
#include "common/config/ProgramConfig.h"
#include "common/config/WorkScheme.h"
#include "common/services/CLogger.h"
#include "common/services/WebService.h"
#include "engine/screen/QmlCall.h"
#include "engine/styling/ScreenStyling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

// Before `init` runs, the grid is the default 4 x 4 of `CustomScreenFile`, so `buttonCount` starts
// at 16.
CustomWindowProceed::CustomWindowProceed(ScreenHost* host, ClientScreenServices* services)
    : ClientScreenProceed(host, services)
{
    windowId = WINDOW_CUSTOM;
    rows = m_Screen.rows;
    cols = m_Screen.cols;
    buttonCount = rows * cols;
    // A start for the carer: written beside the program's files, not among the screens, so
    // that it never replaces one the designer saved.
    const QString path = QDir::currentPath() + QStringLiteral("/CustomScreen.xml");
    // Only an absent file is written. `QSaveFile` writes to a temporary file and replaces the
    // target only on `commit`. If the device could not be opened, it is not open, so there is no
    // commit and no warning.
    if (!QFileInfo::exists(path)) {
        QSaveFile file(path);
        writeDefaultScreen(&file);
        if (file.isOpen() && !file.commit())
            warn(QStringLiteral("Не удалось записать %1").arg(path));
    }
}

QString CustomWindowProceed::screensFolder()
{
    return QDir::currentPath() + QStringLiteral("/CustomScreens");
}

QString CustomWindowProceed::picturesFolder()
{
    return screensFolder() + QStringLiteral("/Images");
}

// Text is dropped when there is no owner or the owner has no logger.
void CustomWindowProceed::warn(const QString& text)
{
    if (CLogger* log = owner ? owner->logger() : nullptr)
        CLogger::Warning(log, "%s\n", text.toUtf8().constData());
}

bool CustomWindowProceed::webEmulated()
{
    return owner && owner->GetConfig().m_WebEmulator != 0;
}

void CustomWindowProceed::writeDefaultScreen(QIODevice* device)
{
    m_Screen.writeDefault(device);
}

// Every refused part of the file is logged, even when the read as a whole failed. The caller gets
// only the overall result.
bool CustomWindowProceed::readScreen(QIODevice* device)
{
    const bool read = m_Screen.read(device);
    for (const QString& problem : qAsConst(m_Screen.problems))
        warn(problem);
    return read;
}

void CustomWindowProceed::init()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root || !owner)
        return;
    // The frame is reset before reading, so a file that names no frame gets the defaults instead
    // of the frame of the screen shown before.
    m_Screen.resetFrame();
    const QString name = m_Services->currentCustomScreenFile();
    const QString path = resolveCustomScreenName(screensFolder(), name);
    // An empty result means the name was refused by `resolveCustomScreenName`. A name that
    // resolves but has no file behind it is skipped without a warning.
    if (path.isEmpty()) {
        warn(QStringLiteral("Имя пользовательского экрана отклонено: %1").arg(name));
    } else if (QFileInfo(path).isFile()) {
        QFile file(path);
        readScreen(&file);
    }
    // A grid past the bound would cost a hang or a huge allocation: the screen shows the
    // frame of a missing file, with no cell to choose, and the carer finds why in the log.
    if (!m_Screen.gridAllowed()) {
        warn(QStringLiteral("Матрица пользовательского экрана %1x%2 отклонена (допустимо 0-%3)")
                 .arg(m_Screen.rows)
                 .arg(m_Screen.cols)
                 .arg(CustomScreenFile::MaxGridSide));
        m_Screen.resetFrame();
        m_Screen.buttons.clear();
    }
    // These are copied after the bound check, so `buttonCount` matches the grid QML receives. For
    // example, 4 rows and 5 columns give 20 cell ids, 0 to 19.
    rows = m_Screen.rows;
    cols = m_Screen.cols;
    buttonCount = rows * cols;
    singleCell = m_Screen.singleCell;

    // `init_custom` must come before `pushButtons`, so the QML grid exists when cells are hidden
    // and set.
    callQmlFunction(root, "init_custom",
                    {rows, cols, m_Screen.buttonWidth, m_Screen.buttonHeight, m_Screen.offsetX, m_Screen.offsetY});
    CLogger* log = owner->logger();
    if (log)
        CLogger::Info(log, "Инициализация окна пользовательского экрана (Custom Screen)\n");
    stylePictureScreen(owner->currentScheme(), root);
    pushButtons();
    if (log)
        CLogger::Info(log, "\tМатрица: %ix%i\n\tКоличество кнопок: %i\n", rows, cols, buttonCount);
}

// Every cell id is hidden first, so any grid position the file leaves out stays hidden. Only cells
// the file lists are set again.
void CustomWindowProceed::pushButtons()
{
    QObject* root = m_Services ? m_Services->rootObject() : nullptr;
    if (!root)
        return;
    for (int id = 0; id < buttonCount; ++id)
        callQmlFunction(root, "hideButton", {id});
    // An empty picture name gives an empty URL with no warning. A named picture must resolve under
    // the pictures folder to an existing file, and then becomes a local file URL.
    const auto picture = [](const QString& name) {
        if (name.isEmpty())
            return QString();
        const QString path = resolveCustomScreenName(picturesFolder(), name);
        return !path.isEmpty() && QFileInfo(path).isFile() ? QUrl::fromLocalFile(path).toString() : QString();
    };
    for (const CCustomButton& b : qAsConst(m_Screen.buttons)) {
        // A cell the grid lacks would change nothing in QML; skipping it spares the calls.
        if (b.id < 0 || b.id >= buttonCount)
            continue;
        const QString normal = picture(b.image);
        const QString flashed = picture(b.image_flashed);
        // The warning is logged only when a picture was named but could not be resolved. The cell
        // is still set, without that picture.
        if ((!b.image.isEmpty() && normal.isEmpty()) || (!b.image_flashed.isEmpty() && flashed.isEmpty()))
            warn(QStringLiteral("Картинка ячейки #%1 не найдена или отклонена: %2 %3")
                     .arg(b.id)
                     .arg(b.image, b.image_flashed));
        callQmlFunction(root, "setButton", {b.id, b.name, normal, flashed, 0});
    }
    // Opacity is applied once, after all cells, and is the same value for every picture.
    callQmlFunction(root, "setButtonImageOpacity", {m_Screen.imageOpacity});
}

// A selectable id is refused while a dialog is awaited. Otherwise it is logged, shown as the only
// highlighted cell, kept in `selectedId`, and the state moves to showing the selection. A refused
// id during flashing keeps flashing; any id other than -1 also calls `resume`.
bool CustomWindowProceed::acceptPrediction(int id)
{
    if (isSelectable(id)) {
        if (!owner || currentState == STATE_WAIT_DIALOG)
            return false;
        if (CLogger* log = owner->logger())
            CLogger::Info(log, "Выбор кнопки #%i на пользовательском экране (Custom Screen)\n", id);
        owner->unFlashAllBtns();
        owner->showBtn(id);
        selectedId = id;
        requestedState = STATE_SHOW_SELECT;
        return true;
    }
    if (currentState == STATE_BLINK) {
        requestedState = STATE_BLINK;
        if (id != -1)
            resume();
    }
    return false;
}

void CustomWindowProceed::onSelected(int id)
{
    if (!owner)
        return;
    // The first cell with this id is used. An id that no cell carries just returns to flashing.
    const CCustomButton* chosen = nullptr;
    for (const CCustomButton& b : qAsConst(m_Screen.buttons)) {
        if (b.id == id) {
            chosen = &b;
            break;
        }
    }
    if (!chosen) {
        requestedState = STATE_BLINK;
        return;
    }
    const CCustomButton button = *chosen;
    // The target is trimmed and lower-cased only for the "main" test and the empty test. The
    // untrimmed `load_screen` is what gets resolved and stored.
    const QString target = button.load_screen.trimmed().toLower();
    if (!webEmulated() && m_Services)
        m_Services->sendEvent(WebService::EventCellChosen, {{QStringLiteral("window"), int(WINDOW_CUSTOM)},
                                                            {QStringLiteral("stimulId"), id},
                                                            {QStringLiteral("screenName"), target}});
    // The datagram goes out whether or not the web emulator is on. For id 7 it is the bytes
    // "SENNOVARA7", sent to the file's address and port (by default localhost and 9085).
    m_Socket.writeDatagram(QByteArray("SENNOVARA") + QByteArray::number(id), m_Screen.udpAddress,
                           quint16(m_Screen.udpPort));
    owner->unFlashAllBtns();

    CLogger* log = owner->logger();
    // Leaving for the main menu sets the current file back to the default, so the next visit to
    // the custom screen starts from the default file.
    if (target == QLatin1String("main")) {
        if (log)
            CLogger::Info(log, "Выход с пользовательского экрана на главный экран\n");
        if (m_Services)
            m_Services->setCurrentCustomScreenFile(m_Services->defaultCustomScreenFile());
        owner->showWindow(WINDOW_MAIN);
        return;
    }
    // If the named screen is refused or missing, navigation falls through to the cell's message. A
    // refused name is logged; a missing file is not.
    if (!target.isEmpty()) {
        const QString path = resolveCustomScreenName(screensFolder(), button.load_screen);
        if (path.isEmpty()) {
            warn(QStringLiteral("Имя пользовательского экрана отклонено: %1").arg(button.load_screen));
        } else if (QFileInfo(path).isFile()) {
            if (log)
                log->logMessage(QStringLiteral("Переход на пользовательский экран: %1\n").arg(button.load_screen));
            if (m_Services)
                m_Services->setCurrentCustomScreenFile(button.load_screen);
            owner->showWindow(WINDOW_CUSTOM);
            return;
        }
    }
    if (button.message.isEmpty()) {
        requestedState = STATE_BLINK;
        return;
    }
    // The message is sent only to a contact matching both the id and the kind, and only to the
    // first such contact. A `contactId` of 0 or a `contactType` of -1 means no sending.
    if (!webEmulated() && m_Services && button.contactId != 0 && button.contactType != -1) {
        const QList<ContactInfo> contacts = m_Services->contacts();
        for (const ContactInfo& contact : contacts) {
            if (contact.m_Id == button.contactId && contact.m_Kind == button.contactType) {
                WebServiceTextRequest request;
                request.m_TargetId = contact.m_Id;
                request.m_Option = 1;
                request.m_TargetText = button.message;
                request.m_TargetKind = contact.m_Kind;
                m_Services->requestSendMessage(request);
                if (log)
                    log->logMessage(QStringLiteral("Отправка сообщения с кастомного экрана: %1\n").arg(button.message));
                break;
            }
        }
    }
    // The message is shown even when no contact received it.
    infoText = button.message;
    requestedState = STATE_SHOW_INFO_MESSAGE;
}
