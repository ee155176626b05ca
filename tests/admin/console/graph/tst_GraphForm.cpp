/*
 * Qt Test cases that drive GraphForm, the eight-plot EEG view, by feeding it sample batches
 * through onNewEegData and by setting its child controls by object name, then reading back each
 * DeviceDataGraph's stored samples, values and ranges. The helpers build batches from a per-key
 * signal function, find named children, take a peak magnitude and check for an OpenGL context.
 * Most cases deliver a show event without a real window, so the plots are never drawn. Only the
 * last case shows the form and inspects its pixels, and it needs a display with OpenGL.
 */
#include "BandPassFilter.h"
#include "DeviceDataGraph.h"
#include "GraphForm.h"

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QOpenGLContext>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The signals below use sin(2·Pi·f·i/1000), so f is in Hz when samples come at 1000 per second.
const double Pi = 3.14159265358979323846;

// A batch of n samples; value(key, index) gives each key's value in volts, NaN leaves it out.
VEXO_EEG_DATA_LIST makeBatch(int n, const QVector<int>& keys, const std::function<double(int, int)>& value,
                             int first = 0)
{
    // Each sample index is first + i, so calling with first advanced by n continues the same
    // signal; first = 500 with n = 100 gives indices 500 to 599.
    VEXO_EEG_DATA_LIST batch;
    for (int i = 0; i < n; ++i) {
        QMap<int, double> sample;
        for (int key : keys) {
            const double v = value(key, first + i);
            // A NaN leaves the key out of that sample's map entirely, which is how the tests model
            // a missing channel.
            if (!std::isnan(v))
                sample.insert(key, v);
        }
        batch.append(sample);
    }
    return batch;
}

QVector<int> allKeys()
{
    QVector<int> keys;
    // Keys 1 to 40 include every key that any device type in the data tables reads; the highest is
    // 40 for QZD52.
    for (int k = 1; k <= 40; ++k)
        keys << k;
    return keys;
}

// The window notes its first show; the plots are not shown, as Qt's offscreen platform has no
// OpenGL.
void markShown(GraphForm& form)
{
    // The event is sent straight to the form rather than calling show(), so the form sees its
    // first show while no window or GL context is created.
    QShowEvent event;
    QCoreApplication::sendEvent(&form, &event);
}

template <typename T>
T* child(GraphForm& form, const char* name)
{
    // findChild searches all descendants by objectName; qFatal stops the whole run, so a renamed
    // control fails loudly instead of looking like a passing case.
    T* widget = form.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

double peak(const std::vector<double>& values)
{
    // Starting at zero means an empty vector gives 0, and the absolute value lets negative swings
    // count.
    double p = 0;
    for (double v : values)
        p = std::max(p, std::abs(v));
    return p;
}

bool haveOpenGl()
{
    // The offscreen platform is ruled out first; anywhere else the answer is whether a context can
    // actually be created.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QOpenGLContext context;
    return context.create();
}

} // namespace

class tst_GraphForm : public QObject
{
    Q_OBJECT

private slots:
    void warmUpHidesTheFirstFiveBatches();
    void plotsReadTheKeysOfTheDeviceType_data();
    void plotsReadTheKeysOfTheDeviceType();
    void missingKeyPlotsZero();
    void implausibleTarnSamplesPlotZero_data();
    void implausibleTarnSamplesPlotZero();
    void unitsScaleTheFilteredSignal_data();
    void unitsScaleTheFilteredSignal();
    void chosenBandIsTheBandPassed_data();
    void chosenBandIsTheBandPassed();
    void scaleControlsKeepMaximumAboveMinimum_data();
    void scaleControlsKeepMaximumAboveMinimum();
    void scaleFieldsChangeNoPlotWithoutAChannel();
    void uncheckingAutoScaleEnablesTheScaleControls();
    void timeListActsOnlyOnceShown();
    void closeAsksForTheSettingsScreen();
    void showsEightLiveTracesOnADisplay();
};

void tst_GraphForm::warmUpHidesTheFirstFiveBatches()
{
    GraphForm form(EegDeviceType::Kovrelina);
    markShown(form);
    auto sine = [](int, int i) { return 50e-6 * std::sin(2 * Pi * 10 * i / 1000.0); };
    // The test expects five 100-sample batches to leave all eight plots empty, and the sixth to be
    // kept in full.
    for (int b = 0; b < 5; ++b) {
        form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), sine, b * 100));
        for (int j = 0; j < 8; ++j)
            QCOMPARE(form.graph(j)->storedSamples(), 0);
    }
    form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), sine, 500));
    for (int j = 0; j < 8; ++j)
        QCOMPARE(form.graph(j)->storedSamples(), 100);

    // Clearing starts a new warm-up.
    child<QPushButton>(form, "pushButtonClear")->click();
    // Batches after the clear all start at index 0; only the counts are checked, so the repeated
    // signal does not matter.
    for (int b = 0; b < 5; ++b) {
        form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), sine));
        QCOMPARE(form.graph(0)->storedSamples(), 0);
    }
    form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), sine));
    QCOMPARE(form.graph(7)->storedSamples(), 100);
    // An empty batch adds nothing and breaks nothing.
    form.onNewEegData(EegDeviceType::Kovrelina, VEXO_EEG_DATA_LIST());
    QCOMPARE(form.graph(7)->storedSamples(), 100);
}

void tst_GraphForm::plotsReadTheKeysOfTheDeviceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("keys");
    QTest::newRow("Kovrelina") << int(EegDeviceType::Kovrelina) << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("QZD52") << int(EegDeviceType::QZD52) << QVector<int>{36, 37, 38, 39, 40, 26, 27, 28};
    QTest::newRow("Tarn") << int(EegDeviceType::Tarn) << QVector<int>{2, 3, 5, 1, 4, 8, 6, 7};
}

// Every key carries its own multiple of one signal: the filtered plots keep the ratios of the
// keys they read.
void tst_GraphForm::plotsReadTheKeysOfTheDeviceType()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, keys);
    QCOMPARE(GraphForm::channelKeysFor(type), keys);
    GraphForm form(type);
    auto value = [](int key, int i) { return key * 1e-5 * (1 + std::sin(2 * Pi * 7 * i / 1000.0)); };
    // Six batches: the first five fall in the warm-up, so only the sixth 100 samples are stored,
    // as the size check confirms.
    for (int b = 0; b < 6; ++b)
        form.onNewEegData(type, makeBatch(100, allKeys(), value, b * 100));
    const std::vector<double>& first = form.graph(0)->samples();
    QCOMPARE(int(first.size()), 100);
    // The comparison index is the largest magnitude in plot 0, so the ratios are never taken near
    // a zero crossing of the signal.
    int at = 0;
    for (int i = 0; i < 100; ++i)
        if (std::abs(first[size_t(i)]) > std::abs(first[size_t(at)]))
            at = i;
    // With the default microvolt unit the peak is well above 1; this also keeps the division below
    // away from zero.
    QVERIFY(std::abs(first[size_t(at)]) > 1);
    for (int j = 1; j < 8; ++j) {
        const double ratio = form.graph(j)->samples()[size_t(at)] / first[size_t(at)];
        // The filter is linear, so each plot keeps its key's multiple; for Tarn, plot 2 reads key
        // 3 and plot 1 reads key 2, giving a ratio of 1.5.
        QVERIFY2(std::abs(ratio - double(keys[j]) / keys[0]) < 1e-3,
                 qPrintable(QString("plot %1: %2").arg(j + 1).arg(ratio)));
    }
}

void tst_GraphForm::missingKeyPlotsZero()
{
    GraphForm form(EegDeviceType::Kovrelina);
    // For Kovrelina, key 3 feeds plot index 2; every other key holds a constant 0.01 V.
    auto value = [](int key, int) { return key == 3 ? std::nan("") : 0.01; };
    for (int b = 0; b < 6; ++b)
        form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), value));
    QVERIFY(peak(form.graph(2)->samples()) < 1e-3);
    // The neighbouring plots swing by more than 100 µV from the filtered 0.01 V step, while plot 2
    // stays below 0.001.
    QVERIFY(peak(form.graph(1)->samples()) > 100);
    QVERIFY(peak(form.graph(3)->samples()) > 100);
}

void tst_GraphForm::implausibleTarnSamplesPlotZero_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("volts");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("zeroed");
    // Rows sit either side of 0.374 V, in both signs and in two units; only Tarn at a magnitude of
    // 0.374 is expected to plot zero.
    QTest::newRow("Tarn 0.374 V") << int(EegDeviceType::Tarn) << 0.374 << 0 << true;
    QTest::newRow("Tarn -0.374 V") << int(EegDeviceType::Tarn) << -0.374 << 0 << true;
    QTest::newRow("Tarn 0.374 V in volts") << int(EegDeviceType::Tarn) << 0.374 << 2 << true;
    QTest::newRow("Tarn 0.3739 V") << int(EegDeviceType::Tarn) << 0.3739 << 0 << false;
    QTest::newRow("Tarn 0.3739 V in volts") << int(EegDeviceType::Tarn) << 0.3739 << 2 << false;
    QTest::newRow("Kovrelina 0.374 V") << int(EegDeviceType::Kovrelina) << 0.374 << 0 << false;
    QTest::newRow("QZD52 0.374 V") << int(EegDeviceType::QZD52) << 0.374 << 0 << false;
    QTest::newRow("QZD52 104.857604 V") << int(EegDeviceType::QZD52) << 104.857604 << 0 << false;
}

void tst_GraphForm::implausibleTarnSamplesPlotZero()
{
    QFETCH(int, type);
    QFETCH(double, volts);
    QFETCH(int, unit);
    QFETCH(bool, zeroed);
    GraphForm form(type);
    child<QComboBox>(form, "comboBoxVoltage")->setCurrentIndex(unit);
    for (int b = 0; b < 6; ++b)
        form.onNewEegData(type, makeBatch(100, allKeys(), [&](int, int) { return volts; }));
    // A step of that size through the band-pass swings by a good part of it.
    const double swing = peak(form.graph(0)->samples());
    if (zeroed)
        QVERIFY2(swing < 1e-6, qPrintable(QString::number(swing)));
    else
        QVERIFY2(swing > std::abs(volts) * (unit == 0 ? 1e6 : 1) * 0.05, qPrintable(QString::number(swing)));
}

void tst_GraphForm::unitsScaleTheFilteredSignal_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("factor");
    // Combo index 0, 1 and 2 select microvolts, millivolts and volts; the factor converts volts to
    // that unit.
    QTest::newRow("microvolts") << 0 << 1e6f;
    QTest::newRow("millivolts") << 1 << 1e3f;
    QTest::newRow("volts") << 2 << 1.0f;
}

// What a plot shows is the chosen unit's value through the order-8 filter of the chosen band.
void tst_GraphForm::unitsScaleTheFilteredSignal()
{
    QFETCH(int, unit);
    QFETCH(float, factor);
    GraphForm form(EegDeviceType::Kovrelina);
    child<QComboBox>(form, "comboBoxVoltage")->setCurrentIndex(unit);
    auto value = [](int, int i) { return 1e-3 * std::sin(2 * Pi * 9 * i / 1000.0) + 2e-4; };
    for (int b = 0; b < 6; ++b)
        form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(100, allKeys(), value, b * 100));

    // The reference filter runs only the stored batch's indices 500 to 599 from a fresh start, and
    // plot 4 is expected to match it within a thousandth of its peak.
    FixedBandPassFilter<8> single;
    QVERIFY(single.setup(8, 1000, 10.5, 19));
    std::vector<float> one(100);
    for (int i = 0; i < 100; ++i)
        one[size_t(i)] = float(value(1, 500 + i)) * factor;
    // process takes eight channel pointers; only the first carries data here.
    float* oneChannel[8] = {one.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    single.process(100, oneChannel);

    const std::vector<double>& shown = form.graph(4)->samples();
    QCOMPARE(int(shown.size()), 100);
    const double scale = peak(std::vector<double>(one.begin(), one.end()));
    // Requiring the reference peak to exceed 1% of the sine amplitude in the chosen unit keeps the
    // relative tolerance meaningful.
    QVERIFY(scale > 1e-2 * factor * 1e-3);
    for (int i = 0; i < 100; ++i)
        QVERIFY2(std::abs(shown[size_t(i)] - double(one[size_t(i)])) < scale * 1e-3,
                 qPrintable(QString("%1: %2 vs %3").arg(i).arg(shown[size_t(i)]).arg(one[size_t(i)])));
}

void tst_GraphForm::chosenBandIsTheBandPassed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Each row gives the start and end combo indices and the band edges in Hz they stand for, on a
    // device with the named sample rate.
    QTest::newRow("defaults, 1000 Hz") << int(EegDeviceType::Kovrelina) << 3 << 1 << 1.0 << 20.0;
    QTest::newRow("5 .. 15 Hz, 1000 Hz") << int(EegDeviceType::QZD52) << 5 << 0 << 5.0 << 15.0;
    QTest::newRow("0.05 .. 70 Hz, 500 Hz") << int(EegDeviceType::Tarn) << 0 << 6 << 0.05 << 70.0;
}

void tst_GraphForm::chosenBandIsTheBandPassed()
{
    QFETCH(int, type);
    QFETCH(int, startIndex);
    QFETCH(int, endIndex);
    QFETCH(double, low);
    QFETCH(double, high);
    GraphForm form(type);
    child<QComboBox>(form, "comboBoxHzStart")->setCurrentIndex(startIndex);
    child<QComboBox>(form, "comboBoxHzEnd")->setCurrentIndex(endIndex);
    const double rate = GraphForm::sampleRateFor(type);
    // For every order from 1 to 8, the shared filter must have that many sections and a gain of
    // 1/√2 at both edges; Tarn's 70 Hz edge at 500 Hz is a normalised frequency of 0.14.
    for (int order = 1; order <= 8; ++order) {
        const BandPassFilter* filter = globalBandPassFilter(order);
        QCOMPARE(filter->sectionCount(), order);
        for (double edge : {low, high})
            QVERIFY2(std::abs(std::abs(filter->frequencyResponse(edge / rate)) - 1 / std::sqrt(2.0)) < 1e-6,
                     qPrintable(QString("order %1 at %2 Hz").arg(order).arg(edge)));
    }
}

void tst_GraphForm::scaleControlsKeepMaximumAboveMinimum_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("shown");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    // Typed values are held one unit past the other field: a maximum of -60 shows -49 because the
    // minimum is -50, and a minimum of 60 shows 49.
    QTest::newRow("Max 10") << "doubleSpinBoxMax" << 10.0 << 10.0 << -50.0f << 10.0f;
    QTest::newRow("Max -60") << "doubleSpinBoxMax" << -60.0 << -49.0 << -50.0f << -49.0f;
    QTest::newRow("Min 60") << "doubleSpinBoxMin" << 60.0 << 49.0 << 49.0f << 50.0f;
    // The box accepts a minimum equal to the maximum, but the plot keeps its old range of -50 to
    // 50.
    QTest::newRow("Min 50, refused by the plot") << "doubleSpinBoxMin" << 50.0 << 50.0 << -50.0f << 50.0f;
    QTest::newRow("Min -70") << "doubleSpinBoxMin" << -70.0 << -70.0 << -70.0f << 50.0f;
}

void tst_GraphForm::scaleControlsKeepMaximumAboveMinimum()
{
    QFETCH(QString, field);
    QFETCH(double, typed);
    QFETCH(double, shown);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    GraphForm form(EegDeviceType::Kovrelina);
    form.graph(1)->setRange(-50, 50);
    child<QCheckBox>(form, "checkBoxAutoScale")->setChecked(false);
    // Channel index 2 selects graph(1), and choosing it copies that plot's range into the two
    // fields.
    child<QComboBox>(form, "comboBoxScaleNumChannel")->setCurrentIndex(2);
    QCOMPARE(child<QDoubleSpinBox>(form, "doubleSpinBoxMax")->value(), 50.0);
    QCOMPARE(child<QDoubleSpinBox>(form, "doubleSpinBoxMin")->value(), -50.0);
    auto* box = form.findChild<QDoubleSpinBox*>(field);
    QVERIFY(box);
    box->setValue(typed);
    QCOMPARE(box->value(), shown);
    float lo = 0, hi = 0;
    form.graph(1)->getRange(lo, hi);
    QCOMPARE(lo, minimum);
    QCOMPARE(hi, maximum);
    // graph(0) is not selected, so it keeps the upper limit of 10000.
    form.graph(0)->getRange(lo, hi);
    QCOMPARE(hi, 10000.0f);
}

void tst_GraphForm::scaleFieldsChangeNoPlotWithoutAChannel()
{
    GraphForm form(EegDeviceType::Kovrelina);
    // With auto scale off the channel combo stays at index 0, so the fields reach no plot and
    // every plot keeps -10000 to 10000.
    child<QCheckBox>(form, "checkBoxAutoScale")->setChecked(false);
    child<QDoubleSpinBox>(form, "doubleSpinBoxMax")->setValue(10);
    child<QDoubleSpinBox>(form, "doubleSpinBoxMin")->setValue(5);
    for (int j = 0; j < 8; ++j) {
        float lo = 0, hi = 0;
        form.graph(j)->getRange(lo, hi);
        QCOMPARE(lo, -10000.0f);
        QCOMPARE(hi, 10000.0f);
    }
}

void tst_GraphForm::uncheckingAutoScaleEnablesTheScaleControls()
{
    GraphForm form(EegDeviceType::Kovrelina);
    auto* automatic = child<QCheckBox>(form, "checkBoxAutoScale");
    auto* channel = child<QComboBox>(form, "comboBoxScaleNumChannel");
    auto* maximum = child<QDoubleSpinBox>(form, "doubleSpinBoxMax");
    auto* minimum = child<QDoubleSpinBox>(form, "doubleSpinBoxMin");
    QVERIFY(automatic->isChecked());
    QVERIFY(!channel->isEnabled() && !maximum->isEnabled() && !minimum->isEnabled());
    automatic->setChecked(false);
    QCOMPARE(channel->currentIndex(), 0);
    QVERIFY(channel->isEnabled() && maximum->isEnabled() && minimum->isEnabled());
    channel->setCurrentIndex(4);
    // Checking auto scale again resets the channel to 0 and the maximum field to 0, and disables
    // all three controls.
    automatic->setChecked(true);
    QCOMPARE(channel->currentIndex(), 0);
    QCOMPARE(maximum->value(), 0.0);
    QVERIFY(!channel->isEnabled() && !maximum->isEnabled() && !minimum->isEnabled());
}

void tst_GraphForm::timeListActsOnlyOnceShown()
{
    GraphForm form(EegDeviceType::Kovrelina);
    auto batch = makeBatch(100, allKeys(), [](int, int i) { return 1e-4 * std::sin(i * 0.1); });
    for (int b = 0; b < 6; ++b)
        form.onNewEegData(EegDeviceType::Kovrelina, batch);
    auto* time = child<QComboBox>(form, "comboBox");
    // Before the form has been shown, a new time choice leaves the stored 100 samples as they are.
    time->setCurrentIndex(3);
    QCOMPARE(form.graph(0)->storedSamples(), 100);

    markShown(form);
    // Once shown, index 0 clears the plots and skips the warm-up, so three batches store 300
    // samples.
    time->setCurrentIndex(0); // 2 s: cleared, and no warm-up
    QCOMPARE(form.graph(0)->storedSamples(), 0);
    for (int b = 0; b < 3; ++b)
        form.onNewEegData(EegDeviceType::Kovrelina, batch);
    QCOMPARE(form.graph(0)->storedSamples(), 300);
    for (int b = 0; b < 20; ++b)
        form.onNewEegData(EegDeviceType::Kovrelina, batch);
    // Twenty-three batches would be 2300 samples; the store is capped at 2000, two seconds at 1000
    // samples per second.
    QCOMPARE(form.graph(0)->storedSamples(), 2000);
}

void tst_GraphForm::closeAsksForTheSettingsScreen()
{
    GraphForm form(EegDeviceType::Kovrelina);
    QSignalSpy spy(&form, &GraphForm::screenRequested);
    child<QPushButton>(form, "pushButtonExit")->click();
    QCOMPARE(spy.count(), 1);
    // One click on the exit button emits screenRequested once, with 2 as its argument.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

// Needs a display with OpenGL (Xvfb with Mesa); CTest runs this test a second time under xvfb-run.
// The picture is kept beside the test as graphform.png.
void tst_GraphForm::showsEightLiveTracesOnADisplay()
{
    if (!haveOpenGl())
        QSKIP("No OpenGL context on this platform: the screenshot is taken under xvfb-run");
    GraphForm form(EegDeviceType::Kovrelina);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1523, 1097);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The console's emulation: noise with a 10 Hz rhythm, in 10 ms batches.
    QRandomGenerator random(7);
    int index = 0;
    auto emulated = [&](int key, int i) {
        // Key k gets a 10 Hz sine of (20 + 5k) µV, 25 µV for key 1, plus uniform noise within ±5
        // µV.
        return (20 + 5 * key) * 1e-6 * std::sin(2 * Pi * 10 * i / 1000.0) + (random.generateDouble() - 0.5) * 10e-6;
    };
    for (int b = 0; b < 120; ++b) {
        form.onNewEegData(EegDeviceType::Kovrelina, makeBatch(10, allKeys(), emulated, index));
        index += 10;
        // Handling events every 20 batches lets repaints happen while data keeps arriving.
        if (b % 20 == 0)
            QCoreApplication::processEvents();
    }
    // QTRY_COMPARE processes events while polling, until the count reaches 700 or the timeout is
    // hit.
    QTRY_COMPARE(form.graph(0)->storedSamples(), 700);
    QCoreApplication::processEvents();
    // The plots clear to black.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.pixelColor(5, 5).lightness() < 250);
    QVERIFY(shot.save(QCoreApplication::applicationDirPath() + "/graphform.png"));
    for (int j = 0; j < 8; ++j) {
        DeviceDataGraph* g = form.graph(j);
        const QRect area(g->mapTo(&form, QPoint(50, 20)), g->mapTo(&form, QPoint(g->width() - 5, g->height() - 15)));
        int coloured = 0;
        int white = 0;
        for (int y = area.top(); y < area.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = area.left(); x < area.right(); ++x) {
                const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
                const int high = std::max({r, g, b}), low = std::min({r, g, b});
                // Coloured means bright with the channels far apart; (200, 60, 60) has a spread of
                // 140, more than half of 200, so it counts.
                if (high > 128 && high - low > high / 2)
                    ++coloured;
                else if (low >= 250)
                    ++white;
            }
        }
        // Each plot needs more than 300 pixels of trace colour and more than 300 white pixels.
        QVERIFY2(coloured > 300, qPrintable(QString("plot %1: %2 coloured pixels").arg(j + 1).arg(coloured)));
        QVERIFY2(white > 300, qPrintable(QString("plot %1: %2 white pixels").arg(j + 1).arg(white)));
        // The title is written above the plot area, centred.
        const QPoint titleAt = g->mapTo(&form, QPoint((g->width() - 55) / 2 + 50, 12));
        int titleInk = 0;
        for (int y = titleAt.y() - 8; y <= titleAt.y(); ++y)
            for (int x = titleAt.x(); x < titleAt.x() + 50; ++x)
                if (shot.pixelColor(x, y).lightness() >= 250)
                    ++titleInk;
        QVERIFY2(titleInk > 10, qPrintable(QString("plot %1 has no title").arg(j + 1)));
    }
    form.close();
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_GraphForm)
#include "tst_GraphForm.moc"
