/*
 * Checks that TarnRecordHeader::Make rewrites only these fields of a headset's header: patient,
 * recording, start date, start time, the reserved field and the first eight labels, at their EDF
 * header offsets. Every other byte must stay as the headset sent it. Text is cut or padded to its
 * field and stored as Latin-1. A montage outside 0 to 2, or a header under 384 bytes, yields an
 * empty result. RecordCountField pads a count to eight characters.
 */
#include "common/eeg/devices/TarnRecordHeader.h"
#include "support/TarnHeadsetPeer.h"

#include <QtTest>

class TestTarnRecordHeader : public QObject
{
    Q_OBJECT

private slots:
    void replacesOnlyItsFields_data()
    {
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<int>("montage");
        QTest::addColumn<QStringList>("labels");
        // The montage chooses the eight labels written at offset 256: montage 0 with a 22-signal
        // header, montages 1 and 2 with 24 signals.
        QTest::newRow("Tarn") << 22 << 0 << QStringList{"Po7", "O1", "Oz", "P3", "Pz", "P4", "O2", "Po8"};
        QTest::newRow("TarnMap 1") << 24 << 1 << QStringList{"Fp1", "Fp2", "F7", "F8", "F3", "F4", "O1", "O2"};
        QTest::newRow("TarnMap 2") << 24 << 2 << QStringList{"Fp1", "Fz", "C3", "C4", "F3", "F4", "Cz", "Pz"};
    }

    void replacesOnlyItsFields()
    {
        QFETCH(int, signalCount);
        QFETCH(int, montage);
        QFETCH(QStringList, labels);
        const QByteArray original = TarnHeadsetPeer::MakeHeader(signalCount);
        const QDateTime start(QDate(2026, 3, 9), QTime(14, 5, 7));
        const QByteArray header = TarnRecordHeader::Make(original, "Ivanov", "Corvantish Tarn record", start, montage);
        QCOMPARE(header.size(), original.size());
        QCOMPARE(header.mid(8, 80), QString("Ivanov").leftJustified(80).toLatin1());
        QCOMPARE(header.mid(88, 80), QString("Corvantish Tarn record").leftJustified(80).toLatin1());
        // The date is written as day.month.two-digit year and the time as hour.minute.second,
        // eight bytes each.
        QCOMPARE(header.mid(168, 8), QByteArray("09.03.26"));
        QCOMPARE(header.mid(176, 8), QByteArray("14.05.07"));
        // The 44-byte reserved field carries "24BIT", as BDF files do, padded with spaces.
        QCOMPARE(header.mid(192, 44), QByteArray("24BIT").leftJustified(44, ' '));
        for (int k = 0; k < 8; ++k)
            QCOMPARE(header.mid(256 + 16 * k, 16), labels.at(k).leftJustified(16).toLatin1());
        // Everything else is the headset's.
        QByteArray expected = original;
        // Each pair is the offset and length of a field Make writes; 256 with 128 covers eight
        // 16-byte labels.
        const QList<QPair<int, int>> replaced{{8, 80}, {88, 80}, {168, 8}, {176, 8}, {192, 44}, {256, 128}};
        for (const auto& field : replaced)
            expected.replace(field.first, field.second, header.mid(field.first, field.second));
        QCOMPARE(header, expected);
    }

    void fieldsAreFittedAndLatin1()
    {
        const QByteArray original = TarnHeadsetPeer::MakeHeader(22);
        // The 81 characters must be cut to 80. The Cyrillic text has no Latin-1 form, so each of
        // its six letters becomes '?'.
        const QByteArray header = TarnRecordHeader::Make(original, QString(81, 'x'), QString::fromUtf8("Иванов"),
                                                         QDateTime::currentDateTime(), 0);
        QCOMPARE(header.mid(8, 80), QByteArray(80, 'x'));
        QCOMPARE(header.mid(88, 80), QByteArray("??????").leftJustified(80, ' '));
    }

    void refusesWhatCannotHoldTheFields()
    {
        // 384 bytes is the end of the eighth label (256 + 8 × 16), the least a header may have;
        // montage 3 is refused even on a full header.
        QVERIFY(TarnRecordHeader::Make(QByteArray(383, ' '), "p", "r", QDateTime::currentDateTime(), 0).isEmpty());
        QVERIFY(!TarnRecordHeader::Make(QByteArray(384, ' '), "p", "r", QDateTime::currentDateTime(), 0).isEmpty());
        QVERIFY(TarnRecordHeader::Make(TarnHeadsetPeer::MakeHeader(22), "p", "r", QDateTime::currentDateTime(), 3).isEmpty());
    }

    void recordCountField()
    {
        // The count is left-justified in the eight-byte field, and zero is written the same way.
        QCOMPARE(TarnRecordHeader::RecordCountField(125), QByteArray("125     "));
        QCOMPARE(TarnRecordHeader::RecordCountField(0), QByteArray("0       "));
    }
};

QTEST_GUILESS_MAIN(TestTarnRecordHeader)
#include "tst_tarnrecordheader.moc"
