/*
 * Designs a digital Butterworth band-pass in three steps. It takes the analog low-pass prototype
 * poles, maps each through the bilinear transform and a low-pass to band-pass substitution into
 * digital poles and zeros, and turns each entry into one biquad. The cascade is then scaled
 * through the first section's numerator so that its gain equals normalGain at the band's centre.
 * The analog layout is cached by order, while the digital layout and the sections are rewritten by
 * every setup(). Eight static filters of maximum order 1 to 8 are looked up by order.
 */
#include "BandPassFilter.h"

#include <cmath>
#include <limits>

namespace {

using Complex = std::complex<double>;

const double Pi = 3.14159265358979323846;
const double Infinity = std::numeric_limits<double>::infinity();

bool isInfinite(const Complex& c)
{
    // Only the real part is tested, because infinite zeros are stored as (+inf, 0).
    return std::isinf(c.real());
}

// Poles of the analog Butterworth low-pass of the given order (cut-off 1 rad/s), zeros at
// infinity. Kept while the order stays the same.
void designAnalogPrototype(PoleZeroLayout& analog, int order)
{
    // cachedOrder starts at -1, so the first call always designs.
    if (order == analog.cachedOrder)
        return;
    analog.cachedOrder = order;
    analog.count = 0;
    int entry = 0;
    for (int i = 0; i < order / 2; ++i) {
        // Left-half-plane angles: for order 2 and i = 0, theta = 3π/4, giving the pole (-0.707,
        // 0.707).
        const double theta = Pi / 2 + (2 * i + 1) * Pi / (2 * order);
        const Complex p(std::cos(theta), std::sin(theta));
        analog.entries[entry++] = {p, std::conj(p), Complex(Infinity, 0.0), Complex(Infinity, -0.0)};
        analog.count += 2;
    }
    if (order % 2 == 1) {
        // Only pole1 and zero1 of this odd-order entry are read later, by bandPassTransform.
        analog.entries[entry] = {Complex(-1, 0), Complex(0, 0), Complex(Infinity, 0), Complex(0, 0)};
        analog.count += 1;
    }
}

struct BandPassMap
{
    double a = 0;
    double b = 0;
    double ab2 = 0;

    // One analog pole or zero to its pair of digital band-pass roots (bilinear transform, then
    // the low-pass to band-pass substitution).
    std::pair<Complex, Complex> transform(Complex c) const
    {
        // Maps an infinite analog zero to digital zeros at z = -1 and z = +1, which gives nulls at
        // Nyquist and DC.
        if (isInfinite(c))
            return {Complex(-1, 0), Complex(1, 0)};
        // Applies the bilinear map with unit prewarp: s becomes (1 + s) / (1 - s).
        c = (1.0 + c) / (1.0 - c);
        const double t = b * b * (a * a - 1);
        const Complex v = std::sqrt(4.0 * (t + 1) * c * c + 8.0 * (t - 1) * c + 4.0 * (t + 1));
        const Complex d = 2.0 * (b - 1) * c + 2.0 * (1 + b);
        return {(ab2 * c + ab2 - v) / d, (ab2 * c + ab2 + v) / d};
    }
};

void bandPassTransform(const PoleZeroLayout& analog, PoleZeroLayout& digital, double fc, double fw)
{
    // fc and fw are in cycles per sample, wc2 is the lower edge and wc the upper edge in radians
    // per sample. For example fc = 0.1 and fw = 0.02 give ww = 0.1257, wc2 = 0.5655 and wc =
    // 0.6912.
    const double ww = 2 * Pi * fw;
    double wc2 = 2 * Pi * fc - ww / 2;
    double wc = wc2 + ww;
    digital.count = 0;
    // The clamps keep both edges strictly inside (0, π), where the cos and tan below are
    // evaluated.
    if (wc2 < 1e-8)
        wc2 = 1e-8;
    if (wc > Pi - 1e-8)
        wc = Pi - 1e-8;

    BandPassMap map;
    map.a = std::cos((wc + wc2) / 2) / std::cos((wc - wc2) / 2);
    map.b = 1 / std::tan((wc - wc2) / 2);
    map.ab2 = 2 * map.a * map.b;

    int entry = 0;
    const int pairs = analog.count / 2;
    // Each analog conjugate pair yields two digital entries (four poles), each root paired with
    // its conjugate.
    for (int i = 0; i < pairs; ++i) {
        const auto p = map.transform(analog.entries[i].pole1);
        const auto z = map.transform(analog.entries[i].zero1);
        digital.entries[entry++] = {p.first, std::conj(p.first), z.first, std::conj(z.first)};
        digital.entries[entry++] = {p.second, std::conj(p.second), z.second, std::conj(z.second)};
        digital.count += 4;
    }
    // The odd real pole yields one entry holding both of its mapped roots.
    if (analog.count % 2 == 1) {
        const auto p = map.transform(analog.entries[pairs].pole1);
        const auto z = map.transform(analog.entries[pairs].zero1);
        digital.entries[entry] = {p.first, p.second, z.first, z.second};
        digital.count += 2;
    }

    // The analog layout's normalFrequency is never set here, so w0 stays 0. The centre then
    // becomes 2·atan(√(tan(wc/2)·tan(wc2/2))), the geometric mean of the edges in prewarped terms.
    const double w0 = analog.normalFrequency;
    digital.normalFrequency = 2 * std::atan(std::sqrt(std::tan((wc + w0) / 2) * std::tan((wc2 + w0) / 2)));
    digital.normalGain = analog.normalGain;
}

// Coefficients of a quadratic with the two given roots (conjugates or two real roots).
void quadraticFromRoots(const Complex& r1, const Complex& r2, double& c1, double& c2)
{
    // A root with a nonzero imaginary part is taken as half a conjugate pair: (z−r)(z−r*) = z² −
    // 2Re(r)z + |r|².
    if (r1.imag() != 0) {
        c1 = -2 * r1.real();
        c2 = std::norm(r1);
    } else {
        c1 = -(r1.real() + r2.real());
        c2 = r1.real() * r2.real();
    }
}

std::complex<double> responseOf(const SecondOrderSection* sections, int count, double f)
{
    const double w = 2 * Pi * f;
    // These are z⁻¹ and z⁻² evaluated on the unit circle at w.
    const Complex z1(std::cos(-w), std::sin(-w));
    const Complex z2(std::cos(-2 * w), std::sin(-2 * w));
    Complex numerator(1, 0);
    Complex denominator(1, 0);
    for (int i = 0; i < count; ++i) {
        const SecondOrderSection& s = sections[i];
        numerator *= s.b0 + s.b1 * z1 + s.b2 * z2;
        denominator *= 1.0 + s.a1 * z1 + s.a2 * z2;
    }
    return numerator / denominator;
}

} // namespace

BandPassFilter::BandPassFilter(int maxOrder, SecondOrderSection* sections, PoleZeroEntry* digitalEntries,
                               PoleZeroEntry* analogEntries)
    : m_maxOrder(maxOrder), m_sections(sections)
{
    m_digital.capacity = 2 * maxOrder;
    m_digital.entries = digitalEntries;
    m_analog.capacity = maxOrder;
    m_analog.entries = analogEntries;
}

bool BandPassFilter::setup(int order, double sampleRate, double centreHz, double widthHz)
{
    // Writing !(sampleRate > 0) also refuses NaN.
    if (order < 1 || order > m_maxOrder || !(sampleRate > 0))
        return false;
    designAnalogPrototype(m_analog, order);
    bandPassTransform(m_analog, m_digital, centreHz / sampleRate, widthHz / sampleRate);

    // The digital count is always 2·order (4 per pair plus 2 for an odd pole), so this gives one
    // section per order. Order 3 gives 6, which gives 3.
    m_sectionsInUse = (m_digital.count + 1) / 2;
    for (int i = 0; i < m_sectionsInUse; ++i) {
        const PoleZeroEntry& entry = m_digital.entries[i];
        SecondOrderSection& s = m_sections[i];
        s.a0 = 1;
        s.b0 = 1;
        quadraticFromRoots(entry.pole1, entry.pole2, s.a1, s.a2);
        quadraticFromRoots(entry.zero1, entry.zero2, s.b1, s.b2);
    }
    // This must come after the loop, because frequencyResponse reads the sections with b0 = 1 and
    // m_sectionsInUse already set. Scaling only section 0 scales the whole cascade.
    const double gain = m_digital.normalGain / std::abs(frequencyResponse(m_digital.normalFrequency / (2 * Pi)));
    m_sections[0].b0 *= gain;
    m_sections[0].b1 *= gain;
    m_sections[0].b2 *= gain;
    return true;
}

std::complex<double> BandPassFilter::frequencyResponse(double f) const
{
    return responseOf(m_sections, m_sectionsInUse, f);
}

namespace {
// Built in order 1 .. 8 during static initialisation, all in this file.
FixedBandPassFilter<1> filter1;
FixedBandPassFilter<2> filter2;
FixedBandPassFilter<3> filter3;
FixedBandPassFilter<4> filter4;
FixedBandPassFilter<5> filter5;
FixedBandPassFilter<6> filter6;
FixedBandPassFilter<7> filter7;
FixedBandPassFilter<8> filter8;
// filters[i] has maximum order i + 1, which the lookup below relies on.
BandPassFilter* const filters[8] = {&filter1, &filter2, &filter3, &filter4,
                                    &filter5, &filter6, &filter7, &filter8};
} // namespace

BandPassFilter* globalBandPassFilter(int order)
{
    return order >= 1 && order <= 8 ? filters[order - 1] : nullptr;
}
