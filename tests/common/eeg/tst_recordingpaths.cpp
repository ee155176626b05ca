/*
 * Checks RecordingPaths in two parts. safePart turns one user-given name into a single path
 * segment. make builds the date folder, the recording file path and the stimulus log path from a
 * work folder, a login, a respondent and a time. Login and respondent names made of separators or
 * dot segments must still yield paths inside the Saved folder.
 */
#include "common/eeg/RecordingPaths.h"

#include <QtTest>

class TestRecordingPaths : public QObject
{
    Q_OBJECT

private slots:
    void pathPartsAreSingleSafeNames_data();
    void pathPartsAreSingleSafeNames();
    void namesFollowLoginRespondentDateAndTime();
    void hostileNamesStayInsideSaved();
};

void TestRecordingPaths::pathPartsAreSingleSafeNames_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("safe");

    QTest::newRow("plain") << "Иванов И.И." << "Иванов И.И.";
    QTest::newRow("empty") << "" << "unknown";
    QTest::newRow("dot") << "." << "unknown";
    // A lone ".." becomes one underscore. In "../../etc" each ".." and each slash becomes one
    // underscore, giving four before etc.
    QTest::newRow("dot dot") << ".." << "_";
    QTest::newRow("climbing") << "../../etc" << "____etc";
    // Separators, a drive colon, control characters, NUL and the right-to-left override each
    // become one underscore; surrounding spaces are trimmed and the result is cut to 64
    // characters.
    QTest::newRow("slash") << "a/b" << "a_b";
    QTest::newRow("backslash") << "a\\b" << "a_b";
    QTest::newRow("drive colon") << "C:x" << "C_x";
    QTest::newRow("newline and tab") << "a\nb\tc" << "a_b_c";
    QTest::newRow("nul") << QString::fromUtf16(u"a\u0000b", 3) << "a_b";
    QTest::newRow("right-to-left mark") << QString::fromUtf16(u"ab\u202Ecd") << "ab_cd";
    QTest::newRow("surrounding spaces") << "  user  " << "user";
    QTest::newRow("too long") << QString(300, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
}

void TestRecordingPaths::pathPartsAreSingleSafeNames()
{
    QFETCH(QString, part);
    QFETCH(QString, safe);
    QCOMPARE(RecordingPaths::safePart(part), safe);
}

void TestRecordingPaths::namesFollowLoginRespondentDateAndTime()
{
    const QDateTime now(QDate(2026, 3, 7), QTime(14, 5, 9));
    const RecordingPaths paths = RecordingPaths::make(QStringLiteral("/work/dir"), QStringLiteral("patient"),
                                                      QStringLiteral("Anna"), now);
    // The date folder puts month before day and year. The file name is the respondent with hours,
    // minutes and seconds, and the log name adds _info.csv to it.
    QCOMPARE(paths.folder, QStringLiteral("/work/dir/Saved/patient/Anna/03_07_2026"));
    QCOMPARE(paths.recording, QStringLiteral("/work/dir/Saved/patient/Anna/03_07_2026/Anna_14_05_09.bdf"));
    QCOMPARE(paths.stimulusLog,
             QStringLiteral("/work/dir/Saved/patient/Anna/03_07_2026/Anna_14_05_09_info.csv"));
}

void TestRecordingPaths::hostileNamesStayInsideSaved()
{
    const QDateTime now(QDate(2026, 3, 7), QTime(1, 2, 3));
    const RecordingPaths paths = RecordingPaths::make(QStringLiteral("/w"), QStringLiteral("../.."),
                                                      QStringLiteral("../../../tmp/x"), now);
    const QString clean = QDir::cleanPath(paths.recording);
    QCOMPARE(clean, paths.recording);
    QVERIFY(clean.startsWith(QStringLiteral("/w/Saved/")));
    // Six slashes mean work folder, Saved, login, respondent, date folder and file name, so each
    // hostile name stayed one segment. cleanPath leaving the path unchanged shows no dot segment
    // survived.
    QCOMPARE(clean.count(QLatin1Char('/')), 6);
}

QTEST_GUILESS_MAIN(TestRecordingPaths)
#include "tst_recordingpaths.moc"
