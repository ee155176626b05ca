#pragma once

#include "common/config/CustomScreenRecords.h"
#include "common/services/ContactInfo.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The designer's non-modal editor of one button: caption, message, contact, pictures, go-to
// screen and whether it is hidden. "Сохранить" hands the button to the designer, which
// stores and writes it. Imports pictures into the screens' Images folder and fetches the
// operator's contacts and chats for the contact choice. Owned by the designer tab.
class EditCustomButtonDialog : public QDialog
{
    Q_OBJECT

public:
    EditCustomButtonDialog(QWidget* parent, QString screensFolder);
    ~EditCustomButtonDialog() override;

    void SetButton(CCustomButton button);
    void RefreshLists();
    void RefreshContactCombo();
    int FindContactIndex(qint64 id, int kind) const;
    // The name to store for a picture, after copying it into Images when it is new there;
    // empty when refused or when the copy failed.
    QString ImportImage(const QString& source);
    QStringList ListScreenFiles(const QString& folder, const QString& prefix) const;
    void retranslateUi();

    const CCustomButton& storedButton() const { return m_Button; }

    // What one contact refresh found on the server.
    struct ContactRefresh
    {
        enum Outcome { Fetched, NoServer, LoginRefused, FetchFailed };
        Outcome outcome = NoServer;
        QList<ContactInfo> contacts;
    };

signals:
    void UpdateButton(CCustomButton button);
    // A contact refresh has ended, its message shown; ok when the contacts came.
    void contactsRefreshed(bool ok);

private slots:
    void on_pb_Save_clicked();
    void on_tb_SetImagePath_clicked();
    void on_tb_SetFlashedImagePath_clicked();
    void on_le_ImagePath_textChanged(const QString& text);
    void on_le_FlashedImagePath_textChanged(const QString& text);
    void on_tb_RefreshSendToContactList_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void choosePicture(QLineEdit* edit);
    void updatePictureTooltip(QLineEdit* edit, const QString& text);
    QString imagesFolder() const;
    void onHideTimer();
    void onContactsFetched();

    QLabel* m_CaptionLabel = nullptr;
    QLineEdit* le_Caption = nullptr;
    QLabel* m_MessageLabel = nullptr;
    QLineEdit* le_Message = nullptr;
    QLabel* m_ContactLabel = nullptr;
    QComboBox* cb_SendToContact = nullptr;
    QToolButton* tb_RefreshSendToContactList = nullptr;
    QLabel* m_ImageLabel = nullptr;
    QLineEdit* le_ImagePath = nullptr;
    QToolButton* tb_SetImagePath = nullptr;
    QLabel* m_FlashedImageLabel = nullptr;
    QLineEdit* le_FlashedImagePath = nullptr;
    QToolButton* tb_SetFlashedImagePath = nullptr;
    QLabel* m_ToScreenLabel = nullptr;
    QComboBox* cb_ToScreen = nullptr;
    QCheckBox* cb_Visible = nullptr;
    QPushButton* pb_Save = nullptr;

    CCustomButton m_Button;
    QString m_ScreensFolder;
    QTimer m_HideTimer;
    // The contact refresh under way on the host's server pool.
    QFutureWatcher<ContactRefresh> m_Refresh;
};
