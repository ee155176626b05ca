/*
 * Feeds a NeuroPlayReplyReader HTTP-style replies in pieces and checks the status each Append
 * returns and the body it frames. A reply is framed by the end of its head and its Content-Length
 * line. The rows cover a head split across pieces, bytes past the body, a case-blind name where
 * the first line wins, a length glued to its colon, zero, negative and huge lengths, and a short
 * body. After each row the same reader is Reset and must frame a fresh reply, so Reset has to
 * clear whatever state the row left behind. Two further cases bound how much head the reader will
 * hold.
 */
#include "common/eeg/devices/NeuroPlayReply.h"

#include <QtTest>

using Status = NeuroPlayReplyReader::Status;
// Needed so Status can sit in the QList<Status> data column and be compared by QCOMPARE.
Q_DECLARE_METATYPE(Status)

class TestNeuroPlayReplyReader : public QObject
{
    Q_OBJECT

private slots:
    void framesByHeadAndLength_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<Status>>("states");
        QTest::addColumn<QByteArray>("body");

        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";
        QTest::newRow("whole") << QList<QByteArray>{head + "abcde"} << QList<Status>{Status::Complete} << QByteArray("abcde");
        QTest::newRow("head cut inside its end, then the body in two")
            << QList<QByteArray>{head.left(head.size() - 2), "\r\nab", "cde"}
            << QList<Status>{Status::Incomplete, Status::Incomplete, Status::Complete} << QByteArray("abcde");
        QTest::newRow("bytes past the body are not taken")
            << QList<QByteArray>{head + "abcdefgh"} << QList<Status>{Status::Complete} << QByteArray("abcde");
        QTest::newRow("name in any case, first line counts")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh:   2\r\nContent-Length: 9\r\n\r\nxyz"}
            << QList<Status>{Status::Complete} << QByteArray("xy");
        QTest::newRow("length glued to the name is no length")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length:5\r\n\r\nabcde"} << QList<Status>{Status::Unframed}
            << QByteArray();
        // A zero length gives Unframed at once and stays Unframed whatever bytes follow, with Body
        // left empty.
        QTest::newRow("length 0, then more bytes")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "abc"}
            << QList<Status>{Status::Unframed, Status::Unframed} << QByteArray();
        QTest::newRow("negative length") << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc"}
                                         << QList<Status>{Status::Rejected} << QByteArray();
        QTest::newRow("length beyond any reply")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"} << QList<Status>{Status::Rejected}
            << QByteArray();
        QTest::newRow("body short") << QList<QByteArray>{head + "abc"} << QList<Status>{Status::Incomplete} << QByteArray();
        {
            // A wrong peer: a megabyte of head in 4 KiB pieces, every line nearly ending it.
            QList<QByteArray> pieces;
            QList<Status> states;
            // Each 20-byte line ends in \r\n\r, one byte short of the end of a head. 204 lines
            // make a 4080-byte piece, and 256 pieces make about a megabyte, all of which must
            // still be Incomplete. The final \n closes the head and the body follows.
            const QByteArray nearEnd = QByteArray("Content-Length: 5\r\n\r").repeated(4096 / 20);
            for (int i = 0; i < 256; ++i) {
                pieces << nearEnd;
                states << Status::Incomplete;
            }
            pieces << "\nabcde";
            states << Status::Complete;
            QTest::newRow("long head of false ends") << pieces << states << QByteArray("abcde");
        }
    }

    void framesByHeadAndLength()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<Status>, states);
        QFETCH(QByteArray, body);
        NeuroPlayReplyReader reader;
        for (int i = 0; i < pieces.size(); ++i)
            QCOMPARE(reader.Append(pieces[i]), states[i]);
        QCOMPARE(reader.Body(), body);
        // The reader is reused, so Reset must leave it able to take a new reply even after
        // Rejected or Unframed.
        reader.Reset();
        QCOMPARE(reader.Append(head() + "12345"), Status::Complete);
        QCOMPARE(reader.Body(), QByteArray("12345"));
    }

    void endlessHeadIsRejected()
    {
        NeuroPlayReplyReader reader;
        const QByteArray chunk(1024 * 1024, 'h');
        Status status = Status::Incomplete;
        // Stops as soon as the answer is other than Incomplete. The head never ends, so within
        // three 1 MiB pieces the reader must reject it.
        for (int i = 0; i < 3 && status == Status::Incomplete; ++i)
            status = reader.Append(chunk);
        QCOMPARE(status, Status::Rejected);
    }

private:
    // Same reply as the data rows' head, declaring a five-byte body.
    static QByteArray head() { return "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"; }
};

QTEST_GUILESS_MAIN(TestNeuroPlayReplyReader)
#include "tst_neuroplayreplyreader.moc"
