// The console's update check, 1 s after start.
#include "admin/console/ConsoleScreen.h"
#include "admin/console/MainWindow.h"
#include "admin/console/SennovaraLauncher.h"
#include "admin/console/UpdateDialog.h"
#include "common/platform/CriticalMessage.h"

#include <QMessageBox>
#include <QtConcurrent>

void MainWindow::onTimerCheckUpdate()
{
    CLogger::Info(&m_Logger, "Проверка обновлений...\n");
    if (m_Config.m_WebEmulator != 0) {
        if (m_Screen)
            m_Screen->onStartupCheckDone();
        CLogger::Warning(&m_Logger, "Проверка обновлений прервана по причине использования эмуляции веб-сервиса\n");
        return;
    }
    if (m_StartupCheckDone)
        return;
    if (m_NoUpdates || m_Setup.updater.baseUrl.isEmpty()) {
        FinishStartupCheck();
        return;
    }
    if (!SennovaraLauncher::IsAcceptableServer(m_Setup.updater.baseUrl)) {
        // Code fetched over an unprotected link to another machine could have been replaced on the way.
        CriticalMessage::Show(tr("Внимание"), tr("Адрес сервера обновлений не защищен, обновление пропущено."));
        FinishStartupCheck();
        return;
    }
    // A server that hangs holds the request for its whole time-out: asked on the check pool, and
    // the answer comes back here by a queued call.
    auto launcher = std::make_shared<SennovaraLauncher>(m_Setup.updater, m_Launcher.get());
    m_UpdateLauncher = launcher;
    QtConcurrent::run(&m_CheckPool, [this, launcher] {
        const bool newer = launcher->Init() && launcher->CheckForUpdates();
        QMetaObject::invokeMethod(this, [this, newer] { onUpdateChecked(newer); }, Qt::QueuedConnection);
    });
}

void MainWindow::onUpdateChecked(bool newer)
{
    if (!newer) {
        m_UpdateLauncher.reset();
        FinishStartupCheck();
        return;
    }
    CLogger::Info(&m_Logger, "Доступны новые обновления!\n");
    QMessageBox box(QMessageBox::Information, tr("Внимание"),
                    tr("Обнаружена новая версия!\nОбновление начнется после нажатия на кнопку ОК.\nЗагрузка файлов "
                       "может занять некоторое время."),
                    QMessageBox::Ok, this);
    box.exec();
    CLogger::Info(&m_Logger, "Установка обновлений...\n");
    int outcome = UpdateDialog::Failed;
    {
        // The dialog's worker uses the launcher until the dialog is gone.
        UpdateDialog dialog(m_UpdateLauncher.get(), this);
        dialog.setModal(true);
        dialog.setWindowFlags(Qt::Tool);
        outcome = dialog.exec();
    }
    if (outcome == UpdateDialog::Installed) {
        // The installer replaces the console: it must be gone.
        close();
        Exit(0);
        return;
    }
    if (outcome == UpdateDialog::Cancelled) {
        Exit(0);
        return;
    }
    m_UpdateLauncher.reset();
    CLogger::Warning(&m_Logger, "Обновление не установлено\n");
    CriticalMessage::Show(tr("Внимание"), tr("Не удалось загрузить или запустить обновление."));
    FinishStartupCheck();
}

void MainWindow::FinishStartupCheck()
{
    m_StartupCheckDone = true;
    if (m_Screen)
        m_Screen->onStartupCheckDone();
}
