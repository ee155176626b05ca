/*
 * Runs the launcher's download-and-install on a worker thread the first time the dialog is shown,
 * and ends the dialog with one of its Outcome values. A 500 ms timer on the GUI thread shows the
 * launcher's progress while the worker runs. Once the worker has stopped, the timer calls done()
 * with the result the worker left in the atomic m_Accepted. The button, closing the window and
 * Escape all lead to cancel(), which asks the launcher to stop and leaves the final done() to the
 * future watcher's finished signal.
 */
#include "admin/console/UpdateDialog.h"

#include "admin/console/SennovaraLauncher.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtConcurrent>

UpdateDialog::UpdateDialog(SennovaraLauncher* launcher, QWidget* parent)
    : QDialog(parent)
    , m_Launcher(launcher)
{
    setObjectName(QStringLiteral("UpdateDialog"));
    resize(400, 313);
    setWindowTitle(tr("Обновление..."));
    auto* layout = new QVBoxLayout(this);
    m_LabelWait = new QLabel(this);
    m_LabelWait->setObjectName(QStringLiteral("labelWait"));
    m_LabelWait->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_LabelWait);
    m_LabelInfo = new QLabel(tr("Идет скачивание обновления..."), this);
    m_LabelInfo->setObjectName(QStringLiteral("labelInfo"));
    m_LabelInfo->setAlignment(Qt::AlignCenter);
    m_LabelInfo->setMaximumHeight(80);
    QFont font = m_LabelInfo->font();
    font.setPointSize(16);
    m_LabelInfo->setFont(font);
    layout->addWidget(m_LabelInfo);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setMaximumHeight(60);
    auto* grid = new QGridLayout(strip);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_PushButton = new QPushButton(tr("ОТМЕНА"), strip);
    m_PushButton->setObjectName(QStringLiteral("pushButton"));
    m_PushButton->setFixedSize(150, 40);
    grid->addWidget(m_PushButton, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    layout->addWidget(strip);
    // Connects on_pushButton_clicked to the button by its object name "pushButton", so the slot
    // and the name must change together.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_Timer.setInterval(500);
    connect(&m_Timer, &QTimer::timeout, this, &UpdateDialog::onTimer);
    connect(&m_TaskWatch, &QFutureWatcher<void>::finished, this, &UpdateDialog::onTaskFinished);
    m_Movie = new QMovie(QStringLiteral(":/PICTURES/pie.gif"), QByteArray(), this);
}

UpdateDialog::~UpdateDialog()
{
    // The worker uses the launcher: it must be done before either goes.
    if (m_Started) {
        m_Launcher->Cancel();
        m_Task.waitForFinished();
    }
}

void UpdateDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event on every show, and m_Started keeps a later one from starting a second
    // download.
    if (m_Started)
        return;
    if (m_Movie->isValid()) {
        m_LabelWait->setMovie(m_Movie);
        m_Movie->start();
    }
    m_Started = true;
    // The lambda holds this, which is why the destructor waits for the task whenever it was
    // started.
    m_Task = QtConcurrent::run([this] { RunDownload(); });
    m_TaskWatch.setFuture(m_Task);
    m_Timer.start();
}

void UpdateDialog::RunDownload()
{
    // Runs on the worker thread, and onTimer reads m_Accepted on the GUI thread, so the member is
    // atomic.
    m_Accepted = m_Launcher->DownloadAndInstall();
    if (!m_Accepted)
        qDebug() << "m_accepted = false;";
}

void UpdateDialog::onTimer()
{
    if (m_Task.isRunning()) {
        qint64 now = 0;
        qint64 total = 0;
        m_Launcher->GetProgress(&now, &total);
        // Counts are shown in millions of bytes to six significant digits, e.g. now = 12345678
        // gives "12.3457".
        m_LabelInfo->setText(tr("Загружено %1 из %2 МБайт")
                                 .arg(QString::number(double(now) / 1000000, 'g', 6),
                                      QString::number(double(total) / 1000000, 'g', 6)));
        return;
    }
    // The task is no longer running, so the worker has already stored its result in m_Accepted.
    m_Timer.stop();
    done(m_Accepted ? Installed : Failed);
}

void UpdateDialog::cancel()
{
    m_Accepted = false;
    // If nothing was started or the worker has already ended, there is nothing to stop and the
    // dialog ends at once.
    if (!m_Started || !m_Task.isRunning()) {
        done(Cancelled);
        return;
    }
    // The transfer ends at its next progress call; until then the dialog stays painted.
    m_Timer.stop();
    m_Cancelling = true;
    m_PushButton->setEnabled(false);
    m_Launcher->Cancel();
}

void UpdateDialog::onTaskFinished()
{
    // The watcher also fires after a normal finish, but then m_Cancelling is false and the result
    // comes from onTimer instead.
    if (m_Cancelling)
        done(Cancelled);
}

void UpdateDialog::on_pushButton_clicked()
{
    cancel();
}

void UpdateDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window is the operator's Cancel.
    event->ignore();
    cancel();
}

void UpdateDialog::reject()
{
    cancel();
}
