#include <QApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// LeakSanitizer with the suite's suppressions (the environment of a QT_LEAKS test) reports what a
// test of ours leaks and nothing of what Qt keeps: LeakingRun leaks on purpose in a process of its
// own, beside a window that leaves Qt's blocks behind, and its report is read here.

namespace {

const char* const LeakingRunArgument = "leaking";

// Pictures of one colour; Qt Quick's pixmap cache keeps them after the window that drew them goes.
class SolidPictures : public QQuickImageProvider
{
public:
    SolidPictures()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(id));
        *size = image.size();
        return image;
    }
};

Q_NEVER_INLINE void leakTimerInTestFunction()
{
    new QTimer;
}

} // namespace

class LeakingRun : public QObject
{
    Q_OBJECT

private slots:
    void leaksATimerInItsBody() { leakTimerInTestFunction(); }
    void leaksATimerInASlotOfTheEventLoop();
    void drawsAPictureInAShownWindow();

private:
    Q_NEVER_INLINE void leakTimerInSlot()
    {
        new QTimer;
        m_SlotRan = true;
    }

    bool m_SlotRan = false;
};

void LeakingRun::leaksATimerInASlotOfTheEventLoop()
{
    QTimer::singleShot(1, this, &LeakingRun::leakTimerInSlot);
    QTRY_VERIFY(m_SlotRan);
}

// Qt keeps the offscreen screen, the window's connections to it and the picture's texture.
void LeakingRun::drawsAPictureInAShownWindow()
{
    QTemporaryDir dir;
    QFile qml(dir.filePath(QStringLiteral("picture.qml")));
    QVERIFY(qml.open(QIODevice::WriteOnly));
    qml.write("import QtQuick 2.0\nImage { width: 16; height: 16; source: \"image://solid/red\" }\n");
    qml.close();
    QQuickWidget view;
    view.engine()->addImageProvider(QStringLiteral("solid"), new SolidPictures);
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.grabFramebuffer().pixelColor(8, 8), QColor(Qt::red));
}

class TestLeakSuppressions : public QObject
{
    Q_OBJECT

private slots:
    void leaksOfOursAreReportedAndQtsAreNot();
};

void TestLeakSuppressions::leaksOfOursAreReportedAndQtsAreNot()
{
#ifndef __SANITIZE_ADDRESS__
    QSKIP("built without AddressSanitizer");
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       environment.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":print_suppressions=1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(LeakingRunArgument)});
    QVERIFY(run.waitForFinished(120000));
    const QString report = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral("Totals: \\d+ passed, 0 failed")).match(report).hasMatch(),
             qPrintable(report));

    // A timer leaves two blocks, the object and its private part; each stack shows where it was made.
    static const QRegularExpression leak(QStringLiteral(
        "(?:Direct|Indirect) leak of \\d+ byte\\(s\\) in \\d+ object\\(s\\) allocated from:\\n((?: +#\\d+ .*\\n)+)"));
    int inTestFunction = 0;
    int inSlot = 0;
    for (auto it = leak.globalMatch(report); it.hasNext();) {
        const QString stack = it.next().captured(1);
        if (stack.contains(QLatin1String("leakTimerInTestFunction")))
            ++inTestFunction;
        else if (stack.contains(QLatin1String("leakTimerInSlot")))
            ++inSlot;
        else
            QFAIL(qPrintable(QStringLiteral("a leak of Qt's is reported:\n") + stack));
    }
    QVERIFY2(inTestFunction == 2 && inSlot == 2, qPrintable(report));

    // Qt's blocks were there, and the suppressions took them.
    for (const char* frame : {"QGuiApplicationPrivate::createPlatformIntegration", "QSGRenderContext::textureForFactory"}) {
        const QRegularExpression used(QStringLiteral("^ +\\d+ +\\d+ %1$").arg(QLatin1String(frame)),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(used.match(report).hasMatch(), frame);
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], LeakingRunArgument) == 0) {
        LeakingRun run;
        return QTest::qExec(&run, 1, argv);
    }
    TestLeakSuppressions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leaksuppressions.moc"
