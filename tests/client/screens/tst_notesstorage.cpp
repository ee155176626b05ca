/*
 * Checks NotesStorage, a per-user list of text notes kept in the XML file Notes/User_<id>.xml
 * inside a temporary working folder. Tests prepare files with document() and writeNotesFile, call
 * load(userId), edit with replace and remove, read back through notes, at and contains, and then
 * save. Beyond the editing rules, the tests pin down several load cases: user 0, a second user,
 * and missing or malformed files. They also check how save keeps a damaged original beside the new
 * file as a .damaged copy.
 */
#include "client/screens/NotesStorage.h"
#include "support/TempWorkDir.h"

#include <QtTest>

#include <limits>
#include <memory>

class TestNotesStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replaceEditsFirstEqualNoteOrAppends_data();
    void replaceEditsFirstEqualNoteOrAppends();
    void removeTakesFirstEqualNoteOnly_data();
    void removeTakesFirstEqualNoteOnly();
    void atGivesEmptyTextOutsideTheList_data();
    void atGivesEmptyTextOutsideTheList();
    void containsComparesExactly_data();
    void containsComparesExactly();

    void savedNotesReadBackAsTyped_data();
    void savedNotesReadBackAsTyped();
    void fileHoldsOneNoteElementPerNonEmptyNote();
    void readingTakesEveryNoteWithTextAtAnyDepth();
    void notesBeforeXmlErrorAreKept();

    void loadWithZeroRereadsAndSaveWritesNothing();
    void secondLoadForAnotherUserChangesNothing();
    void missingFileKeepsUserSoNewNotesAreSaved();
    void saveWithoutUserWritesNothing();
    void folderThatCannotBeCreatedWritesNothing();

    void damagedFileIsKeptBesideTheNewOne();
    void damagedCopyIsNotOverwrittenBySecondSave();
    void damagedOriginalStaysWhenItsCopyFails();
    void readableFileLeavesNoDamagedCopy();

private:
    static QByteArray document(const QStringList& notes);
    void writeNotesFile(qint64 userId, const QByteArray& bytes);
    QByteArray notesFile(qint64 userId) const;
    QString notesPath(qint64 userId) const;
    // A store of user 7 loaded from a file holding exactly these notes, duplicates included.
    void loadStore(NotesStorage& store, const QStringList& notes);

    // Created afresh in init and destroyed in cleanup, so each test starts with no Notes folder.
    std::unique_ptr<TempWorkDir> m_Dir;
};

void TestNotesStorage::init()
{
    m_Dir = std::make_unique<TempWorkDir>();
    QVERIFY(m_Dir->isValid());
}

void TestNotesStorage::cleanup()
{
    m_Dir.reset();
}

// Builds a well-formed notes document: a data root with version 0 and one empty note element per
// string, with the string in its text attribute. Duplicates and order are kept as given.
QByteArray TestNotesStorage::document(const QStringList& notes)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0"));
    for (const QString& note : notes) {
        xml.writeEmptyElement(QStringLiteral("note"));
        xml.writeAttribute(QStringLiteral("text"), note);
    }
    xml.writeEndDocument();
    return bytes;
}

QString TestNotesStorage::notesPath(qint64 userId) const
{
    return m_Dir->filePath(QStringLiteral("Notes/User_%1.xml").arg(userId));
}

void TestNotesStorage::writeNotesFile(qint64 userId, const QByteArray& bytes)
{
    // mkpath runs first, because a fresh directory has no Notes folder.
    QVERIFY(QDir(m_Dir->path()).mkpath(QStringLiteral("Notes")));
    QVERIFY(m_Dir->write(QStringLiteral("Notes/User_%1.xml").arg(userId), bytes));
}

QByteArray TestNotesStorage::notesFile(qint64 userId) const
{
    return m_Dir->read(QStringLiteral("Notes/User_%1.xml").arg(userId));
}

void TestNotesStorage::loadStore(NotesStorage& store, const QStringList& notes)
{
    // Always user 7. The check guards the tests that rely on loading reproducing the list exactly,
    // duplicates included.
    writeNotesFile(7, document(notes));
    store.load(7);
    QCOMPARE(store.notes(), notes);
}

void TestNotesStorage::replaceEditsFirstEqualNoteOrAppends_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QStringList>("after");

    // replace edits the first note exactly equal to oldText and appends newText when none matches.
    // Case and spaces count in the comparison.
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("equal note edited in place") << abc << "b" << "x" << QStringList{"a", "x", "c"};
    QTest::newRow("first of two equal notes") << QStringList{"a", "b", "b"} << "b" << "x"
                                              << QStringList{"a", "x", "b"};
    QTest::newRow("same text again is not duplicated") << abc << "a" << "a" << abc;
    QTest::newRow("no equal note appends") << abc << "z" << "x" << QStringList{"a", "b", "c", "x"};
    // In an empty store, replace(x, x) appends x; other tests add notes this way.
    QTest::newRow("new note into empty store") << QStringList{} << "x" << "x" << QStringList{"x"};
    QTest::newRow("case differs") << QStringList{"Note"} << "note" << "x" << QStringList{"Note", "x"};
    QTest::newRow("trailing space differs") << QStringList{"a "} << "a" << "x"
                                            << QStringList{"a ", "x"};
}

void TestNotesStorage::replaceEditsFirstEqualNoteOrAppends()
{
    QFETCH(QStringList, before);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QStringList, after);

    NotesStorage store;
    loadStore(store, before);
    store.replace(oldText, newText);
    QCOMPARE(store.notes(), after);
}

void TestNotesStorage::removeTakesFirstEqualNoteOnly_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");

    // Only the first equal note is removed, and no match changes nothing.
    QTest::newRow("first of two equal notes") << QStringList{"a", "b", "a"} << "a"
                                              << QStringList{"b", "a"};
    QTest::newRow("last note") << QStringList{"a", "b"} << "b" << QStringList{"a"};
    QTest::newRow("none equal") << QStringList{"a", "b"} << "c" << QStringList{"a", "b"};
    QTest::newRow("leading space differs") << QStringList{" a"} << "a" << QStringList{" a"};
    QTest::newRow("empty store") << QStringList{} << "a" << QStringList{};
}

void TestNotesStorage::removeTakesFirstEqualNoteOnly()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);

    NotesStorage store;
    loadStore(store, before);
    store.remove(text);
    QCOMPARE(store.notes(), after);
}

void TestNotesStorage::atGivesEmptyTextOutsideTheList_data()
{
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    const QStringList abc{"a", "b", "c"};
    // Any index outside 0 to count-1, including -1 and the smallest int, yields a null QString.
    QTest::newRow("no selection") << abc << -1 << QString();
    QTest::newRow("first") << abc << 0 << "a";
    QTest::newRow("last") << abc << 2 << "c";
    QTest::newRow("count") << abc << 3 << QString();
    QTest::newRow("far below") << abc << std::numeric_limits<int>::min() << QString();
    QTest::newRow("empty store") << QStringList{} << 0 << QString();
}

void TestNotesStorage::atGivesEmptyTextOutsideTheList()
{
    QFETCH(QStringList, notes);
    QFETCH(int, index);
    QFETCH(QString, expected);

    NotesStorage store;
    loadStore(store, notes);
    QCOMPARE(store.at(index), expected);
}

void TestNotesStorage::containsComparesExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // contains is an exact whole-string match.
    QTest::newRow("equal") << "Hello {smile2}" << true;
    QTest::newRow("other case") << "hello {smile2}" << false;
    QTest::newRow("part of a note") << "Hello" << false;
    QTest::newRow("extra space") << "Hello {smile2} " << false;
    QTest::newRow("empty") << "" << false;
}

void TestNotesStorage::containsComparesExactly()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    NotesStorage store;
    loadStore(store, {"Hello {smile2}", "second"});
    QCOMPARE(store.contains(text), expected);
}

void TestNotesStorage::savedNotesReadBackAsTyped_data()
{
    QTest::addColumn<QString>("note");

    // Each note must survive save and reload unchanged, including edge spaces, XML special
    // characters, non-Latin text, line breaks and tabs.
    QTest::newRow("leading and trailing spaces") << "  spaced note  ";
    QTest::newRow("xml special characters") << R"(<b>Tom & "Jerry"</b> 'x' ]]> &amp;)";
    QTest::newRow("smile tokens") << "{smile1}{smile2} hi {smile3}{smile4}";
    QTest::newRow("cyrillic") << QStringLiteral("Мне холодно, закройте окно");
    QTest::newRow("line breaks and tab") << "one\ntwo\r\n\tthree";
}

void TestNotesStorage::savedNotesReadBackAsTyped()
{
    QFETCH(QString, note);

    NotesStorage store;
    // User 42 has no file, so the store starts empty but keeps the user for saving.
    store.load(42);
    store.replace(note, note);
    // A second note after the first shows that order is kept and that the first note does not run
    // into the next.
    store.replace(QStringLiteral("after"), QStringLiteral("after"));
    QVERIFY(store.save());

    NotesStorage reread;
    reread.load(42);
    QCOMPARE(reread.notes(), (QStringList{note, QStringLiteral("after")}));
}

void TestNotesStorage::fileHoldsOneNoteElementPerNonEmptyNote()
{
    NotesStorage store;
    store.load(3);
    store.replace(QStringLiteral("first"), QStringLiteral("first"));
    store.replace(QStringLiteral("gone"), QStringLiteral("gone"));
    // An empty new text leaves an empty entry in the list, so the size stays 3, but save writes no
    // element for it.
    store.replace(QStringLiteral("gone"), QString());
    store.replace(QStringLiteral("a<b"), QStringLiteral("a<b"));
    QCOMPARE(store.notes().size(), 3);
    QVERIFY(store.save());

    // Exact bytes: a UTF-8 XML declaration, a data root with version 0, four-space indentation,
    // and < escaped inside the attribute.
    QCOMPARE(notesFile(3), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<data version=\"0\">\n"
                                      "    <note text=\"first\"/>\n"
                                      "    <note text=\"a&lt;b\"/>\n"
                                      "</data>\n"));
}

void TestNotesStorage::readingTakesEveryNoteWithTextAtAnyDepth()
{
    // The version is not checked. Every note element with non-empty text is taken in document
    // order, nested ones included. Empty or missing text and other element names are skipped, and
    // duplicates stay.
    writeNotesFile(5, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<data version=\"17\">\n"
                      "  <note text=\"one\"/>\n"
                      "  <note text=\"\"/>\n"
                      "  <note/>\n"
                      "  <note other=\"skip\"/>\n"
                      "  <group><note text=\"two\"><note text=\"three\"/></note></group>\n"
                      "  <memo text=\"not a note\">text</memo>\n"
                      "  <note text=\"one\"/>\n"
                      "</data>\n");
    NotesStorage store;
    store.load(5);
    QCOMPARE(store.notes(), (QStringList{"one", "two", "three", "one"}));
}

void TestNotesStorage::notesBeforeXmlErrorAreKept()
{
    // The file breaks inside the third note's attribute. The two notes before the error are kept
    // and the user is still set.
    writeNotesFile(5, "<data version=\"0\"><note text=\"one\"/><note text=\"two\"/>"
                      "<note text=\"th</data>");
    NotesStorage store;
    store.load(5);
    QCOMPARE(store.notes(), (QStringList{"one", "two"}));
    QCOMPARE(store.userId(), qint64(5));
}

void TestNotesStorage::loadWithZeroRereadsAndSaveWritesNothing()
{
    const QByteArray bytes = document({"zero"});
    writeNotesFile(0, bytes);

    NotesStorage store;
    store.load(0);
    // User 0 does not fix the store's user, so a second load(0) reads the file again and appends,
    // giving two copies.
    store.load(0);
    QCOMPARE(store.notes(), (QStringList{"zero", "zero"}));
    QCOMPARE(store.userId(), qint64(0));

    store.replace(QStringLiteral("new"), QStringLiteral("new"));
    // With user 0, save returns false and the file keeps the bytes written above.
    QVERIFY(!store.save());
    QCOMPARE(notesFile(0), bytes);

    // A real id after the zero loads is still taken.
    writeNotesFile(8, document({"eight"}));
    // Loading 8 afterwards appends its notes to those in memory and makes 8 the user.
    store.load(8);
    QCOMPARE(store.userId(), qint64(8));
    QCOMPARE(store.notes(), (QStringList{"zero", "zero", "new", "eight"}));
}

void TestNotesStorage::secondLoadForAnotherUserChangesNothing()
{
    writeNotesFile(5, document({"five"}));
    writeNotesFile(6, document({"six"}));

    NotesStorage store;
    store.load(5);
    // Once a non-zero user is loaded, later loads add nothing, neither from 6 nor from a repeated
    // 5.
    store.load(6);
    store.load(5);
    QCOMPARE(store.userId(), qint64(5));
    QCOMPARE(store.notes(), QStringList{"five"});
}

void TestNotesStorage::missingFileKeepsUserSoNewNotesAreSaved()
{
    NotesStorage store;
    // With no file, load still records user 9, so the first save creates the file.
    store.load(9);
    QCOMPARE(store.userId(), qint64(9));
    QVERIFY(store.notes().isEmpty());

    store.replace(QStringLiteral("typed later"), QStringLiteral("typed later"));
    QVERIFY(store.save());

    NotesStorage reread;
    reread.load(9);
    QCOMPARE(reread.notes(), QStringList{"typed later"});
}

void TestNotesStorage::saveWithoutUserWritesNothing()
{
    NotesStorage store;
    // Without any load there is no user: save fails and not even the Notes folder is created.
    store.replace(QStringLiteral("orphan"), QStringLiteral("orphan"));
    QVERIFY(!store.save());
    QVERIFY(!QFileInfo::exists(m_Dir->filePath(QStringLiteral("Notes"))));
}

void TestNotesStorage::folderThatCannotBeCreatedWritesNothing()
{
    // A plain file takes the folder's path, so no Notes folder can be created.
    QVERIFY(m_Dir->write(QStringLiteral("Notes"), "a file, not a folder"));
    NotesStorage store;
    store.load(4);
    store.replace(QStringLiteral("note"), QStringLiteral("note"));
    QVERIFY(store.save());
    QCOMPARE(m_Dir->read(QStringLiteral("Notes")), QByteArray("a file, not a folder"));
}

void TestNotesStorage::damagedFileIsKeptBesideTheNewOne()
{
    // Malformed at the < inside an attribute value. Load keeps one and two, and four, after the
    // error, is lost.
    const QByteArray damaged = "<data version=\"0\"><note text=\"one\"/><note text=\"two\"/>"
                               "<note text=\"<three\"/><note text=\"four\"/></data>";
    writeNotesFile(11, damaged);
    // An older .damaged copy already exists; after the save it holds the damaged original instead.
    QVERIFY(m_Dir->write(QStringLiteral("Notes/User_11.xml.damaged"), "an older copy"));

    NotesStorage store;
    store.load(11);
    QCOMPARE(store.notes(), (QStringList{"one", "two"}));
    store.replace(QStringLiteral("new"), QStringLiteral("new"));
    QVERIFY(store.save());

    // The new file holds the two notes read before the error plus the new one.
    QCOMPARE(m_Dir->read(QStringLiteral("Notes/User_11.xml.damaged")), damaged);
    NotesStorage reread;
    reread.load(11);
    QCOMPARE(reread.notes(), (QStringList{"one", "two", "new"}));
}

void TestNotesStorage::damagedCopyIsNotOverwrittenBySecondSave()
{
    const QByteArray damaged = "<data><note text=\"one\"/><note text=";
    writeNotesFile(12, damaged);

    NotesStorage store;
    store.load(12);
    // The first save copies the damaged bytes aside. After the second save the copy still holds
    // them, not the now readable file.
    QVERIFY(store.save());
    store.replace(QStringLiteral("more"), QStringLiteral("more"));
    QVERIFY(store.save());

    QCOMPARE(m_Dir->read(QStringLiteral("Notes/User_12.xml.damaged")), damaged);
    NotesStorage reread;
    reread.load(12);
    QCOMPARE(reread.notes(), (QStringList{"one", "more"}));
}

void TestNotesStorage::damagedOriginalStaysWhenItsCopyFails()
{
    const QByteArray damaged = "<data><note text=\"one\"/><oops";
    writeNotesFile(13, damaged);
    // A folder in the copy's place makes the copy impossible.
    QVERIFY(QDir(m_Dir->path()).mkpath(QStringLiteral("Notes/User_13.xml.damaged")));

    NotesStorage store;
    store.load(13);
    store.replace(QStringLiteral("new"), QStringLiteral("new"));
    QVERIFY(store.save());
    // The save still returns true, but the file keeps the damaged bytes, so the new note is not
    // written.
    QCOMPARE(notesFile(13), damaged);
}

void TestNotesStorage::readableFileLeavesNoDamagedCopy()
{
    writeNotesFile(14, document({"fine"}));
    NotesStorage store;
    store.load(14);
    QVERIFY(store.save());
    // A readable file is saved in place, and afterwards the folder holds only the user's file.
    QVERIFY(!QFileInfo::exists(notesPath(14) + QStringLiteral(".damaged")));
    const QStringList files = QDir(m_Dir->filePath(QStringLiteral("Notes"))).entryList(QDir::Files);
    QCOMPARE(files, QStringList{"User_14.xml"});
}

QTEST_GUILESS_MAIN(TestNotesStorage)
#include "tst_notesstorage.moc"
