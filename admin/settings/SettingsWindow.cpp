/*
 * Builds the console's settings screen: a scrolling tab widget of pages made by SettingsPages that
 * edit m_WorkingConfig, while m_SavedConfig holds what was last written. The window emits
 * configChanged and updateColorScheme after it changes the working copy, and each connected tab
 * refills itself from those signals. Save first evens out the memory game's grid, then writes
 * config.cfg, and only when the write succeeds copies the working copy into the saved one and
 * hands it to the host. Each leave button shown here goes through AskSaveChanges, which can save
 * the edits, discard them or stop the window from being left.
 */
#include "admin/settings/SettingsWindow.h"

#include "admin/settings/BaseTab.h"
#include "admin/settings/ClassificatorTab.h"
#include "admin/settings/EegTab.h"
#include "admin/settings/MainTab.h"
#include "admin/settings/SettingsDialogs.h"
#include "admin/settings/SettingsPages.h"
#include "common/eeg/VexoEegDevice.h"
#include "common/services/CLogger.h"
#include "ui_SettingsWindow.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace {
const char* const ConfigFile = "config.cfg";
}

// Both copies start equal to the given configuration, so at first nothing counts as unsaved.
SettingsWindow::SettingsWindow(SettingsHost& host, const ProgramConfig& config, QWidget* parent)
    : ConsoleScreenBase(parent)
    , m_Host(host)
    , m_Ui(std::make_unique<Ui::SettingsWindow>())
    , m_SavedConfig(config)
    , m_WorkingConfig(config)
{
    m_Ui->setupUi(this);
    // The pages keep their controls' natural sizes and scroll when the console's window is
    // smaller than the fullest page; squeezed, spin boxes shrank to nothing.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollAreaTabs"));
    // A resizable scroll widget stretches the tab widget to fill the viewport, so scroll bars
    // appear only when the viewport is smaller than the tab widget's size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // replaceWidget hands back the layout item that held the tab widget, and it is deleted here.
    // setWidget then reparents the tab widget into the scroll area.
    delete m_Ui->verticalLayout->replaceWidget(m_Ui->tabWidget, scroll);
    scroll->setWidget(m_Ui->tabWidget);
    const auto addPage = [this](QWidget* page, const char* name) {
        page->setObjectName(QLatin1String(name));
        // Titles start empty. retranslateTexts fills them by looking each page up, so a language
        // switch can rename them later.
        m_Ui->tabWidget->addTab(page, QString());
    };
    addPage(m_TabMain = SettingsPages::makeMainTab(), "tabMain");
    addPage(m_TabEeg = SettingsPages::makeEegTab(), "tabEeg");
    addPage(m_TabLanguadge = SettingsPages::makeLanguadgeTab(), "tabLanguadge");
    addPage(m_TabKeyboard = SettingsPages::makeKeyboardTab(), "tabKeyboard");
    addPage(m_TabWin = SettingsPages::makeWinParamsTab(), "tabWin");
    addPage(m_TabButtons = SettingsPages::makeButtonParamsTab(), "tabButtons");
    addPage(m_TabDialog = SettingsPages::makeDialogParamsTab(), "tabDialog");
    addPage(m_TabImageFlash = SettingsPages::makeFlashPicTab(), "tabImageFlash");
    addPage(m_TabDebug = SettingsPages::makeDebugTab(), "tabDebug");
    addPage(m_TabClassificator = SettingsPages::makeClassificatorTab(), "tabClassificator");
    addPage(m_TabGameConfiguration = SettingsPages::makeGameConfigurationTab(), "tabGameConfiguration");
    addPage(m_TabCustomScreenDesigner = SettingsPages::makeCustomScreenDesignerTab(), "tabCustomScreenDesigner");
    // This must run after every page has been added, because it finds each tab with indexOf.
    retranslateTexts();
    m_Ui->tabWidget->setCurrentIndex(0);
    // Only the shown page sets the size to scroll over; the others would make every page scroll.
    const auto fitShownPage = [this](int current) {
        for (int i = 0; i < m_Ui->tabWidget->count(); ++i) {
            const auto policy = i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            m_Ui->tabWidget->widget(i)->setSizePolicy(policy, policy);
        }
        m_Ui->tabWidget->updateGeometry();
    };
    // setCurrentIndex(0) ran before this connect, so it did not reach fitShownPage. The explicit
    // call below sizes the first page.
    connect(m_Ui->tabWidget, &QTabWidget::currentChanged, this, fitShownPage);
    fitShownPage(0);

    // The designer page is a SettingsDesignerPage, not a BaseTab, and the debug page gets its
    // owner only in debug mode.
    for (BaseTab* tab : {m_TabMain, m_TabEeg, m_TabLanguadge, m_TabKeyboard, m_TabWin, m_TabButtons, m_TabDialog,
                         m_TabImageFlash, m_TabClassificator, m_TabGameConfiguration})
        tab->SetOwner(this);

    m_DebugTab = m_Host.isDebugTab();
    CLogger::Info(m_Host.GetLogger(), "Использование режима отладки: %s\n", m_DebugTab ? "да" : "нет");
    if (m_DebugTab)
        m_TabDebug->SetOwner(this);
    else
        m_Ui->tabWidget->removeTab(m_Ui->tabWidget->indexOf(m_TabDebug));

    // Tabs refill in this order whenever a setter announces a change.
    QList<BaseTab*> shown{m_TabMain, m_TabButtons, m_TabDialog, m_TabImageFlash, m_TabWin, m_TabClassificator};
    if (m_DebugTab)
        shown << m_TabDebug;
    shown << m_TabKeyboard << m_TabGameConfiguration << m_TabLanguadge << m_TabEeg;
    for (BaseTab* tab : shown)
        connect(this, &SettingsWindow::updateColorScheme, tab, &BaseTab::updateColorScheme);
    for (BaseTab* tab : shown)
        connect(this, &SettingsWindow::configChanged, tab, &BaseTab::configChanged);

    // Both copies are zeroed, not just the working one. If only one were changed they would
    // differ, and AskSaveChanges would ask about unsaved edits on every exit.
    if (!m_DebugTab) {
        // The debugging switches take effect only in programs started for debugging.
        for (ProgramConfig* config : {&m_SavedConfig, &m_WorkingConfig}) {
            config->m_EegEmulator = 0;
            config->m_WebEmulator = 0;
            config->m_ClassificationEmulator = 0;
            config->m_IgnoreElectrodeLoss = 0;
        }
    }
    // Fills every connected tab from the working copy, now that the debug switches are settled.
    EmitConfigChanged();

    // With no emulator and no active device, the calibration and impedance buttons are left as
    // setupUi made them.
    if (m_WorkingConfig.m_EegEmulator != 0 || m_Host.GetEegDevice()->IsActive())
        EnableEegActions();
}

SettingsWindow::~SettingsWindow() = default;

// Page titles are set by lookup, so a page missing from the tab widget (the debug page outside
// debug mode) is skipped instead of renaming the wrong tab.
void SettingsWindow::retranslateTexts()
{
    m_Ui->retranslateUi(this);
    const auto setText = [this](QWidget* page, const QString& text) {
        const int index = m_Ui->tabWidget->indexOf(page);
        if (index >= 0)
            m_Ui->tabWidget->setTabText(index, text);
    };
    setText(m_TabMain, tr("Основные"));
    setText(m_TabEeg, tr("EEG"));
    setText(m_TabLanguadge, tr("Язык"));
    setText(m_TabKeyboard, tr("Клавиатура"));
    setText(m_TabWin, tr("Окна"));
    setText(m_TabButtons, tr("Кнопки"));
    setText(m_TabDialog, tr("Диалог"));
    setText(m_TabImageFlash, tr("Картинка вспышки"));
    setText(m_TabDebug, tr("Отладка"));
    setText(m_TabClassificator, tr("Классификатор"));
    setText(m_TabGameConfiguration, tr("Игра"));
    setText(m_TabCustomScreenDesigner, tr("Дизайнер экранов"));
}

void SettingsWindow::RetranslateAll()
{
    retranslateTexts();
    // The designer page is not a BaseTab, so it is retranslated on its own below. Afterwards
    // configChanged refills each connected tab from the working copy.
    QList<BaseTab*> tabs{m_TabMain, m_TabEeg, m_TabLanguadge, m_TabKeyboard, m_TabButtons,
                         m_TabDialog, m_TabImageFlash, m_TabWin, m_TabClassificator};
    if (m_DebugTab)
        tabs << m_TabDebug;
    tabs << m_TabGameConfiguration;
    for (BaseTab* tab : tabs)
        tab->retranslate();
    m_TabCustomScreenDesigner->retranslate();
    EmitConfigChanged();
    CLogger::Info(m_Host.GetLogger(), "Перевод загружен\n");
}

void SettingsWindow::retranslate()
{
    RetranslateAll();
}

void SettingsWindow::onShown()
{
    // The host's cached list and current item are shown first, so the tab has content before the
    // refresh below finishes.
    SetClassificatorList(m_Host.classificatorList(), m_Host.currentClassificatorRow());
    SetCurrentClassificator(m_Host.currentClassificator());
    // The operator may come here before the start window's check got through: the list is
    // then fetched now, in the background.
    m_Host.RefreshClassificators(false);
}

void SettingsWindow::SetClassificatorList(const QVector<ClassificatorListItem>& list, int row)
{
    // If the page is not a ClassificatorTab, the cast gives null and the call does nothing. The
    // other hand-offs below follow the same rule.
    if (auto* tab = qobject_cast<ClassificatorTab*>(m_TabClassificator))
        tab->SetClassificatorList(list, row);
}

void SettingsWindow::SetCurrentClassificator(const ClassificatorListItem& item)
{
    if (auto* tab = qobject_cast<ClassificatorTab*>(m_TabClassificator))
        tab->SetCurrentClassificator(item);
}

void SettingsWindow::EnableEegActions()
{
    m_Ui->pushButtonCalibration->setEnabled(true);
    m_Ui->pushButtonImpedance->setEnabled(true);
}

void SettingsWindow::DisableEegActions()
{
    m_Ui->pushButtonCalibration->setEnabled(false);
    m_Ui->pushButtonImpedance->setEnabled(false);
}

bool SettingsWindow::IsDesignerTabCurrent() const
{
    return m_Ui->tabWidget->currentWidget() == m_TabCustomScreenDesigner;
}

// This slot is wired by name in setupUi. The first addTab already emits currentChanged(0) before
// m_TabCustomScreenDesigner is assigned, so the null check is needed. After that, the preview
// reloads on every switch to the designer page.
void SettingsWindow::on_tabWidget_currentChanged(int index)
{
    if (m_TabCustomScreenDesigner && index == m_Ui->tabWidget->indexOf(m_TabCustomScreenDesigner))
        m_TabCustomScreenDesigner->ReloadPreview();
}

// ---- saving ----------------------------------------------------------------------------------

bool SettingsWindow::Save()
{
    // The memory grid needs an even cell count, so the longer side loses one. For example, 3 rows
    // by 5 columns gives 15 cells; columns exceed rows, so columns drop to 4, giving 12. For 5 by
    // 5 (25 cells), rows drop to 4, giving 20. The change goes into the working copy and the tabs
    // before the write, so it stays even if the write fails.
    WorkScheme scheme = m_WorkingConfig.CurrentScheme();
    if ((scheme.m_MemoryRowsCount * scheme.m_MemoryColsCount) % 2 != 0) {
        QString text;
        if (scheme.m_MemoryColsCount > scheme.m_MemoryRowsCount) {
            --scheme.m_MemoryColsCount;
            text = tr("В игре Мемори получается нечетное число ячеек. Количество колонок будет уменьшено на 1");
        } else {
            --scheme.m_MemoryRowsCount;
            text = tr("В игре Мемори получается нечетное число ячеек. Количество строк будет уменьшено на 1");
        }
        SettingsDialogs::instance().information(nullptr, tr("Внимание"), text);
        m_WorkingConfig.SetCurrentScheme(scheme);
        EmitConfigChanged();
    }
    CLogger::Info(m_Host.GetLogger(), "Сохранение конфигурации\n");
    // A save that did not reach the disk is not a save: the edits stay pending and the main
    // window keeps the configuration it had.
    if (!m_WorkingConfig.Save(QString::fromLatin1(ConfigFile))) {
        CLogger::Warning(m_Host.GetLogger(), "Не удалось сохранить конфигурацию\n");
        SettingsDialogs::instance().critical(nullptr, tr("Внимание"), tr("Не удалось сохранить конфигурацию!"));
        return false;
    }
    // The saved copy and the host change only after a successful write.
    m_SavedConfig = m_WorkingConfig;
    m_Host.SetConfig(m_SavedConfig);
    m_TabCustomScreenDesigner->ReloadPreview();
    SettingsDialogs::instance().information(nullptr, tr("Внимание"), tr("Данные сохранены"));
    return true;
}

void SettingsWindow::on_pushButtonSave_clicked()
{
    Save();
}

bool SettingsWindow::AskSaveChanges()
{
    // With no unsaved edits, the window can be left without asking.
    if (!(m_WorkingConfig != m_SavedConfig))
        return true;
    const auto answer = SettingsDialogs::instance().question(
        this, tr("Внимание"), tr("В конфигурацию были внесены изменения, сохранить конфигурацию?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return Save();
    // Answering No discards the edits: the working copy reverts to the saved one, the tabs refill,
    // and leaving goes on.
    m_WorkingConfig = m_SavedConfig;
    EmitConfigChanged();
    return true;
}

bool SettingsWindow::ConfirmSaveBeforeAction()
{
    if (!(m_WorkingConfig != m_SavedConfig))
        return true;
    const auto answer = SettingsDialogs::instance().question(
        this, tr("Внимание"),
        tr("В конфигурацию были внесены изменения, для корректной работы необходимо сохранить изменения до "
           "выполнения текущего действия.\nСохранить конфигурацию или отменить действие?"),
        QMessageBox::Yes | QMessageBox::Cancel);
    // Cancel and a failed save both give false. Unlike AskSaveChanges, Cancel keeps the edits in
    // the working copy.
    return answer == QMessageBox::Yes && Save();
}

// ---- leaving ---------------------------------------------------------------------------------

void SettingsWindow::LeaveFor(SettingsHost::Screen screen)
{
    // The host switches screens only when the edits were saved or discarded.
    if (AskSaveChanges())
        m_Host.ShowScreen(screen);
}

void SettingsWindow::on_pushButtonCalibration_clicked()
{
    CLogger::Info(m_Host.GetLogger(), "Запуск калибровки...\n");
    LeaveFor(SettingsHost::Screen::Calibration);
}

void SettingsWindow::on_pushButtonImpedance_clicked()
{
    CLogger::Info(m_Host.GetLogger(), "Вызов окна с графиками...\n");
    LeaveFor(SettingsHost::Screen::Graph);
}

void SettingsWindow::on_pushButtonInfo_clicked()
{
    CLogger::Info(m_Host.GetLogger(), "Запуск окошка с информацией о ЭЭГ...\n");
    LeaveFor(SettingsHost::Screen::Start);
}

void SettingsWindow::on_pushButtonShowExample_clicked()
{
    CLogger::Info(m_Host.GetLogger(), "Вызов окна с примером калбировки...\n");
    LeaveFor(SettingsHost::Screen::Preview);
}

void SettingsWindow::on_pushButtonChat_clicked()
{
    if (AskSaveChanges())
        m_Host.StartChat();
}

void SettingsWindow::on_pushButtonExit_clicked()
{
    CLogger::Info(m_Host.GetLogger(), "Выход по нажатию на кнопку 'Выход' в окне админа...\n");
    if (AskSaveChanges())
        m_Host.Quit();
}

void SettingsWindow::EmitUpdateColorScheme()
{
    // Sends a copy of the current scheme together with its index in the working configuration.
    emit updateColorScheme(m_WorkingConfig.CurrentScheme(), m_WorkingConfig.m_CurrentScheme);
}

void SettingsWindow::EmitConfigChanged()
{
    // The working copy is passed by reference, so receivers see the live object rather than a
    // snapshot.
    emit configChanged(m_WorkingConfig);
}

// ---- hand-offs to single tabs ----------------------------------------------------------------

void SettingsWindow::SetEegConnectEnabled(bool enabled)
{
    if (auto* tab = qobject_cast<EegTab*>(m_TabEeg))
        tab->setConnectEnabled(enabled);
}

void SettingsWindow::ResetEegElectrodes()
{
    if (auto* tab = qobject_cast<EegTab*>(m_TabEeg))
        tab->resetElectrodes();
}

void SettingsWindow::ShowOpenVpnPath(const QString& path)
{
    if (auto* tab = qobject_cast<MainTab*>(m_TabMain))
        tab->setOpenVPNPath(path);
}
