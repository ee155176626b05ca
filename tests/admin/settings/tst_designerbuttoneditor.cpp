/*
 * Drives the custom-screen designer's button editor through its widgets. Each test builds a
 * settings window in a temporary working directory with scripted message and file boxes, opens the
 * designer, and clicks button 0 so the editor appears. Controls are then found by object name,
 * edited, and checked against what UpdateButton emits or what the boxes were asked. The refresh
 * tests start a local HTTP peer that accepts the login, serves contacts and chats, and records
 * posted events. They then wait on contactsRefreshed for the success flag. Every test declares
 * TempWorkDir and ScriptedDialogs before the fixture, so both are destroyed after the editor and
 * outlive everything it does.
 */
#include "DesignerTestKit.h"
#include "support/ClosingPeer.h"
#include "support/ServerFixture.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace DesignerTestKit;

// The button editor of the custom-screen designer: what it loads and hands back, its lists,
// the pictures it imports and the contacts it fetches from the server.
class TestDesignerButtonEditor : public QObject
{
    Q_OBJECT

private slots:
    void saveHandsBackTheEditedButton();
    void contactChoice_data();
    void contactChoice();
    void missingGoToTargetIsKept();
    void closingAsksOnlyAboutRealEdits_data();
    void closingAsksOnlyAboutRealEdits();
    void picturesAreImportedOnceAndShownOnlyInsideImages();
    void failedCopyEmptiesTheFieldAndSaysSo();
    void refreshDropsContactsThatAChatStandsFor();
    void refreshFailures_data();
    void refreshFailures();
    void refreshWaitsOffTheGuiThread_data();
    void refreshWaitsOffTheGuiThread();
};

namespace {

// Opens the designer on the given configuration and shows the editor for button 0. The tab and
// editor pointers start as nullptr and are filled in the constructor body, after settings has been
// built from the configuration.
struct EditorFixture
{
    explicit EditorFixture(const ProgramConfig& config = localConfig())
        : settings(config)
    {
        // The editor is fetched only after OnButtonClicked(0). The tests rely on that click having
        // shown it, and saveHandsBackTheEditedButton checks that it is visible.
        tab = designer(settings);
        settings.tabs()->setCurrentWidget(tab);
        tab->OnButtonClicked(0);
        editor = tab->buttonEditor();
    }
    // Finds a child of the editor by object name, so tests address controls by the names they
    // carry.
    template <typename T>
    T* get(const char* name) const
    {
        return child<T>(editor, name);
    }

    SettingsFixture settings;
    CustomScreenDesignerTab* tab = nullptr;
    EditCustomButtonDialog* editor = nullptr;
};

// Collects the item texts in index order, so a comparison also checks that "none" comes first and
// that the rest keep their order.
QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Builds a ContactInfo with an empty last name by default. The combo then shows first and last
// name joined, e.g. "Anna Ivanova". An empty first name shows the last name alone, e.g. "Family".
ContactInfo contact(qint64 id, int kind, const QString& first, const QString& last = QString())
{
    ContactInfo c;
    c.m_Id = id;
    c.m_Kind = kind;
    c.m_FirstName = first;
    c.m_ContactName = last;
    return c;
}

} // namespace

// Save emits the edited button exactly once, with the caption's spaces kept. The editor stays
// open, and the tab's own button list takes the new caption.
void TestDesignerButtonEditor::saveHandsBackTheEditedButton()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    QVERIFY(f.editor && f.editor->isVisible());
    QCOMPARE(f.editor->windowTitle(), QStringLiteral("Редактирование кнопки"));
    QVERIFY(f.editor->windowFlags() & Qt::WindowStaysOnTopHint);
    QList<CCustomButton> sent;
    connect(f.editor, &EditCustomButtonDialog::UpdateButton, [&sent](CCustomButton b) { sent << b; });
    f.get<QLineEdit>("le_Caption")->setText(QStringLiteral(" Вода "));
    f.get<QLineEdit>("le_Message")->setText(QStringLiteral("Хочу пить"));
    f.get<QComboBox>("cb_ToScreen")->setCurrentText(QStringLiteral("main"));
    f.get<QCheckBox>("cb_Visible")->setChecked(true);
    f.get<QPushButton>("pb_Save")->click();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).id, 0);
    QCOMPARE(sent.at(0).name, QStringLiteral(" Вода "));
    QCOMPARE(sent.at(0).message, QStringLiteral("Хочу пить"));
    QCOMPARE(sent.at(0).load_screen, QStringLiteral("main"));
    // Checking cb_Visible gives visible == false, so the box marks the button as hidden.
    QVERIFY(!sent.at(0).visible);
    // "none" is chosen for a button without a contact only when the operator picks it.
    QCOMPARE(sent.at(0).contactId, Q_INT64_C(0));
    QCOMPARE(sent.at(0).contactType, -1);
    // Saving does not close the editor.
    QVERIFY(f.editor->isVisible());
    QCOMPARE(f.tab->buttons().at(0).name, QStringLiteral(" Вода "));
}

// choose -2 means the combo is left alone, and selected -1 means no item is current. In "same id,
// other kind", the stored pair (20, 3) does not match the chat (20, 2), so nothing is selected but
// the pair is saved unchanged. In "choosing a contact", index 1 is Anna, so (10, 3) is saved.
void TestDesignerButtonEditor::contactChoice_data()
{
    QTest::addColumn<qint64>("storedId");
    QTest::addColumn<int>("storedKind");
    QTest::addColumn<int>("choose");
    QTest::addColumn<int>("selected");
    QTest::addColumn<qint64>("savedId");
    QTest::addColumn<int>("savedKind");
    QTest::newRow("no contact stays none") << qint64(0) << -1 << -2 << -1 << qint64(0) << -1;
    QTest::newRow("stored chat is selected") << qint64(20) << 2 << -2 << 2 << qint64(20) << 2;
    QTest::newRow("same id, other kind") << qint64(20) << 3 << -2 << -1 << qint64(20) << 3;
    QTest::newRow("choosing none clears it") << qint64(20) << 2 << 0 << 0 << qint64(0) << -1;
    QTest::newRow("choosing a contact") << qint64(0) << -1 << 1 << 1 << qint64(10) << 3;
}

void TestDesignerButtonEditor::contactChoice()
{
    QFETCH(qint64, storedId);
    QFETCH(int, storedKind);
    QFETCH(int, choose);
    QFETCH(int, selected);
    QFETCH(qint64, savedId);
    QFETCH(int, savedKind);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    *f.settings.window().ContactInfoList() = {contact(10, 3, QStringLiteral("Anna"), QStringLiteral("Ivanova")),
                                              contact(20, 2, QString(), QStringLiteral("Family"))};
    // The contact list is set and RefreshLists runs before SetButton, so the combo already holds
    // the entries that the stored contact is matched against.
    f.editor->hide();
    CCustomButton b;
    b.id = 0;
    b.contactId = storedId;
    b.contactType = storedKind;
    f.editor->RefreshLists();
    f.editor->SetButton(b);
    auto* combo = f.get<QComboBox>("cb_SendToContact");
    QCOMPARE(comboTexts(combo), (QStringList{QStringLiteral("none"), QStringLiteral("Anna Ivanova"),
                                             QStringLiteral("Family")}));
    // -2 is the marker for a row where the operator makes no choice.
    if (choose != -2)
        combo->setCurrentIndex(choose);
    QCOMPARE(combo->currentIndex(), selected);
    QList<CCustomButton> sent;
    connect(f.editor, &EditCustomButtonDialog::UpdateButton, [&sent](CCustomButton s) { sent << s; });
    f.get<QPushButton>("pb_Save")->click();
    QCOMPARE(sent.at(0).contactId, savedId);
    QCOMPARE(sent.at(0).contactType, savedKind);
}

// A go-to target that is not in the list still becomes the current text, replacing the "main"
// chosen first. An empty load_screen shows "no screen".
void TestDesignerButtonEditor::missingGoToTargetIsKept()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    f.get<QComboBox>("cb_ToScreen")->setCurrentText(QStringLiteral("main"));
    f.editor->hide();
    CCustomButton b;
    b.id = 1;
    b.load_screen = QStringLiteral("rooms/Gone.xml");
    f.editor->RefreshLists();
    f.editor->SetButton(b);
    QCOMPARE(f.get<QComboBox>("cb_ToScreen")->currentText(), QStringLiteral("rooms/Gone.xml"));
    b.id = 2;
    b.load_screen.clear();
    f.editor->SetButton(b);
    QCOMPARE(f.get<QComboBox>("cb_ToScreen")->currentText(), QStringLiteral("no screen"));
}

// answer is the scripted reply to the save question, and NoButton means no reply is queued.
// Changing only the contact does not count as an edit, so nothing is asked and nothing is saved.
void TestDesignerButtonEditor::closingAsksOnlyAboutRealEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing changed") << "" << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("only the contact") << "contact" << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("caption, keep") << "caption" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("caption, drop") << "caption" << int(QMessageBox::No) << true << false;
    QTest::newRow("hidden flag") << "hidden" << int(QMessageBox::Yes) << true << true;
}

void TestDesignerButtonEditor::closingAsksOnlyAboutRealEdits()
{
    QFETCH(QString, edit);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    *f.settings.window().ContactInfoList() = {contact(10, 3, QStringLiteral("Anna"))};
    f.editor->RefreshLists();
    if (edit == QLatin1String("contact"))
        f.get<QComboBox>("cb_SendToContact")->setCurrentIndex(1);
    else if (edit == QLatin1String("caption"))
        f.get<QLineEdit>("le_Caption")->setText(QStringLiteral("new"));
    else if (edit == QLatin1String("hidden"))
        f.get<QCheckBox>("cb_Visible")->setChecked(true);
    // A reply is queued only for rows that expect the question.
    if (answer != QMessageBox::NoButton)
        dialogs.answer(QMessageBox::StandardButton(answer));
    QList<CCustomButton> sent;
    connect(f.editor, &EditCustomButtonDialog::UpdateButton, [&sent](CCustomButton s) { sent << s; });
    // The editor hides on close whatever the answer. With "No" it hides without emitting
    // UpdateButton.
    f.editor->close();
    QVERIFY(!f.editor->isVisible());
    QCOMPARE(dialogs.calls().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("В кнопку были внесены изменения, сохранить их?"));
        QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Кнопка была изменена"));
    }
    QCOMPARE(sent.size(), saved ? 1 : 0);
}

// The same file is chosen for both the image and the flashed image. It is copied once, as
// Image0.png under CustomScreens/Images, and both fields take that name.
void TestDesignerButtonEditor::picturesAreImportedOnceAndShownOnlyInsideImages()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tea.png")), "tea"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("secret.png")), "outside"));
    // The two queued paths are consumed in order by the two slot calls that follow.
    dialogs.answerPath(dir.filePath(QStringLiteral("tea.png")));
    dialogs.answerPath(dir.filePath(QStringLiteral("tea.png")));
    // The slots are called by name through the meta-object, which reaches them without a click.
    QMetaObject::invokeMethod(f.editor, "on_tb_SetImagePath_clicked");
    QMetaObject::invokeMethod(f.editor, "on_tb_SetFlashedImagePath_clicked");
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Выберите картинку"));
    QCOMPARE(dialogs.calls().at(0).filter, QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp)"));
    auto* image = f.get<QLineEdit>("le_ImagePath");
    auto* flashed = f.get<QLineEdit>("le_FlashedImagePath");
    QCOMPARE(image->text(), QStringLiteral("Image0.png"));
    QCOMPARE(flashed->text(), QStringLiteral("Image0.png"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("CustomScreens/Images"))).entryList(QDir::Files).size(), 1);
    const QString path = dir.filePath(QStringLiteral("CustomScreens/Images/Image0.png"));
    // The tooltip is an img tag of 100 by 100 pointing at the copied file's absolute path.
    QCOMPARE(image->toolTip(), QStringLiteral("<img src=\"") + path + QStringLiteral("\" width=\"100\" height=\"100\">"));
    // A name climbing out of Images is kept but shows nothing.
    image->setText(QStringLiteral("../../secret.png"));
    QCOMPARE(image->text(), QStringLiteral("../../secret.png"));
    QVERIFY(image->toolTip().isEmpty());
    // Markup in a file name stays text in the tooltip.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("CustomScreens/Images/a\"><b>x.png")), "x"));
    image->setText(QStringLiteral("a\"><b>x.png"));
    QVERIFY(image->toolTip().contains(QStringLiteral("a&quot;&gt;&lt;b&gt;x.png")));
    // A refused suffix empties the field.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("anim.gif")), "gif"));
    dialogs.answerPath(dir.filePath(QStringLiteral("anim.gif")));
    QMetaObject::invokeMethod(f.editor, "on_tb_SetImagePath_clicked");
    QVERIFY(image->text().isEmpty());
}

// The Images path is a plain file, so the import cannot copy into it.
void TestDesignerButtonEditor::failedCopyEmptiesTheFieldAndSaysSo()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    EditorFixture f;
    // A file where the Images folder should be: nothing can be copied into it.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("CustomScreens/Images")), "not a folder"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("tea.png")), "tea"));
    // The field is filled in first to show that a failed import empties it rather than keeping the
    // old name.
    f.get<QLineEdit>("le_ImagePath")->setText(QStringLiteral("Image5.png"));
    dialogs.answerPath(dir.filePath(QStringLiteral("tea.png")));
    QMetaObject::invokeMethod(f.editor, "on_tb_SetImagePath_clicked");
    QVERIFY(f.get<QLineEdit>("le_ImagePath")->text().isEmpty());
    // Two boxes are asked for: the file chooser, then the error message.
    QCOMPARE(dialogs.calls().size(), 2);
    QVERIFY(dialogs.calls().at(1).text.startsWith(QStringLiteral("Не удалось скопировать картинку в папку:")));
}

namespace {

// Two contacts, users 11 and 12. Boris has no last name.
QByteArray contactsReply()
{
    return "{\"status\":\"OK\",\"contacts\":{"
           "\"a\":{\"contact_user\":11,\"contact_username\":\"anna\",\"contact_last_name\":\"Ivanova\","
           "\"contact_first_name\":\"Anna\"},"
           "\"b\":{\"contact_user\":12,\"contact_username\":\"boris\",\"contact_first_name\":\"Boris\"}}}";
}

// Chat 30 is open. Chat 31 has users 7 and 11, and chat 32 has users 7, 12 and 13. In the refresh
// test, Anna (11) is dropped, while Boris (12), whose only chat has three users, stays.
QByteArray chatsReply()
{
    return "{\"count\":3,\"results\":["
           "{\"id\":30,\"name\":\"Open\",\"picture\":\"\",\"opened\":true},"
           "{\"id\":31,\"name\":\"With Anna\",\"picture\":\"\",\"opened\":false,\"users\":{\"7\":1,\"11\":1}},"
           "{\"id\":32,\"name\":\"Family\",\"picture\":\"\",\"opened\":false,\"users\":{\"7\":1,\"12\":1,\"13\":1}}]}";
}

// A server that lets the operator in and lists the contacts above, after delayMs, and chats.
void serveContacts(HttpPeer& peer, int delayMs = 0)
{
    serveConsole(peer, classifierList({}));
    ServerFixture::acceptLogin(peer);
    HttpPeerReply contacts;
    contacts.body = contactsReply();
    contacts.delayMs = delayMs;
    peer.reply("GET", "/api/contact/", contacts);
    peer.replyJson("GET", "/core/api/chat/", chatsReply());
}

// Returns the "event" form value of each request to /api/event/ in arrival order, e.g. "1" for a
// login or "10001" for a refused one.
QList<QByteArray> events(const HttpPeer& peer)
{
    QList<QByteArray> out;
    for (const HttpPeerRequest& r : peer.requests("/api/event/"))
        out << r.formValue("event");
    return out;
}

} // namespace

// A successful refresh lists the open chat, then the other chats, then the contacts that no chat
// stands for. It asks no box.
void TestDesignerButtonEditor::refreshDropsContactsThatAChatStandsFor()
{
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveContacts(peer);
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = peer.url();
    config.m_Login = QStringLiteral("carer");
    config.m_Password = QStringLiteral("pw");
    EditorFixture f(config);
    // Login events already sent at start-up are counted first, so the last check sees exactly the
    // one added by the refresh.
    const int before = events(peer).count("1");
    QSignalSpy refreshed(f.editor, &EditCustomButtonDialog::contactsRefreshed);
    QMetaObject::invokeMethod(f.editor, "on_tb_RefreshSendToContactList_clicked");
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 15000);
    QCOMPARE(refreshed.at(0).at(0).toBool(), true);
    QVERIFY(dialogs.calls().isEmpty());
    // Anna has a private chat, which stands for her; open chats, chats, then contacts.
    QCOMPARE(comboTexts(f.get<QComboBox>("cb_SendToContact")),
             (QStringList{QStringLiteral("none"), QStringLiteral("Open"), QStringLiteral("With Anna"),
                          QStringLiteral("Family"), QStringLiteral("Boris")}));
    // The stored list holds the same four entries as the combo, without "none".
    QCOMPARE(f.settings.window().ContactInfoList()->size(), 4);
    // The login event went out before the short-lived client did.
    QTRY_COMPARE_WITH_TIMEOUT(events(peer).count("1"), before + 1, 5000);
}

// For each failure, the text of the critical box and the items the combo keeps. With emulation or
// a failed fetch it is empty, and with an unreachable server or a refused login it holds only
// "none".
void TestDesignerButtonEditor::refreshFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("choice");
    QTest::newRow("web-service emulation") << "emulation"
                                           << "Включена эмуляция веб-сервера, обновление списка невозможно!"
                                           << QStringList();
    QTest::newRow("server out of reach") << "unreachable" << "Не могу подключиться к веб-серверу!"
                                         << QStringList{QStringLiteral("none")};
    QTest::newRow("refused login") << "login" << "Неверный логин/пароль для связи с сервером!"
                                   << QStringList{QStringLiteral("none")};
    QTest::newRow("failed fetch") << "fetch" << "Не могу получить список контактов!" << QStringList();
}

void TestDesignerButtonEditor::refreshFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, box);
    QFETCH(QStringList, choice);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    HttpPeer peer;
    QVERIFY(peer.start());
    serveConsole(peer, classifierList({}));
    // A login reply with status ERROR makes the server refuse the operator.
    if (failure == QLatin1String("login"))
        peer.replyJson("POST", "/api/login/", "{\"status\":\"ERROR\"}");
    else
        ServerFixture::acceptLogin(peer);
    // The contact list answers 500 in every row, which is what the fetch row fails on.
    HttpPeerReply broken;
    broken.status = 500;
    peer.reply("GET", "/api/contact/", broken);
    ProgramConfig config = localConfig();
    // Port 1 on loopback is used for the unreachable row, where the test expects nothing to
    // listen.
    config.m_WebServerAddress = failure == QLatin1String("unreachable") ? QStringLiteral("http://127.0.0.1:1")
                                                                         : peer.url();
    config.m_Login = QStringLiteral("carer");
    config.m_Password = QStringLiteral("pw-secret");
    EditorFixture f(config);
    // Emulation needs the debug flag at start; the applied configuration is what counts.
    f.settings.window().GetConfig()->m_WebEmulator = failure == QLatin1String("emulation") ? 1 : 0;
    // A contact list from before is dropped by every refresh.
    *f.settings.window().ContactInfoList() = {contact(10, 3, QStringLiteral("Old"))};
    QSignalSpy refreshed(f.editor, &EditCustomButtonDialog::contactsRefreshed);
    QMetaObject::invokeMethod(f.editor, "on_tb_RefreshSendToContactList_clicked");
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 15000);
    QCOMPARE(refreshed.at(0).at(0).toBool(), false);
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().at(0).text, box);
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("Внимание"));
    QCOMPARE(dialogs.calls().at(0).icon, QMessageBox::Critical);
    QCOMPARE(comboTexts(f.get<QComboBox>("cb_SendToContact")), choice);
    QVERIFY(f.settings.window().ContactInfoList()->isEmpty());
    // A refused login posts event 10001. Its extra_data carries the login in Base64 and the
    // password only as "***", and the request body holds no Base64 form of the real password.
    if (failure == QLatin1String("login")) {
        QTRY_VERIFY_WITH_TIMEOUT(events(peer).contains("10001"), 5000);
        for (const HttpPeerRequest& r : peer.requests("/api/event/")) {
            if (r.formValue("event") != "10001")
                continue;
            const QJsonObject extra = QJsonDocument::fromJson(r.formValue("extra_data")).object();
            QCOMPARE(extra.value(QStringLiteral("login")).toString().toUtf8(), QByteArray("carer").toBase64());
            QCOMPARE(extra.value(QStringLiteral("password")).toString(), QStringLiteral("***"));
            QVERIFY(!r.body.contains(QByteArray("pw-secret").toBase64()));
        }
    }
}

// answers selects the peer. In the slow row, contacts come after 2500 ms. In the silent row, the
// connection is accepted and never answered.
void TestDesignerButtonEditor::refreshWaitsOffTheGuiThread_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QStringList>("choice");
    // The server takes its time over the contacts, then answers.
    QTest::newRow("slow server") << true
                                 << QStringList{QStringLiteral("none"), QStringLiteral("Open"),
                                                QStringLiteral("With Anna"), QStringLiteral("Family"),
                                                QStringLiteral("Boris")};
    // The server accepts the connection and never answers: the online check runs out.
    QTest::newRow("silent server") << false << QStringList{QStringLiteral("none")};
}

void TestDesignerButtonEditor::refreshWaitsOffTheGuiThread()
{
    QFETCH(bool, answers);
    QFETCH(QStringList, choice);
    TempWorkDir dir;
    ScriptedDialogs dialogs;
    HttpPeer peer;
    QVERIFY(peer.start());
    // The server takes its time over the contacts.
    serveContacts(peer, 2500);
    // The silent peer is started in both rows but is used only when answers is false.
    ClosingPeer silent;
    silent.setSilent(true);
    QVERIFY(silent.start());
    ProgramConfig config = localConfig();
    config.m_WebServerAddress = answers ? peer.url() : silent.url();
    config.m_Login = QStringLiteral("carer");
    config.m_Password = QStringLiteral("pw");
    EditorFixture f(config);
    auto* refresh = f.get<QToolButton>("tb_RefreshSendToContactList");
    QSignalSpy refreshed(f.editor, &EditCustomButtonDialog::contactsRefreshed);
    // The designer's preview builds its cells and draws them before the watch begins.
    QTRY_VERIFY_WITH_TIMEOUT(!cells(f.tab).isEmpty(), 10000);
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(f.editor, "on_tb_RefreshSendToContactList_clicked");
    // The slot must return within 500 ms, so the network wait cannot happen inside it.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    // One refresh at a time.
    QVERIFY(!refresh->isEnabled());
    QString seen;
    // The combo must keep responding for 1000 ms while the refresh runs. On failure, seen holds
    // what went wrong.
    QVERIFY2(GuiThreadWatch::keptResponsive(f.get<QComboBox>("cb_SendToContact"), 1000, &seen),
             qPrintable(seen));
    // No result may arrive during the watch. The slow server needs 2500 ms, and the silent one
    // never answers.
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(refreshed.wait(20000));
    QCOMPARE(refreshed.at(0).at(0).toBool(), answers);
    // The refresh button is enabled again once the result is in.
    QVERIFY(refresh->isEnabled());
    QCOMPARE(comboTexts(f.get<QComboBox>("cb_SendToContact")), choice);
    if (answers) {
        QVERIFY(dialogs.calls().isEmpty());
    } else {
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("Не могу подключиться к веб-серверу!"));
    }
}

QTEST_MAIN(TestDesignerButtonEditor)
#include "tst_designerbuttoneditor.moc"
