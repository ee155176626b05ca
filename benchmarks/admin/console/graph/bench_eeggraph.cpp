// The live EEG graph's cost: the band-pass filter bank in ns per channel-sample for each order
// (eight channels, 100-sample blocks), and, on a display with OpenGL (e.g.
// LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24"), the time to add a 10 ms batch to eight 20 s plots at
// 1000 Hz and to paint them, p50 and p99. Build it in a Release folder for figures that mean
// something.

#include "BandPassFilter.h"
#include "DeviceDataGraph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const double Pi = 3.14159265358979323846;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

void benchFilters()
{
    std::printf("Band-pass filter bank, 8 channels, 100-sample blocks, 1000 Hz, 1 .. 20 Hz\n");
    std::vector<std::vector<float>> data(8, std::vector<float>(100));
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 100; ++i)
            data[size_t(c)][size_t(i)] = float(50 * std::sin(2 * Pi * 10 * i / 1000.0) + c);
    float* channels[8];
    for (int c = 0; c < 8; ++c)
        channels[c] = data[size_t(c)].data();
    for (int order = 1; order <= 8; ++order) {
        BandPassFilter* filter = globalBandPassFilter(order);
        filter->setup(order, 1000, 10.5, 19);
        const int blocks = 20000;
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int b = 0; b < blocks; ++b)
                filter->process(100, channels);
            runs.push_back(double(timer.nsecsElapsed()) / (double(blocks) * 100 * 8));
        }
        std::printf("  order %d: %.1f ns per channel-sample (median of 5 runs)\n", order, percentile(runs, 0.5));
    }
}

// Counts its paints, so that a frame is timed until every plot has been drawn and shown.
class CountedGraph : public DeviceDataGraph
{
public:
    using DeviceDataGraph::DeviceDataGraph;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        DeviceDataGraph::paintEvent(event);
        ++paints;
    }
};

void benchPlots()
{
    const bool display = QGuiApplication::platformName() != QLatin1String("offscreen") && QOpenGLContext().create();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<CountedGraph*> graphs;
    for (int j = 0; j < 8; ++j) {
        auto* g = new CountedGraph(&window);
        g->setAutoRange(true);
        g->setSampleRate(1000);
        g->setSeconds(20);
        g->setTimeGrid(20, 0);
        g->setTitle(QStringLiteral("Канал %1").arg(j + 1));
        g->setMargins(50, 5, 15, 20);
        layout->addWidget(g);
        graphs.push_back(g);
    }
    window.resize(1523, 1000);
    if (display) {
        // Until the window is exposed a repaint draws nothing, and its time would mean nothing.
        window.show();
        QElapsedTimer exposure;
        exposure.start();
        while (!window.windowHandle()->isExposed() && exposure.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
    }
    int index = 0;
    auto nextBatch = [&]() {
        QVector<double> batch(10);
        for (double& v : batch) {
            v = 40 * std::sin(2 * Pi * 10 * index / 1000.0) + 10 * std::sin(index * 0.37);
            ++index;
        }
        return batch;
    };
    // A full window first: the plots then scroll, as they do after 20 s.
    for (int b = 0; b < 2000; ++b) {
        const QVector<double> batch = nextBatch();
        for (CountedGraph* g : graphs)
            g->addData(batch);
    }
    std::vector<double> adds;
    std::vector<double> paints;
    const auto allPainted = [&] {
        return std::all_of(graphs.begin(), graphs.end(), [](const CountedGraph* g) { return g->paints > 0; });
    };
    const auto anyPending = [&] {
        return std::any_of(graphs.begin(), graphs.end(), [](const CountedGraph* g) { return g->repaintPending(); });
    };
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    for (int round = 0; round < 500; ++round) {
        if (display) {
            // A screen frame after the last paint the plots ask for their next frame at once, so
            // the time from a batch to its frame on the screen is the cost of that frame.
            while (anyPending() || sinceFrame.elapsed() < 20)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            for (CountedGraph* g : graphs)
                g->paints = 0;
        }
        const QVector<double> batch = nextBatch();
        QElapsedTimer timer;
        timer.start();
        for (CountedGraph* g : graphs)
            g->addData(batch);
        adds.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (display) {
            // Each plot's frame timer draws its frame and asks for the paint; the frame ends
            // when every plot has painted and the window's backing store went to the X server,
            // which the same event pass does.
            timer.restart();
            while (!allPainted() && timer.elapsed() < 2000)
                QCoreApplication::processEvents();
            paints.push_back(double(timer.nsecsElapsed()) / 1e6);
            sinceFrame.restart();
        }
    }
    std::printf("Eight 20 s plots at 1000 Hz, 10 ms batches (%s)\n", display ? "on a display" : "no display");
    std::printf("  add a batch to eight plots: p50 %.3f ms, p99 %.3f ms\n", percentile(adds, 0.5), percentile(adds, 0.99));
    if (display)
        std::printf("  paint the eight plots: p50 %.2f ms, p99 %.2f ms\n", percentile(paints, 0.5),
                    percentile(paints, 0.99));
    else
        std::printf("  painting needs a display with OpenGL: run under xvfb-run\n");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchFilters();
    benchPlots();
    return 0;
}
