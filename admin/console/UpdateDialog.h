#pragma once

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <atomic>

class QLabel;
class QMovie;
class QPushButton;
class SennovaraLauncher;

// Downloads and starts the installer on a worker thread while it shows the progress every
// 500 ms. Its result: Installed when the installer was started, Failed when the download, the
// digest or the start failed, Cancelled when the operator stopped it.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    enum Outcome { Failed = 0, Installed = 1, Cancelled = 2 };

    UpdateDialog(SennovaraLauncher* launcher, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    void RunDownload();
    QLabel* labelInfo() const { return m_LabelInfo; }
    QPushButton* pushButton() const { return m_PushButton; }

public slots:
    void onTimer();
    void on_pushButton_clicked();
    void onTaskFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is the operator's Cancel too.
    void reject() override;

private:
    // Ends the dialog as Cancelled once the download has stopped, without waiting here for it.
    void cancel();

    QLabel* m_LabelWait = nullptr;
    QLabel* m_LabelInfo = nullptr;
    QPushButton* m_PushButton = nullptr;
    QMovie* m_Movie = nullptr;
    SennovaraLauncher* m_Launcher = nullptr;
    QFuture<void> m_Task;
    QFutureWatcher<void> m_TaskWatch;
    bool m_Cancelling = false;
    QTimer m_Timer;
    std::atomic<bool> m_Accepted{false};
    bool m_Started = false;
};
