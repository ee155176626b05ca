#include "OpenGLWidgetBase.h"

#include <QtTest>
#include <QOpenGLContext>

namespace {

// Draws a white horizontal line through row 100, a height-coloured vertical line at column
// 200 from row 50 (the upper row) to row 250 (the lower row) and a text at (500, 200).
class ProbeWidget : public OpenGLWidgetBase
{
public:
    bool drawn = false;
    bool drawOk = false;
    int paints = 0;
    QSize resizedTo;

    // Shows the widget at 800 x 300 and waits for its first paint.
    bool showAndDraw()
    {
        resize(800, 300);
        show();
        return QTest::qWaitForWindowExposed(this) && QTest::qWaitFor([this] { return drawn; });
    }

protected:
    void resizeGL(int w, int h) override
    {
        OpenGLWidgetBase::resizeGL(w, h);
        resizedTo = QSize(w, h);
    }

    void paintGL() override
    {
        OpenGLWidgetBase::paintGL();
        clearCanvas();
        setHeightRows(50, 250);
        const float across[4] = {0, 100.5f, 800, 100.5f};
        const float white[6] = {1, 1, 1, 1, 1, 1};
        const float down[4] = {200.5f, 50, 200.5f, 250};
        drawOk = drawLines(across, white, 2, GL_LINE_STRIP, 1) && drawHeightColouredLines(down, 2, GL_LINE_STRIP, 1);
        drawTexts({{500, 200, QStringLiteral("Probe")}});
        drawn = true;
        ++paints;
    }
};

bool haveOpenGl()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QOpenGLContext context;
    return context.create();
}

} // namespace

class tst_OpenGLWidgetBase : public QObject
{
    Q_OBJECT

private slots:
    void pixelsMapToClipCoordinates_data();
    void pixelsMapToClipCoordinates();
    void heightColourRunsFromRedAtTheUpperRow_data();
    void heightColourRunsFromRedAtTheUpperRow();
    void drawsLinesInPixelsWithHeightColours();
    void preparedFrameIsShownByTheNextPaintOnly();
};

void tst_OpenGLWidgetBase::pixelsMapToClipCoordinates_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QPointF>("clip");
    QTest::newRow("top left") << QSize(800, 200) << QPointF(0, 0) << QPointF(-1, 1);
    QTest::newRow("bottom right") << QSize(800, 200) << QPointF(800, 200) << QPointF(1, -1);
    QTest::newRow("centre") << QSize(800, 200) << QPointF(400, 100) << QPointF(0, 0);
    QTest::newRow("zero size") << QSize(0, 0) << QPointF(400, 100) << QPointF(-1, 1);
}

void tst_OpenGLWidgetBase::pixelsMapToClipCoordinates()
{
    QFETCH(QSize, size);
    QFETCH(QPointF, pixel);
    QFETCH(QPointF, clip);
    QCOMPARE(OpenGLWidgetBase::pixelToClip(pixel, size.width(), size.height()), clip);
}

void tst_OpenGLWidgetBase::heightColourRunsFromRedAtTheUpperRow_data()
{
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    QTest::addColumn<double>("hue");
    QTest::newRow("upper row") << 50.0f << 250.0f << 50.0f << 0.0;
    QTest::newRow("lower row") << 250.0f << 250.0f << 50.0f << 0.708;
    QTest::newRow("half way") << 150.0f << 250.0f << 50.0f << 0.354;
    // Rows the wrong way round: k is 1, so the hue moves by 0.002778 a pixel from 0.708.
    QTest::newRow("k is 1") << 240.0f << 250.0f << 260.0f << 0.708 - 10 * 0.002778;
}

void tst_OpenGLWidgetBase::heightColourRunsFromRedAtTheUpperRow()
{
    QFETCH(float, y);
    QFETCH(float, lower);
    QFETCH(float, upper);
    QFETCH(double, hue);
    const QColor colour = OpenGLWidgetBase::heightColour(y, lower, upper);
    QVERIFY2(std::abs(colour.hsvHueF() - hue) < 2e-3, qPrintable(QString::number(colour.hsvHueF())));
    QVERIFY(std::abs(colour.valueF() - 0.95) < 1e-3);
    QVERIFY(std::abs(colour.hsvSaturationF() - 0.95) < 1e-3);
}

// Needs a display with OpenGL (Xvfb with Mesa); CTest runs this test a second time under xvfb-run.
void tst_OpenGLWidgetBase::drawsLinesInPixelsWithHeightColours()
{
    if (!haveOpenGl())
        QSKIP("No OpenGL context on this platform: the pixels are checked under xvfb-run");
    ProbeWidget widget;
    QVERIFY(widget.showAndDraw());
    QVERIFY(widget.hasProgram());
    const QImage image = widget.grabFramebuffer();
    QVERIFY(widget.drawOk);
    QCOMPARE(image.size(), QSize(800, 300));
    QCOMPARE(QColor(image.pixel(400, 100)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(10, 100)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(400, 150)).rgb(), QColor(Qt::black).rgb()); // cleared
    const QColor top = image.pixel(200, 52);
    const QColor bottom = image.pixel(200, 248);
    // The colour is given at the vertices and blended along the line.
    const QColor upper = OpenGLWidgetBase::heightColour(50, 250, 50);
    const QColor lower = OpenGLWidgetBase::heightColour(250, 250, 50);
    auto along = [&](double t) {
        return QColor::fromRgbF(upper.redF() + (lower.redF() - upper.redF()) * t,
                                upper.greenF() + (lower.greenF() - upper.greenF()) * t,
                                upper.blueF() + (lower.blueF() - upper.blueF()) * t);
    };
    const QColor expectedTop = along(2.5 / 200);
    const QColor expectedBottom = along(198.5 / 200);
    for (auto pair : {std::make_pair(top, expectedTop), std::make_pair(bottom, expectedBottom)}) {
        QVERIFY2(std::abs(pair.first.red() - pair.second.red()) <= 3 && std::abs(pair.first.green() - pair.second.green()) <= 3
                     && std::abs(pair.first.blue() - pair.second.blue()) <= 3,
                 qPrintable(pair.first.name() + " vs " + pair.second.name()));
    }
    QVERIFY(top.hsvHueF() < 0.02 || top.hsvHueF() > 0.98);
    QVERIFY(std::abs(bottom.hsvHueF() - 0.70) < 0.02);

    // The text is written over the lines, and the window shows exactly that frame.
    int ink = 0;
    for (int y = 188; y <= 200; ++y)
        for (int x = 500; x < 540; ++x)
            if (QColor(image.pixel(x, y)).lightness() > 128)
                ++ink;
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    QCOMPARE(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));

    // As with a GL widget, a resize reaches resizeGL (and the plot's scales) without a paint.
    widget.setUpdatesEnabled(false);
    widget.resize(600, 240);
    QTRY_COMPARE(widget.resizedTo, QSize(600, 240));
}

// Needs a display with OpenGL, like the test above.
void tst_OpenGLWidgetBase::preparedFrameIsShownByTheNextPaintOnly()
{
    if (!haveOpenGl())
        QSKIP("No OpenGL context on this platform: the pixels are checked under xvfb-run");
    ProbeWidget widget;
    QVERIFY(widget.showAndDraw());
    const QImage drawnInPaint = widget.grab().toImage();
    const int before = widget.paints;

    widget.prepareFrame();
    QCOMPARE(widget.paints, before + 1);
    // The paint reads the prepared frame back instead of drawing it again.
    QCOMPARE(widget.grab().toImage(), drawnInPaint);
    QCOMPARE(widget.paints, before + 1);
    // The next paint draws anew.
    QCOMPARE(widget.grab().toImage(), drawnInPaint);
    QCOMPARE(widget.paints, before + 2);
}

QTEST_MAIN(tst_OpenGLWidgetBase)
#include "tst_OpenGLWidgetBase.moc"
