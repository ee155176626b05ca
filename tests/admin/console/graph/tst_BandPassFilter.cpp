/*
 * Checks the band-pass cascade against independent numbers: section coefficients for worked
 * examples, gains at the band edges and centre, the whole magnitude response against a closed-form
 * bilinear Butterworth formula, and the amplitude of sines actually passed through process().
 * Other cases cover the alternating tiny guard added at the first section's input, repeated setup,
 * state reset, refused designs and the global bank of filters of orders one to eight. setup()
 * takes the order, sample rate, centre and width in hertz, and a FixedBandPassFilter<N> accepts at
 * most order N.
 */
#include "BandPassFilter.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const double Pi = 3.14159265358979323846;

// Any order outside 1..7 gets the eight-section filter, so a caller asking for 0 or 9 still gets
// an object; setup() then decides whether the order fits.
std::unique_ptr<BandPassFilter> makeFilter(int order)
{
    switch (order) {
    case 1: return std::make_unique<FixedBandPassFilter<1>>();
    case 2: return std::make_unique<FixedBandPassFilter<2>>();
    case 3: return std::make_unique<FixedBandPassFilter<3>>();
    case 4: return std::make_unique<FixedBandPassFilter<4>>();
    case 5: return std::make_unique<FixedBandPassFilter<5>>();
    case 6: return std::make_unique<FixedBandPassFilter<6>>();
    case 7: return std::make_unique<FixedBandPassFilter<7>>();
    default: return std::make_unique<FixedBandPassFilter<8>>();
    }
}

double gainAt(const BandPassFilter& filter, double hz, double rate)
{
    // frequencyResponse() takes the frequency as a fraction of the sample rate: 10 Hz at 1000 Hz
    // is 0.01.
    return std::abs(filter.frequencyResponse(hz / rate));
}

// The magnitude of a Butterworth band-pass of the given order made by the bilinear transform
// with its -3 dB edges at lowHz and highHz, written from the analog prototype.
double butterworthBandPassGain(int order, double rate, double lowHz, double highHz, double hz)
{
    // Prewarped frequency; at 0 Hz it is 0 and the band-pass gain is 0, which also keeps the
    // division below from dividing by zero.
    const double t = std::tan(Pi * hz / rate);
    if (t == 0)
        return 0;
    const double t1 = std::tan(Pi * lowHz / rate);
    const double t2 = std::tan(Pi * highHz / rate);
    // Maps the band-pass onto a low-pass: omega is 0 where t*t equals t1*t2 and exactly -1 or +1
    // at the low and high edges, so every order gives 1/sqrt(2) there.
    const double omega = (t * t - t1 * t2) / (t * (t2 - t1));
    // Raising omega squared to the order is what steepens the skirts as the order grows.
    return 1 / std::sqrt(1 + std::pow(omega * omega, order));
}

// Eight copies of one signal with a pointer into each, the layout process() reads and overwrites
// in place.
struct Channels
{
    std::vector<std::vector<float>> data = std::vector<std::vector<float>>(8);
    float* pointers[8] = {};

    explicit Channels(const std::vector<float>& samples)
    {
        for (int c = 0; c < 8; ++c) {
            data[c] = samples;
            pointers[c] = data[c].data();
        }
    }
};

} // namespace

class tst_BandPassFilter : public QObject
{
    Q_OBJECT

private slots:
    void designedSectionsMatchTheWorkedExamples_data();
    void designedSectionsMatchTheWorkedExamples();
    void bandEdgesAndCentreHaveTheirGains_data();
    void bandEdgesAndCentreHaveTheirGains();
    void responseIsTheBilinearButterworthBandPass_data();
    void responseIsTheBilinearButterworthBandPass();
    void order4At500HzHasAlternatingNumerators();
    void filteredSineTakesTheDesignedGain_data();
    void filteredSineTakesTheDesignedGain();
    void guardsAlternateAndContinueAcrossCalls();
    void secondSetupGivesTheSameSections();
    void resetZeroesStatesButKeepsGuards();
    void refusesOrdersItCannotHold();
    void globalBankHoldsOrdersOneToEight();
};

void tst_BandPassFilter::designedSectionsMatchTheWorkedExamples_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVector<double>>("expected"); // a1, a2, b1, b2, b0
    // At 1000 Hz with centre 10.5 and width 9.5 (edges 5.75 and 15.25 Hz), order 2 gives two
    // sections: the first has a (1, 2, 1) numerator scaled by the overall gain, the second a plain
    // (1, -2, 1).
    QTest::newRow("order 2, first") << 2 << 0
                                    << QVector<double>{-1.937312411, 0.944392846, 0.001708851, 0.000854426, 0.000854426};
    QTest::newRow("order 2, second") << 2 << 1 << QVector<double>{-1.971542334, 0.973164935, -2, 1, 1};
    // Order 1 is one section whose numerator is g(1 - z^-2), with a b1 of minus zero.
    QTest::newRow("order 1") << 1 << 0 << QVector<double>{-1.938661419, 0.942022860, -0.0, -0.028988570, 0.028988570};
}

void tst_BandPassFilter::designedSectionsMatchTheWorkedExamples()
{
    QFETCH(int, order);
    QFETCH(int, index);
    QFETCH(QVector<double>, expected);
    auto filter = makeFilter(order);
    QVERIFY(filter->setup(order, 1000, 10.5, 9.5));
    QCOMPARE(filter->sectionCount(), order);
    const SecondOrderSection& s = filter->section(index);
    const double actual[5] = {s.a1, s.a2, s.b1, s.b2, s.b0};
    // Every coefficient must agree to within 6e-10.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(std::abs(actual[i] - expected[i]) < 6e-10,
                 qPrintable(QString("coefficient %1: %2 vs %3").arg(i).arg(actual[i], 0, 'g', 12).arg(expected[i])));
    QCOMPARE(s.a0, 1.0);
    // The comparison above cannot tell -0.0 from 0.0, so the sign of the order-1 b1 is checked on
    // its own.
    if (order == 1)
        QVERIFY(std::signbit(s.b1));
}

void tst_BandPassFilter::bandEdgesAndCentreHaveTheirGains_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("gain");
    // The edges are 10.5 minus and plus 9.5/2, that is 5.75 and 15.25 Hz, where a Butterworth
    // band-pass has gain 1/sqrt(2) whatever its order.
    for (int order : {1, 2}) {
        QTest::addRow("order %d, 5.75 Hz", order) << order << 1000.0 << 5.75 << 0.707107;
        QTest::addRow("order %d, 15.25 Hz", order) << order << 1000.0 << 15.25 << 0.707107;
        // At 9.365551 Hz the expected gain is exactly 1: it is where tan(pi*f/1000) equals the
        // geometric mean of the two edges' tangents, below the arithmetic centre 10.5, which at
        // order 2 only reaches 0.998701.
        QTest::addRow("order %d, normal frequency", order) << order << 1000.0 << 9.365551 << 1.0;
    }
    QTest::newRow("order 2, centre") << 2 << 1000.0 << 10.5 << 0.998701;
    QTest::newRow("order 4 at 500 Hz, 5.75 Hz") << 4 << 500.0 << 5.75 << 0.707107;
    QTest::newRow("order 4 at 500 Hz, 15.25 Hz") << 4 << 500.0 << 15.25 << 0.707107;
}

void tst_BandPassFilter::bandEdgesAndCentreHaveTheirGains()
{
    QFETCH(int, order);
    QFETCH(double, rate);
    QFETCH(double, hz);
    QFETCH(double, gain);
    auto filter = makeFilter(order);
    QVERIFY(filter->setup(order, rate, 10.5, 9.5));
    QVERIFY2(std::abs(gainAt(*filter, hz, rate) - gain) < 5e-7, qPrintable(QString::number(gainAt(*filter, hz, rate), 'g', 10)));
    // normalFrequency() is expected in radians per sample: 2*pi*9.365551/1000, about 0.05885.
    if (hz == 9.365551)
        QVERIFY(std::abs(filter->normalFrequency() - 2 * Pi * 9.365551 / 1000) < 5e-9);
}

void tst_BandPassFilter::responseIsTheBilinearButterworthBandPass_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("width");
    // Pairs of (centre, width): among them a 0.05 Hz band near 35 Hz, a band from 2.5 to 3.5 Hz,
    // and one from 40 to 80 Hz.
    const QVector<QPair<double, double>> bands = {{10.5, 9.5}, {10, 5}, {35.025, 34.975}, {3, 1}, {60, 40}};
    // Eight orders, two rates and five bands make 80 rows.
    for (int order = 1; order <= 8; ++order)
        for (double rate : {500.0, 1000.0})
            for (const auto& band : bands)
                QTest::addRow("order %d, %g Hz, %g +- %g", order, rate, band.first, band.second / 2)
                    << order << rate << band.first << band.second;
}

void tst_BandPassFilter::responseIsTheBilinearButterworthBandPass()
{
    QFETCH(int, order);
    QFETCH(double, rate);
    QFETCH(double, centre);
    QFETCH(double, width);
    auto filter = makeFilter(order);
    QVERIFY(filter->setup(order, rate, centre, width));
    const double low = centre - width / 2;
    const double high = centre + width / 2;
    // Tests 501 frequencies from 0 Hz up to and including the Nyquist frequency; at Nyquist the
    // tangent is very large and both gains come out near 0.
    for (int i = 0; i <= 500; ++i) {
        const double hz = rate / 2 * i / 500;
        const double expected = butterworthBandPassGain(order, rate, low, high, hz);
        const double actual = gainAt(*filter, hz, rate);
        QVERIFY2(std::abs(actual - expected) < 1e-6,
                 qPrintable(QString("%1 Hz: %2 vs %3").arg(hz).arg(actual, 0, 'g', 10).arg(expected, 0, 'g', 10)));
    }
}

void tst_BandPassFilter::order4At500HzHasAlternatingNumerators()
{
    FixedBandPassFilter<4> filter;
    QVERIFY(filter.setup(4, 500, 10.5, 9.5));
    QCOMPARE(filter.sectionCount(), 4);
    const SecondOrderSection& first = filter.section(0);
    QVERIFY2(std::abs(first.b0 - 0.0000109117) < 5e-11, qPrintable(QString::number(first.b0, 'g', 10)));
    QVERIFY(std::abs(first.b1 - 2 * first.b0) < 1e-15);
    QVERIFY(std::abs(first.b2 - first.b0) < 1e-15);
    // After the gain-carrying first section, the numerators alternate (1, -2, 1), (1, 2, 1), (1,
    // -2, 1).
    const double numerators[3][3] = {{1, -2, 1}, {1, 2, 1}, {1, -2, 1}};
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(filter.section(i).b0, numerators[i - 1][0]);
        QCOMPARE(filter.section(i).b1, numerators[i - 1][1]);
        QCOMPARE(filter.section(i).b2, numerators[i - 1][2]);
    }
}

void tst_BandPassFilter::filteredSineTakesTheDesignedGain_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("hz");
    for (int order : {1, 4, 8})
        for (double hz : {3.0, 5.75, 10.5, 15.25, 40.0})
            QTest::addRow("order %d, %g Hz", order, hz) << order << hz;
}

// The samples that come out of the cascade carry the amplitude that the designed response
// promises, on every channel.
void tst_BandPassFilter::filteredSineTakesTheDesignedGain()
{
    QFETCH(int, order);
    QFETCH(double, hz);
    const double rate = 1000;
    auto filter = makeFilter(order);
    QVERIFY(filter->setup(order, rate, 10.5, 9.5));
    // Six seconds at 1000 Hz, fed in blocks of 100 so that the section states must carry across
    // calls; only the last 1000 samples are measured, long after the start.
    const int count = 6000;
    std::vector<float> sine(count);
    for (int n = 0; n < count; ++n)
        sine[n] = static_cast<float>(100 * std::sin(2 * Pi * hz * n / rate));
    Channels channels(sine);
    for (int start = 0; start < count; start += 100) {
        float* block[8];
        for (int c = 0; c < 8; ++c)
            block[c] = channels.pointers[c] + start;
        filter->process(100, block);
    }
    // The expected peak is 100 times the designed gain; the tolerance of 0.01 plus 0.2% leaves
    // room for float samples and sampled crests that miss the true peak.
    const double expected = 100 * gainAt(*filter, hz, rate);
    for (int c = 0; c < 8; ++c) {
        double peak = 0;
        for (int n = count - 1000; n < count; ++n)
            peak = std::max(peak, std::abs(double(channels.data[c][n])));
        QVERIFY2(std::abs(peak - expected) < 0.01 + expected * 2e-3,
                 qPrintable(QString("channel %1: %2 vs %3").arg(c).arg(peak).arg(expected)));
    }
}

// Silence through a fresh order-1 filter shows the guard that entered the first section at
// each sample: -1e-8, +1e-8, -1e-8, then +1e-8 at the start of the next call.
void tst_BandPassFilter::guardsAlternateAndContinueAcrossCalls()
{
    FixedBandPassFilter<1> filter;
    QVERIFY(filter.setup(1, 1000, 10.5, 9.5));
    const SecondOrderSection s = filter.section(0);
    double s1 = 0, s2 = 0;
    // One direct-form II step: w takes the input (0), the feedback and the guard, y the
    // feed-forward terms, and the two states then shift by one.
    auto expectedOutput = [&](double guard) {
        const double w = ((0 - s.a1 * s1) - s.a2 * s2) + guard;
        const double y = (s.b1 * s1 + s.b0 * w) + s.b2 * s2;
        s2 = s1;
        s1 = w;
        return static_cast<float>(y);
    };
    // Three samples in one call, then one in a second call: the fourth expected value uses +1e-8,
    // so the guard's sign goes on from the first call instead of starting over.
    Channels first(std::vector<float>(3, 0.0f));
    filter.process(3, first.pointers);
    Channels second(std::vector<float>(1, 0.0f));
    filter.process(1, second.pointers);
    const float y0 = expectedOutput(-1e-8);
    const float y1 = expectedOutput(+1e-8);
    const float y2 = expectedOutput(-1e-8);
    const float y3 = expectedOutput(+1e-8);
    // From rest, y0 is b0 times the first guard, and b0 is positive, so a negative y0 shows that
    // the sequence starts at -1e-8.
    QVERIFY(y0 < 0);
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(first.data[c][0], y0);
        QCOMPARE(first.data[c][1], y1);
        QCOMPARE(first.data[c][2], y2);
        QCOMPARE(second.data[c][0], y3);
    }
}

void tst_BandPassFilter::secondSetupGivesTheSameSections()
{
    FixedBandPassFilter<8> filter;
    // The same 8-section filter is designed at order 8 and then at order 3; each time a second
    // identical setup must reproduce the coefficients, so nothing left over from an earlier design
    // leaks in.
    for (int order : {8, 3}) {
        QVERIFY(filter.setup(order, 500, 20, 10));
        std::vector<SecondOrderSection> before;
        for (int i = 0; i < order; ++i)
            before.push_back(filter.section(i));
        QVERIFY(filter.setup(order, 500, 20, 10));
        QCOMPARE(filter.sectionCount(), order);
        for (int i = 0; i < order; ++i) {
            QCOMPARE(filter.section(i).a1, before[i].a1);
            QCOMPARE(filter.section(i).a2, before[i].a2);
            QCOMPARE(filter.section(i).b0, before[i].b0);
            QCOMPARE(filter.section(i).b1, before[i].b1);
            QCOMPARE(filter.section(i).b2, before[i].b2);
        }
    }
}

// After a reset the filter answers an impulse as a fresh one whose guards are in the same phase.
void tst_BandPassFilter::resetZeroesStatesButKeepsGuards()
{
    FixedBandPassFilter<2> used;
    FixedBandPassFilter<2> fresh;
    QVERIFY(used.setup(2, 1000, 10.5, 9.5));
    QVERIFY(fresh.setup(2, 1000, 10.5, 9.5));
    // Different inputs leave the two filters in different states, but both have taken seven
    // samples.
    Channels noise(std::vector<float>{5, -3, 8, 1, -7, 2, 4});
    used.process(7, noise.pointers);
    Channels noiseForFresh(std::vector<float>(7, 0.0f));
    fresh.process(7, noiseForFresh.pointers); // the same number of samples: the same guard phase
    used.resetStates();
    fresh.resetStates();
    std::vector<float> impulse(50, 0.0f);
    impulse[0] = 1;
    Channels a(impulse), b(impulse);
    used.process(50, a.pointers);
    fresh.process(50, b.pointers);
    // Equal impulse responses show that resetStates() cleared the states and left both guard
    // phases equal.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(a.data[c], b.data[c]);
}

void tst_BandPassFilter::refusesOrdersItCannotHold()
{
    FixedBandPassFilter<3> filter;
    QVERIFY(!filter.setup(4, 1000, 10.5, 9.5));
    QVERIFY(!filter.setup(0, 1000, 10.5, 9.5));
    QVERIFY(!filter.setup(2, 0, 10.5, 9.5));
    // A refused setup (an order above three, order 0, or a rate of 0) leaves no sections.
    QCOMPARE(filter.sectionCount(), 0);
    // Without a design the filter passes nothing and still takes samples.
    Channels silence(std::vector<float>{1, 2, 3});
    filter.process(3, silence.pointers);
    QCOMPARE(silence.data[0], (std::vector<float>{0, 0, 0}));
}

void tst_BandPassFilter::globalBankHoldsOrdersOneToEight()
{
    // globalBandPassFilter() returns null outside 1..8 and otherwise a filter whose maxOrder()
    // equals the order asked for.
    QVERIFY(!globalBandPassFilter(0));
    QVERIFY(!globalBandPassFilter(9));
    for (int order = 1; order <= 8; ++order) {
        BandPassFilter* filter = globalBandPassFilter(order);
        QVERIFY(filter);
        QCOMPARE(filter->maxOrder(), order);
        QVERIFY(filter->setup(order, 1000, 10.5, 9.5));
        QCOMPARE(filter->sectionCount(), order);
    }
}

QTEST_GUILESS_MAIN(tst_BandPassFilter)
#include "tst_BandPassFilter.moc"
