#pragma once

#include <complex>

// One biquad of the cascade: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct SecondOrderSection
{
    double a0 = 0;
    double a1 = 0;
    double a2 = 0;
    double b1 = 0;
    double b2 = 0;
    double b0 = 0;
};

// A conjugate (or real) pair of poles and of zeros; an infinite zero is (+inf, 0).
struct PoleZeroEntry
{
    std::complex<double> pole1;
    std::complex<double> pole2;
    std::complex<double> zero1;
    std::complex<double> zero2;
};

// Poles and zeros of one stage of the design, over storage owned by the filter.
struct PoleZeroLayout
{
    int count = 0;
    int capacity = 0;
    PoleZeroEntry* entries = nullptr;
    double normalFrequency = 0;
    double normalGain = 1;
    int cachedOrder = -1; // analog prototype only
};

// Direct-form-II state of one section of one channel.
struct SectionState
{
    double s1 = 0;
    double s2 = 0;
};

// A digital Butterworth band-pass of up to its maximum order, filtering eight channels in place
// with a state per channel. Storage is fixed inside the object: nothing is allocated after
// construction, so the graph window can run it on every batch.
class BandPassFilter
{
public:
    static constexpr int ChannelCount = 8;

    virtual ~BandPassFilter() = default;
    BandPassFilter(const BandPassFilter&) = delete;
    BandPassFilter& operator=(const BandPassFilter&) = delete;

    // Designs an order-`order` band-pass whose -3 dB edges lie at centreHz -/+ widthHz/2 (within
    // the limits of 0 and Nyquist) with unit gain at the band's centre. Channel states are kept.
    // Refused (false) for an order outside 1 .. maxOrder() or a sample rate that is not positive.
    bool setup(int order, double sampleRate, double centreHz, double widthHz);
    // Filters sampleCount samples of each of the eight arrays in place.
    virtual void process(int sampleCount, float* const channels[ChannelCount]) = 0;
    // Zeroes every section state; the guards keep their phase.
    virtual void resetStates() = 0;

    int maxOrder() const { return m_maxOrder; }
    int sectionCount() const { return m_sectionsInUse; }
    const SecondOrderSection& section(int i) const { return m_sections[i]; }
    // Complex response at f cycles per sample.
    std::complex<double> frequencyResponse(double f) const;
    // Radians per sample at which the gain is exactly 1.
    double normalFrequency() const { return m_digital.normalFrequency; }

protected:
    BandPassFilter(int maxOrder, SecondOrderSection* sections, PoleZeroEntry* digitalEntries,
                   PoleZeroEntry* analogEntries);

    const int m_maxOrder;
    int m_sectionsInUse = 0;
    SecondOrderSection* const m_sections;
    PoleZeroLayout m_digital;
    PoleZeroLayout m_analog;
};

// The filter of maximum order N with its own storage and its own processing routine.
template <int N>
class FixedBandPassFilter final : public BandPassFilter
{
public:
    FixedBandPassFilter() : BandPassFilter(N, m_sectionStorage, m_digitalStorage, m_analogStorage) {}

    void process(int sampleCount, float* const channels[ChannelCount]) override
    {
        if (sampleCount <= 0)
            return;
        // The first section always runs; the rest only as far as they are in use.
        const int sections = m_sectionsInUse < 1 ? 1 : m_sectionsInUse;
        for (int c = 0; c < ChannelCount; ++c) {
            float* samples = channels[c];
            if (!samples)
                continue;
            Channel& channel = m_channels[c];
            if (sections == N)
                runChannel<N>(channel, samples, sampleCount);
            else
                runChannelUpTo(channel, samples, sampleCount, sections);
        }
    }

    void resetStates() override
    {
        for (Channel& channel : m_channels)
            for (SectionState& state : channel.states)
                state = SectionState();
    }

private:
    // The guard keeps the recursion off denormals for silent input; it alternates in sign at
    // every sample so that it adds no offset.
    struct Channel
    {
        double guard = 1e-8;
        SectionState states[N];
    };

    static inline double runSection(const SecondOrderSection& s, SectionState& st, double x, double guard)
    {
        const double w = ((x - s.a1 * st.s1) - s.a2 * st.s2) + guard;
        const double y = (s.b1 * st.s1 + s.b0 * w) + s.b2 * st.s2;
        st.s2 = st.s1;
        st.s1 = w;
        return y;
    }

    template <int Sections>
    void runChannel(Channel& channel, float* samples, int count)
    {
        for (int n = 0; n < count; ++n) {
            channel.guard = -channel.guard;
            double y = runSection(m_sectionStorage[0], channel.states[0], samples[n], channel.guard);
            for (int k = 1; k < Sections; ++k)
                y = runSection(m_sectionStorage[k], channel.states[k], y, 0.0);
            samples[n] = static_cast<float>(y);
        }
    }

    void runChannelUpTo(Channel& channel, float* samples, int count, int sections)
    {
        for (int n = 0; n < count; ++n) {
            channel.guard = -channel.guard;
            double y = runSection(m_sectionStorage[0], channel.states[0], samples[n], channel.guard);
            for (int k = 1; k < sections; ++k)
                y = runSection(m_sectionStorage[k], channel.states[k], y, 0.0);
            samples[n] = static_cast<float>(y);
        }
    }

    SecondOrderSection m_sectionStorage[N];
    PoleZeroEntry m_digitalStorage[N];
    PoleZeroEntry m_analogStorage[(N + 1) / 2];
    Channel m_channels[ChannelCount];
};

// The console's eight filters, orders 1 .. 8, kept for the life of the program so that a
// reopened graph window goes on with the coefficients and states it left. Null for any other
// order. GUI thread only.
BandPassFilter* globalBandPassFilter(int order);
