/*
 * Checks ContactsImageProvider, which returns the image whose list index is given as the id text.
 * The table test appends three solid 4x4 images and maps each id to an expected colour or to a
 * null image. A second test checks that a request neither writes the size out-parameter nor
 * changes the list. The last test races a reader thread against list rebuilds on the test thread
 * and expects every returned image to be whole.
 */
#include "engine/styling/ContactsImageProvider.h"

#include <QAtomicInt>
#include <QColor>
#include <QThread>
#include <QtTest>

namespace {

// Fills a 4x4 image with one colour, so the pixel at (0,0) tells which entry came back and any
// other size marks a damaged image.
QImage solid(const QColor& color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class TestContactsImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void requestImagePicksByNumber_data();
    void requestImagePicksByNumber();
    void requestImageLeavesListAndSizeAlone();
    void readingWhileTheListChangesIsSafe();
};

void TestContactsImageProvider::requestImagePicksByNumber_data()
{
    QTest::addColumn<QString>("id");
    // -1: a null image.
    QTest::addColumn<int>("expected");

    QTest::newRow("first") << "0" << 0;
    QTest::newRow("last") << "2" << 2;
    QTest::newRow("past the end") << "3" << -1;
    QTest::newRow("negative") << "-1" << -1;
    // An id that is not a number, like the empty id below, is expected to act as index 0.
    QTest::newRow("not a number counts as 0") << "abc" << 0;
    QTest::newRow("empty counts as 0") << "" << 0;
    // Too large for an int, so this id is expected to fall back to index 0 rather than index past
    // the end.
    QTest::newRow("huge") << "99999999999" << 0;
}

void TestContactsImageProvider::requestImagePicksByNumber()
{
    QFETCH(QString, id);
    QFETCH(int, expected);

    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue};
    ContactsImageProvider provider;
    for (const QColor& color : colors)
        provider.append(solid(color));

    const QImage image = provider.requestImage(id, nullptr, QSize());
    if (expected < 0) {
        QVERIFY(image.isNull());
    } else {
        QVERIFY(!image.isNull());
        QCOMPARE(image.pixelColor(0, 0), colors.at(expected));
    }
}

void TestContactsImageProvider::requestImageLeavesListAndSizeAlone()
{
    ContactsImageProvider provider;
    QCOMPARE(provider.imageType(), QQmlImageProviderBase::Image);
    provider.append(solid(Qt::red));
    // Starts size at an unusual value, so any write to it shows in the final comparison.
    QSize size(-7, -7);
    provider.requestImage(QStringLiteral("0"), &size, QSize(100, 100));
    // An out-of-range id must also leave both size and the list untouched.
    provider.requestImage(QStringLiteral("5"), &size, QSize(100, 100));
    QCOMPARE(size, QSize(-7, -7));
    QCOMPARE(provider.count(), 1);
}

void TestContactsImageProvider::readingWhileTheListChangesIsSafe()
{
    // QML reads on its loader thread while a screen rebuilds the list on the GUI thread.
    ContactsImageProvider provider;
    provider.append(solid(Qt::red));
    QAtomicInt stop(0);
    QAtomicInt served(0);
    int damaged = 0;
    QThread* reader = QThread::create([&]() {
        while (!stop.loadAcquire()) {
            // Cycles through ids 0, 1 and 2, so the reader asks for indexes that come and go while
            // the list is cleared and refilled.
            const QImage image = provider.requestImage(QString::number(served.loadRelaxed() % 3), nullptr, QSize());
            // A null image is allowed because the list may be empty or short at that moment; only
            // a non-null image of the wrong size counts as damage.
            if (!image.isNull() && image.size() != QSize(4, 4))
                ++damaged;
            served.fetchAndAddRelease(1);
        }
    });
    reader->start();
    // The list keeps changing until the reader has been served during the changes, however
    // late its thread is scheduled.
    for (int round = 0; round < 2000 || served.loadAcquire() < 100; ++round) {
        // Each round takes the list through sizes 0, 1, 2 and 3 in turn.
        provider.clear();
        provider.append(solid(Qt::red));
        provider.append(solid(Qt::green));
        provider.setImages({solid(Qt::blue), solid(Qt::red), solid(Qt::green)});
    }
    // The release store pairs with the reader's loadAcquire, so the reader sees the stop and its
    // loop ends before wait returns.
    stop.storeRelease(1);
    reader->wait();
    delete reader;
    QVERIFY(served.loadAcquire() >= 100);
    QCOMPARE(damaged, 0);
    // The last round's setImages leaves three entries.
    QCOMPARE(provider.count(), 3);
}

QTEST_GUILESS_MAIN(TestContactsImageProvider)
#include "tst_contactsimageprovider.moc"
