/*
 * Edits one custom-screen button in a non-modal, stay-on-top dialog whose widgets are built in
 * code and wired to their on_<name>_<signal> slots by object name. SetButton copies a button into
 * the widgets, RefreshLists rebuilds the screen and contact choices, and Save copies the widgets
 * back into m_Button and emits UpdateButton. Pictures the operator picks are imported into the
 * screens' Images folder and stored by the name the import returns. Contacts come from the host's
 * shared list, which the refresh button replaces by logging in and fetching contacts and chats on
 * the host's pool, off the GUI thread. A 100 ms timer hides the dialog while the designer tab is
 * not shown.
 */
#include "admin/settings/designer/EditCustomButtonDialog.h"

#include "admin/settings/SettingsHost.h"
#include "admin/settings/designer/CustomScreenFiles.h"
#include "admin/settings/designer/DesignerPrompts.h"
#include "common/config/CustomScreenXml.h"
#include "common/config/ProgramConfig.h"
#include "common/config/ServerLoginSettings.h"
#include "common/services/CLogger.h"
#include "common/services/ContactInfo.h"
#include "common/services/ContactOrder.h"
#include "common/services/WebService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Reads back the ContactInfo each combo item carries as its Qt::UserRole data; an index with no
// item yields a default-constructed ContactInfo.
ContactInfo contactAt(const QComboBox* combo, int index)
{
    return combo->itemData(index, Qt::UserRole).value<ContactInfo>();
}

// First name and contact name joined by one space, with no space when either is empty: {"Ann", ""}
// gives "Ann" and {"", "Lee"} gives "Lee".
QString contactText(const ContactInfo& c)
{
    QString text = c.m_FirstName;
    if (!c.m_ContactName.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += c.m_ContactName;
    }
    return text;
}

} // namespace

EditCustomButtonDialog::EditCustomButtonDialog(QWidget* parent, QString screensFolder)
    : QDialog(parent)
    , m_ScreensFolder(std::move(screensFolder))
{
    // setupUi must run first: retranslateUi and everything after it write to the widgets it
    // creates.
    setupUi();
    retranslateUi();
    // Taken after the texts are set, so the height fits the labels, several of which span two
    // lines; only the width stays resizable.
    setFixedHeight(sizeHint().height());
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    connect(&m_HideTimer, &QTimer::timeout, this, &EditCustomButtonDialog::onHideTimer);
    m_HideTimer.start(100);
    // The watcher's finished signal arrives on the GUI thread, where onContactsFetched can read
    // the result and touch the widgets.
    connect(&m_Refresh, &QFutureWatcher<ContactRefresh>::finished, this, &EditCustomButtonDialog::onContactsFetched);
}

EditCustomButtonDialog::~EditCustomButtonDialog() = default;

void EditCustomButtonDialog::setupUi()
{
    setObjectName(QStringLiteral("EditCustomButtonDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Sets the object name that connectSlotsByName matches against the on_<objectName>_<signal>
    // slots, so renaming a widget here detaches its slot.
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // Grid rows: label in column 0, field in column 1, tool button in column 2; a field without a
    // button spans columns 1 and 2.
    m_CaptionLabel = new QLabel;
    le_Caption = new QLineEdit;
    named(le_Caption, "le_Caption");
    grid->addWidget(m_CaptionLabel, 0, 0);
    grid->addWidget(le_Caption, 0, 1, 1, 2);

    m_MessageLabel = new QLabel;
    le_Message = new QLineEdit;
    named(le_Message, "le_Message");
    grid->addWidget(m_MessageLabel, 1, 0);
    grid->addWidget(le_Message, 1, 1, 1, 2);

    m_ContactLabel = new QLabel;
    cb_SendToContact = new QComboBox;
    named(cb_SendToContact, "cb_SendToContact");
    tb_RefreshSendToContactList = new QToolButton;
    named(tb_RefreshSendToContactList, "tb_RefreshSendToContactList");
    tb_RefreshSendToContactList->setIcon(QIcon(QStringLiteral(":/PICTURES/refresh.png")));
    grid->addWidget(m_ContactLabel, 2, 0);
    grid->addWidget(cb_SendToContact, 2, 1);
    grid->addWidget(tb_RefreshSendToContactList, 2, 2);

    m_ImageLabel = new QLabel;
    le_ImagePath = new QLineEdit;
    named(le_ImagePath, "le_ImagePath");
    le_ImagePath->setClearButtonEnabled(true);
    tb_SetImagePath = new QToolButton;
    named(tb_SetImagePath, "tb_SetImagePath");
    grid->addWidget(m_ImageLabel, 3, 0);
    grid->addWidget(le_ImagePath, 3, 1);
    grid->addWidget(tb_SetImagePath, 3, 2);

    m_FlashedImageLabel = new QLabel;
    le_FlashedImagePath = new QLineEdit;
    named(le_FlashedImagePath, "le_FlashedImagePath");
    le_FlashedImagePath->setClearButtonEnabled(true);
    tb_SetFlashedImagePath = new QToolButton;
    named(tb_SetFlashedImagePath, "tb_SetFlashedImagePath");
    grid->addWidget(m_FlashedImageLabel, 4, 0);
    grid->addWidget(le_FlashedImagePath, 4, 1);
    grid->addWidget(tb_SetFlashedImagePath, 4, 2);

    m_ToScreenLabel = new QLabel;
    cb_ToScreen = new QComboBox;
    named(cb_ToScreen, "cb_ToScreen");
    grid->addWidget(m_ToScreenLabel, 5, 0);
    grid->addWidget(cb_ToScreen, 5, 1, 1, 2);

    cb_Visible = new QCheckBox;
    named(cb_Visible, "cb_Visible");
    layout->addWidget(cb_Visible);
    pb_Save = new QPushButton;
    named(pb_Save, "pb_Save");
    layout->addWidget(pb_Save);

    // Must come after every named widget exists, since it connects only the children present at
    // this call.
    QMetaObject::connectSlotsByName(this);
}

void EditCustomButtonDialog::retranslateUi()
{
    setWindowTitle(tr("Редактирование кнопки"));
    m_CaptionLabel->setText(tr("Заголовок:"));
    le_Caption->setToolTip(tr("Текст для отображения в кнопке"));
    m_MessageLabel->setText(tr("Сообщение:"));
    le_Message->setToolTip(
        tr("<html><head/><body><p>Это сообщение будет показано на экране, если в поле \"Переход на экран\" "
           "выбрано \"no screen\"</p></body></html>"));
    m_ContactLabel->setText(tr("Отправить\nконтакту:"));
    cb_SendToContact->setToolTip(tr("Отправлять сообщение контакту"));
    tb_RefreshSendToContactList->setToolTip(tr("Обновить список"));
    m_ImageLabel->setText(tr("Картинка:"));
    tb_SetImagePath->setText(QStringLiteral("..."));
    m_FlashedImageLabel->setText(tr("Картинка при\nподсветке:"));
    tb_SetFlashedImagePath->setText(QStringLiteral("..."));
    m_ToScreenLabel->setText(tr("Переход\nна экран:"));
    cb_ToScreen->setToolTip(tr("При выборе кнопки переходить на другой экран или выводить сообщение"));
    cb_Visible->setText(tr("Скрыта"));
    cb_Visible->setToolTip(tr("Скрывать кнопку при работе в Сенноваре"));
    pb_Save->setText(tr("Сохранить"));
}

QString EditCustomButtonDialog::imagesFolder() const
{
    // E.g. a screens folder C:/Screens gives C:/Screens/Images; the screens folder is fixed at
    // construction.
    return m_ScreensFolder + QLatin1Char('/') + QStringLiteral("Images");
}

void EditCustomButtonDialog::SetButton(CCustomButton button)
{
    // Re-selecting the button already open keeps the operator's unsaved edits instead of
    // overwriting them with the stored values.
    if (m_Button.id == button.id && isVisible())
        return;
    m_Button = button;
    le_Caption->setText(button.name);
    le_Message->setText(button.message);
    le_ImagePath->setText(button.image);
    le_FlashedImagePath->setText(button.image_flashed);
    // setText emits no textChanged when the text stays the same; the tooltip follows the file.
    updatePictureTooltip(le_ImagePath, button.image);
    updatePictureTooltip(le_FlashedImagePath, button.image_flashed);
    // Checked means hidden, so the box holds the inverse of visible.
    cb_Visible->setChecked(!button.visible);
    // An empty target is shown as the "no screen" entry.
    const QString target = button.load_screen.isEmpty() ? QStringLiteral("no screen") : button.load_screen;
    int index = cb_ToScreen->findText(target, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // A target the list lacks (a screen not yet made, or named another way) stays the
        // button's target rather than taking the previous button's.
        cb_ToScreen->addItem(target);
        index = cb_ToScreen->count() - 1;
    }
    cb_ToScreen->setCurrentIndex(index);
    // FindContactIndex gives -1 for no contact or for one missing from the list, which leaves the
    // combo with no current row.
    cb_SendToContact->setCurrentIndex(FindContactIndex(button.contactId, button.contactType));
}

void EditCustomButtonDialog::RefreshLists()
{
    RefreshContactCombo();
    // The list is rebuilt from disk and the choice kept by exact, case-sensitive text; a target no
    // longer present falls back to row 0, "no screen". E.g. a target that SetButton added only
    // because the files lack it is dropped here.
    const QString remembered = cb_ToScreen->currentText();
    cb_ToScreen->clear();
    cb_ToScreen->addItem(QStringLiteral("no screen"));
    cb_ToScreen->addItem(QStringLiteral("main"));
    // An empty prefix makes the names paths relative to the screens folder, with "/" separators.
    cb_ToScreen->addItems(ListScreenFiles(m_ScreensFolder, QString()));
    const int index = cb_ToScreen->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cb_ToScreen->setCurrentIndex(index < 0 ? 0 : index);
}

QStringList EditCustomButtonDialog::ListScreenFiles(const QString& folder, const QString& prefix) const
{
    return ListScreenFilesBelow(folder, prefix);
}

void EditCustomButtonDialog::RefreshContactCombo()
{
    qint64 keepId = 0;
    int keepKind = -1;
    // The choice to keep across the rebuild: the row now selected or, when none is, the button's
    // stored contact; with neither, no row is selected afterwards.
    if (cb_SendToContact->currentIndex() >= 0) {
        const ContactInfo current = contactAt(cb_SendToContact, cb_SendToContact->currentIndex());
        keepId = current.m_Id;
        keepKind = current.m_Kind;
    } else if (m_Button.contactId != 0) {
        keepId = m_Button.contactId;
        keepKind = m_Button.contactType;
    }
    cb_SendToContact->clear();
    // After each rebuild row 0 is "none", holding a default ContactInfo.
    cb_SendToContact->addItem(QStringLiteral("none"), QVariant::fromValue(ContactInfo()));
    SettingsHost* host = SettingsHost::instance();
    // Without a host or its list only "none" is offered; the list is the host's shared one that a
    // successful refresh replaces.
    if (const QList<ContactInfo>* contacts = host ? host->ContactInfoList() : nullptr) {
        for (const ContactInfo& contact : *contacts)
            cb_SendToContact->addItem(contactText(contact), QVariant::fromValue(contact));
    }
    cb_SendToContact->setCurrentIndex(FindContactIndex(keepId, keepKind));
}

int EditCustomButtonDialog::FindContactIndex(qint64 id, int kind) const
{
    // Id 0 means no contact and matches nothing.
    if (id == 0)
        return -1;
    for (int i = 0; i < cb_SendToContact->count(); ++i) {
        const ContactInfo c = contactAt(cb_SendToContact, i);
        // Both id and kind must match, so a contact and a chat with the same id stay distinct; the
        // first match wins.
        if (c.m_Id == id && c.m_Kind == kind)
            return i;
    }
    return -1;
}

void EditCustomButtonDialog::on_pb_Save_clicked()
{
    // Copies the widgets into m_Button; the dialog stays open and the saved values become the
    // baseline closeEvent compares against.
    m_Button.name = le_Caption->text();
    m_Button.message = le_Message->text();
    m_Button.image = le_ImagePath->text();
    m_Button.image_flashed = le_FlashedImagePath->text();
    m_Button.visible = !cb_Visible->isChecked();
    // The combo text is stored as is, so the "no screen" entry is saved as that text, which
    // SetButton finds again as the same row.
    m_Button.load_screen = cb_ToScreen->currentText();
    // With no current row, e.g. a contact missing from the list, the button's earlier contact is
    // kept.
    if (cb_SendToContact->currentIndex() >= 0) {
        const ContactInfo c = contactAt(cb_SendToContact, cb_SendToContact->currentIndex());
        m_Button.contactId = c.m_Id;
        m_Button.contactType = c.m_Kind;
    }
    emit UpdateButton(m_Button);
}

void EditCustomButtonDialog::closeEvent(QCloseEvent* event)
{
    // Accepted first, so the window closes whatever the answer; the question only decides whether
    // the edits are saved.
    event->accept();
    // Only the caption, message, both pictures, the hidden box and the target count as changes.
    const bool changed = le_Caption->text() != m_Button.name || le_Message->text() != m_Button.message
                         || le_ImagePath->text() != m_Button.image
                         || le_FlashedImagePath->text() != m_Button.image_flashed
                         || cb_Visible->isChecked() != !m_Button.visible
                         || cb_ToScreen->currentText() != m_Button.load_screen;
    if (changed && isVisible()
        && DesignerPrompts::askYesNo(this, tr("Кнопка была изменена"),
                                     tr("В кнопку были внесены изменения, сохранить их?")))
        on_pb_Save_clicked();
}

void EditCustomButtonDialog::onHideTimer()
{
    SettingsHost* host = SettingsHost::instance();
    // Polled by m_HideTimer; hide() sends no close event, so hiding asks nothing and leaves
    // unsaved edits in the widgets.
    if (isVisible() && !(host && host->IsDesignerTabShown()))
        hide();
}

void EditCustomButtonDialog::updatePictureTooltip(QLineEdit* edit, const QString& text)
{
    // A name that climbs out of Images shows nothing; the name itself stays as it was read.
    const QString path = resolveCustomScreenName(imagesFolder(), text);
    // A 100 x 100 preview of an existing file; the path is HTML-escaped so quotes or ampersands in
    // it keep the img tag intact, and a missing file clears the tooltip.
    if (!path.isEmpty() && QFileInfo::exists(path))
        edit->setToolTip(QStringLiteral("<img src=\"") + path.toHtmlEscaped()
                         + QStringLiteral("\" width=\"100\" height=\"100\">"));
    else
        edit->setToolTip(QString());
}

void EditCustomButtonDialog::on_le_ImagePath_textChanged(const QString& text)
{
    // Keeps the preview in step with typing, pasting or the clear button.
    updatePictureTooltip(le_ImagePath, text);
}

void EditCustomButtonDialog::on_le_FlashedImagePath_textChanged(const QString& text)
{
    updatePictureTooltip(le_FlashedImagePath, text);
}

void EditCustomButtonDialog::choosePicture(QLineEdit* edit)
{
    // The dialog opens at the current picture inside Images; the answer gets native separators
    // before it is imported.
    const QString answer = QDir::toNativeSeparators(
        DesignerPrompts::openFile(this, tr("Выберите картинку"), imagesFolder() + QLatin1Char('/') + edit->text(),
                                  QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp)")));
    // Cancel leaves the field untouched.
    if (answer.isEmpty())
        return;
    // The field takes the imported name, which is empty for a refused suffix or a failed copy, so
    // those clear it.
    edit->setText(ImportImage(answer));
}

void EditCustomButtonDialog::on_tb_SetImagePath_clicked()
{
    choosePicture(le_ImagePath);
}

void EditCustomButtonDialog::on_tb_SetFlashedImagePath_clicked()
{
    choosePicture(le_FlashedImagePath);
}

QString EditCustomButtonDialog::ImportImage(const QString& source)
{
    QString failure;
    // ImportScreenPicture fills failure only for a failed copy; a refused suffix returns empty
    // with no failure and is passed back without any message.
    const QString name = ImportScreenPicture(imagesFolder(), source, &failure);
    if (name.isEmpty() && !failure.isEmpty()) {
        SettingsHost* host = SettingsHost::instance();
        // Logged only when the host has a logger; the warning box is shown either way.
        if (CLogger* log = host ? host->GetLogger() : nullptr)
            CLogger::Warning(log, "Не удалось скопировать картинку %s в %s: %s\n", source.toUtf8().constData(),
                             imagesFolder().toUtf8().constData(), failure.toUtf8().constData());
        DesignerPrompts::warning(this, tr("Внимание"),
                                 tr("Не удалось скопировать картинку в папку:\n%1").arg(imagesFolder()));
    }
    return name;
}

namespace {

using ContactRefresh = EditCustomButtonDialog::ContactRefresh;

// The server's part of a contact refresh, run off the GUI thread with copies only: a
// short-lived client logs in and fetches the contacts and the chats. Its queued events go out
// before it does (Shutdown sends them within its budget).
ContactRefresh fetchContacts(const ProgramConfig& config, const QString& classifierUrl, CLogger* logger)
{
    ContactRefresh found;
    WebService client(QStringLiteral("admin"), logger);
    // Each return path calls finish after the client's last request, so the client shuts down
    // before it is deinitialised and destroyed.
    const auto finish = [&client]() {
        client.Shutdown();
        client.Deinit(true);
    };
    ServerLogin::Settings settings = ServerLoginSettings(config, classifierUrl);
    settings.refusalNamesPassword = true;
    switch (ServerLogin::logIn(client, settings, true).result) {
    case ServerLogin::NoServer:
        qDebug() << "Не могу подключиться к веб-серверу";
        finish();
        found.outcome = ContactRefresh::NoServer;
        return found;
    case ServerLogin::Refused:
        qDebug() << "Неверный логин/пароль для связи с сервером";
        finish();
        found.outcome = ContactRefresh::LoginRefused;
        return found;
    case ServerLogin::LoggedIn:
        break;
    }
    QList<ContactInfo> chats;
    // GetChats runs only if GetContacts succeeded; a failure of either empties the contacts so no
    // partial list reaches the host.
    const bool fetched = client.GetContacts(&found.contacts) && client.GetChats(&chats, 0);
    finish();
    if (!fetched) {
        found.contacts.clear();
        found.outcome = ContactRefresh::FetchFailed;
        return found;
    }
    // Chats follow the contacts and the merged list is sorted once by ContactOrder.
    found.contacts.append(chats);
    ContactOrder::sortContacts(found.contacts);
    found.outcome = ContactRefresh::Fetched;
    return found;
}

} // namespace

void EditCustomButtonDialog::on_tb_RefreshSendToContactList_clicked()
{
    // One refresh at a time: a second click while the server is asked changes nothing.
    if (m_Refresh.isRunning())
        return;
    // Both the combo and the host's shared list are emptied before any fetch; onContactsFetched
    // refills them only as the outcome allows.
    cb_SendToContact->clear();
    SettingsHost* host = SettingsHost::instance();
    QList<ContactInfo>* contacts = host ? host->ContactInfoList() : nullptr;
    // Without a host or its list the refresh ends here, with no contactsRefreshed signal.
    if (!host || !contacts)
        return;
    contacts->clear();
    // A copy, so the worker thread reads none of the host's live config.
    const ProgramConfig config = *host->GetConfig();
    // A nonzero web emulator setting refuses the refresh and reports failure at once.
    if (config.m_WebEmulator != 0) {
        qDebug() << "Включена эмуляция веб-сервера, обновление списка невозможно";
        DesignerPrompts::critical(this, tr("Внимание"),
                                  tr("Включена эмуляция веб-сервера, обновление списка невозможно!"));
        emit contactsRefreshed(false);
        return;
    }
    // The log-in and the fetch wait for the server: never on the GUI thread. The host's pool
    // outlives its logger's users.
    const QString classifierUrl = host->DefaultClassifierUrl();
    CLogger* logger = host->GetLogger();
    // Disabled until onContactsFetched re-enables it; with the isRunning check this keeps one
    // fetch at a time.
    tb_RefreshSendToContactList->setEnabled(false);
    // The lambda captures the config and URL by value and the logger pointer, so fetchContacts
    // works on these copies and nothing of the dialog.
    m_Refresh.setFuture(QtConcurrent::run(host->ServerCheckPool(), [config, classifierUrl, logger] {
        return fetchContacts(config, classifierUrl, logger);
    }));
}

void EditCustomButtonDialog::onContactsFetched()
{
    tb_RefreshSendToContactList->setEnabled(true);
    // The result is ready here because finished has fired.
    const ContactRefresh found = m_Refresh.result();
    SettingsHost* host = SettingsHost::instance();
    QList<ContactInfo>* contacts = host ? host->ContactInfoList() : nullptr;
    switch (found.outcome) {
    case ContactRefresh::NoServer:
        DesignerPrompts::critical(this, tr("Внимание"), tr("Не могу подключиться к веб-серверу!"));
        // Rebuilds from the host's list, which the click emptied, so only "none" is offered.
        RefreshContactCombo();
        break;
    case ContactRefresh::LoginRefused:
        DesignerPrompts::critical(this, tr("Внимание"), tr("Неверный логин/пароль для связи с сервером!"));
        RefreshContactCombo();
        break;
    case ContactRefresh::FetchFailed:
        // No rebuild: the combo stays as the click left it.
        DesignerPrompts::critical(this, tr("Внимание"), tr("Не могу получить список контактов!"));
        break;
    case ContactRefresh::Fetched:
        // The fetched list replaces the host's one; since the click left no row selected,
        // RefreshContactCombo restores the stored button's contact by id and kind.
        if (contacts)
            *contacts = found.contacts;
        RefreshContactCombo();
        break;
    }
    // Emitted after the outcome's message call, true only for Fetched.
    emit contactsRefreshed(found.outcome == ContactRefresh::Fetched);
}
