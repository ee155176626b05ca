/*
 * Shows a preview of the chat keyboard, a QML chat window in a quick widget, styled and flashed as
 * the current work scheme says. The constructor copies the scheme and picks the layout: a sector
 * of one row of eight, or a grid of five rows of nine. It also starts two timers. A single-shot 50
 * ms timer runs setUpScreen once to fill in keys and example messages; the main tick timer drives
 * tickAt. All QML calls go through callQml on root(), which setQmlRoot can replace. Key presses
 * are swallowed, and the exit button returns to the settings screen.
 */
#include "admin/console/PresentationForm.h"

#include "admin/console/ConsoleHost.h"
#include "admin/console/ConsoleScreens.h"
#include "common/config/ProgramConfig.h"
#include "common/services/CLogger.h"
#include "engine/layouts/KeyboardLayouts.h"
#include "engine/styling/ContactsImageProvider.h"
#include "engine/styling/ScreenStyling.h"

#include <QEvent>
#include <QPushButton>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QShowEvent>
#include <QStringListModel>
#include <QVBoxLayout>

PresentationForm::PresentationForm(ConsoleHost& host, QWidget* parent)
    : ConsoleScreen(host, parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PresentationForm"));
    resize(664, 495);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    m_QuickWidget = new QQuickWidget(this);
    m_QuickWidget->setObjectName(QStringLiteral("quickWidget"));
    m_QuickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    layout->addWidget(m_QuickWidget);
    m_PushButtonExit = new QPushButton(this);
    m_PushButtonExit->setObjectName(QStringLiteral("pushButtonExit"));
    m_PushButtonExit->setMinimumHeight(25);
    layout->addWidget(m_PushButtonExit);
    retranslate();
    QMetaObject::connectSlotsByName(this);

    // addImageProvider hands the provider to the QML engine, which owns it from then on.
    m_ImageProvider = new ContactsImageProvider();
    m_ImageProvider->append(QImage(QStringLiteral(":/PICTURES/space.png")));
    m_QuickWidget->engine()->addImageProvider(QStringLiteral("contactsimageprovider"), m_ImageProvider);

    // The scheme is a copy taken once, so later config edits do not change this preview.
    m_Scheme = m_Host.GetConfig()->CurrentScheme();
    m_Checkerboard = m_Scheme.m_CheckboardParadigm != 0;
    m_CellsPerFlash = m_Scheme.m_CheckboardParadigmStimulusCount;
    m_Sector = m_Scheme.m_KeyboardType != 0;
    m_Rows = m_Sector ? 1 : 5;
    m_Cols = m_Sector ? 8 : 9;
    m_Time.start();
    // The halves are built only for the checkerboard paradigm, where tickAt picks its groups from
    // them.
    if (m_Checkerboard)
        MakeCheckerboardHalves(m_HalfA, m_HalfB, m_Rows, m_Cols);
    m_QuickWidget->setSource(QUrl(m_Sector ? QStringLiteral("qrc:/QML/chatpiewindow.qml")
                                           : QStringLiteral("qrc:/QML/chatwindow.qml")));
    // When the QML failed to load, rootObject is null and the property is not set.
    if (QQuickItem* chat = m_QuickWidget->rootObject())
        chat->setProperty("inConsole", true);

    // Deferred by 50 ms after construction; onTimerShow then calls setUpScreen.
    m_ShowTimer.setInterval(50);
    m_ShowTimer.setSingleShot(true);
    m_ShowTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_ShowTimer, &QTimer::timeout, this, &PresentationForm::onTimerShow);
    m_ShowTimer.start();
    connect(&m_MainTimer, &PreciseTickTimer::timeout, this, [this] { onMainTimer(); });
    m_MainTimer.start();
    // The filter is what blocks key presses in eventFilter.
    m_QuickWidget->installEventFilter(this);
}

PresentationForm::~PresentationForm() = default;

void PresentationForm::retranslate()
{
    setWindowTitle(tr("Пример"));
    m_PushButtonExit->setText(tr("Закрыть"));
}

void PresentationForm::onShown()
{
    m_QuickWidget->setFocus();
}

// Once setQmlRoot has been called, its object is used even after it becomes null. Calls then go
// nowhere instead of falling back to the quick widget's root.
QObject* PresentationForm::root() const
{
    if (m_HasRootOverride)
        return m_RootOverride.data();
    return m_QuickWidget->rootObject();
}

// Up to four arguments are passed as QVariants; any beyond four are dropped. The result stays an
// invalid QVariant when there is no target or the call does not return one.
QVariant PresentationForm::callQml(const char* function, const QVariantList& arguments)
{
    QObject* target = root();
    QVariant result;
    if (!target)
        return result;
    QGenericArgument a[4];
    for (int i = 0; i < arguments.size() && i < 4; ++i)
        a[i] = Q_ARG(QVariant, arguments.at(i));
    QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3]);
    return result;
}

void PresentationForm::onTimerShow()
{
    CLogger::Info(m_Host.GetLogger(), "%s",
                  m_Sector ? "Инициализация QML для секторального окна чата\n" : "Инициализация QML для окна чата\n");
    setUpScreen();
}

void PresentationForm::setUpScreen()
{
    // init runs before any button is set.
    callQml("init");
    callQml("changeConnectionState", {-1});
    const int language = m_Host.GetConfig()->m_Language;
    const KeyboardLayouts layouts;
    const QList<KeyboardButtonInfo> cells =
        m_Sector ? layouts.letterGroupPage(language, 0) : layouts.mainKeyboard(language);
    for (int i = 0; i < cells.size(); ++i)
        callQml("setBtn", {i, cells.at(i).text, cells.at(i).picture, cells.at(i).state});
    // Example: with 45 grid cells, ids 44 and 36 are redrawn as disabled.
    if (!m_Sector && cells.size() > 36) {
        // The keys that would leave or send have nothing to do here.
        for (int id : {cells.size() - 1, 36})
            callQml("setBtn", {id, cells.at(id).text, cells.at(id).picture, int(KeyboardButtonInfo::StateDisabled)});
    }
    callQml("setInputText", {QStringLiteral("TEST")});
    // The model is parented to the form and deleted with it. Each setUpScreen call makes a new
    // one.
    auto* model = new QStringListModel(
        {tr("Я: СООБЩЕНИЕ 1"), tr("сообщение 2"), tr("Я: СООБЩЕНИЕ 3"), tr("сообщение 4")}, this);
    model->setProperty("bgColor", QStringLiteral("black"));
    m_QuickWidget->rootContext()->setContextProperty(QStringLiteral("messages"), model);
    // Styling comes last, after all content is in place.
    if (QObject* target = root()) {
        if (m_Sector)
            styleChatPieScreenPreview(m_Scheme, target);
        else
            styleChatScreenPreview(m_Scheme, target);
    }
}

// Example: the last due time was 120 and the period is 10, so a direct call ticks at 130.
void PresentationForm::onMainTimer()
{
    // A tick the timer did not deliver (called directly) is the next one on the tick grid.
    m_TickDueMs = m_MainTimer.isActive() ? m_MainTimer.dueMs() : m_TickDueMs + m_MainTimer.periodMs();
    tickAt(m_TickDueMs);
}

void PresentationForm::tickAt(qint64 dueMs)
{
    // The flash is lit from its onset tick to the flash time's tick; one comes every flash and
    // pause time.
    const qint64 flash = m_Scheme.m_ShowStimulTime;
    // Example: a show time of 5 and a hide time of 3 give setTiming(40, 80). A negative hide time
    // counts as 0.
    m_Flashes.setTiming(10 * (flash - 1), 10 * (flash + qMax(0, m_Scheme.m_HideStimulTime)));
    switch (m_Flashes.step(dueMs)) {
    case FlashTimeline::Lit:
        return;
    case FlashTimeline::Dark:
        unFlashAll();
        m_ReadyToFlash = 1;
        return;
    case FlashTimeline::Onset:
        break;
    }
    unFlashAll();
    // At least 1, which keeps the ceiling division below from dividing by zero.
    const int perFlash = qMax(1, m_CellsPerFlash);
    if (m_Queue.isEmpty()) {
        if (m_Checkerboard && !m_Sector) {
            const int cells = m_HalfA.size() + m_HalfB.size();
            // Ceiling division. Example: 45 cells at 10 per flash give 5 entries per cycle. The
            // (-1, 0) entries only count flashes; the cells themselves come from
            // PickGroupFromHalves.
            const int perCycle = (cells + perFlash - 1) / perFlash;
            for (int cycle = 0; cycle < m_Scheme.m_CalibCirclesCount; ++cycle) {
                for (int i = 0; i < perCycle; ++i)
                    m_Queue.append(RowColumnPair(-1, 0));
            }
        } else {
            // The previous pair, m_Last, is passed in when the order is refilled.
            MakeRowColumnOrder(m_Queue, m_Rows, m_Cols, 1, 0, m_Last.first, m_Last.second);
        }
    }
    // Fewer than one cycle: nothing to show.
    if (m_Queue.isEmpty())
        return;
    m_Last = m_Queue.takeFirst();
    QList<int> ids;
    // Sector: the single cell in m_Last.second. Checkerboard: a group from the halves, given the
    // elapsed milliseconds. Grid: the cells of m_Last's row and column.
    if (m_Sector)
        ids << m_Last.second;
    else if (m_Checkerboard)
        PickGroupFromHalves(m_HalfA, m_HalfB, ids, perFlash, int(m_Time.elapsed()));
    else
        RowColumnToCells(m_Last.first, m_Last.second, m_Rows, m_Cols, ids);
    flashCells(ids);
    m_ReadyToFlash = 0;
}

void PresentationForm::flashCells(const QList<int>& ids)
{
    for (int id : ids)
        callQml("flashBtn", {id});
}

void PresentationForm::unFlashAll()
{
    callQml("unFlashAllBtns");
}

// Closing the preview returns to the settings screen.
void PresentationForm::on_pushButtonExit_clicked()
{
    m_Host.ShowScreen(ConsoleScreens::Settings);
}

bool PresentationForm::eventFilter(QObject* watched, QEvent* event)
{
    // The preview types nothing: keys never reach the keyboard's QML.
    if (watched == m_QuickWidget && event->type() == QEvent::KeyPress)
        return true;
    return ConsoleScreen::eventFilter(watched, event);
}

// The base handler is not called. The form is lowered beneath its sibling widgets each time it is
// shown.
void PresentationForm::showEvent(QShowEvent* event)
{
    event->accept();
    lower();
}
