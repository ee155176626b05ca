#pragma once

#include "admin/settings/designer/EditCustomButtonDialog.h"
#include "admin/settings/SettingsPages.h"
#include "common/config/CustomScreenXml.h"
#include "engine/stimulus/StimulusOrderGenerators.h"
#include "engine/timing/FlashTimeline.h"
#include "engine/timing/PreciseTickTimer.h"

#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class QQuickWidget;

// The settings window's last page: lays out one custom screen of the chat client (frame and
// buttons) in a live preview made of the client's own QML, styled and timed from the applied
// configuration, and writes every change to CustomScreens/<name> at once. Owned by the
// settings window.
class CustomScreenDesignerTab : public SettingsDesignerPage
{
    Q_OBJECT

public:
    explicit CustomScreenDesignerTab(QWidget* parent = nullptr);
    ~CustomScreenDesignerTab() override;

    // The full path of the screen file being edited, process-wide; where the load dialog starts.
    static QString CurrentScreenPath();

    // Both false after a failure, which is logged and shown.
    bool SaveScreen(const QString& path);
    bool LoadScreen(const QString& path);
    void CreateDefaultButtons(int from, int to);
    void ReloadPreview() override;
    void retranslate() override;

    const CustomScreenInfo& frame() const { return m_Document.frame; }
    const QList<CCustomButton>& buttons() const { return m_Document.buttons; }
    int cellCount() const { return m_CellCount; }
    QString screensFolder() const { return m_ScreensFolder; }
    EditCustomButtonDialog* buttonEditor() const { return m_Editor; }
    QQuickWidget* preview() const { return qw_QML; }
    // One tick of the preview's flashing, due at `dueMs` on its timer's clock.
    void tickAt(qint64 dueMs);

public slots:
    void OnUpdateButtonFromEditor(CCustomButton button);
    void OnButtonClicked(int id);
    void OnScreenSelected(CustomScreenInfo info, bool isCreation, bool* ok);

private slots:
    void on_pb_Create_clicked();
    void on_pb_Save_clicked();
    void on_pb_SaveAs_clicked();
    void on_pb_Load_clicked();
    void onMainTimer();
    void on_pb_Edit_clicked();

private:
    void setupUi();
    void InitPreview();
    void UpdatePreviewButton(const CCustomButton& button);
    void FlashCells(const QList<int>& ids);
    void ShowCell(int id);
    void UnflashAll();
    void runFrameDialog(const CustomScreenInfo& info, bool isCreation);
    void closeEditorIfVisible();
    void deleteEditor();
    void setScreenLabel(const QString& relative);
    QString relativeName(const QString& path) const;
    // The cells of the frame; 0 for a matrix no preview is built for.
    int frameCellCount() const;
    int indexOfId(int id) const;
    void log(const QString& text, bool warning = false) const;

    QPushButton* pb_Create = nullptr;
    QPushButton* pb_Edit = nullptr;
    QPushButton* pb_Load = nullptr;
    QPushButton* pb_Save = nullptr;
    QPushButton* pb_SaveAs = nullptr;
    QLabel* l_CurrentScreenName = nullptr;
    QQuickWidget* qw_QML = nullptr;

    QString m_ScreensFolder;
    int m_CellCount = 0;
    // The frame and buttons, with the file's other "data" attributes kept for the next save.
    CustomScreenDocument m_Document;
    QTimer m_PreviewStartTimer;
    PreciseTickTimer m_FlashTimer{10};
    // When the tick now running was due, on the timer's clock.
    qint64 m_TickDueMs = 0;
    FlashTimeline m_Flashes;
    bool m_ReadyToFlash = true;
    QList<int> m_SingleQueue;
    int m_LastCell = 0;
    QList<RowColumnPair> m_RowColumnQueue;
    int m_LastRow = 0;
    int m_LastColumn = 0;
    QPointer<EditCustomButtonDialog> m_Editor;
};
