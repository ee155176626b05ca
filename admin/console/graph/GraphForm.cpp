/*
 * Turns batches of EEG sample maps into eight filtered plots. onNewEegData spreads each sample's
 * values over eight block buffers by the device's channel keys. processBlock then drops batches
 * during a warm-up, scales each value to the chosen unit, zeroes implausible Tarn values, runs the
 * block through the shared band-pass filter of the chosen order and hands it to the plots. Control
 * handlers re-set the shared filters and the plots' windows and ranges. Most of them also go
 * through restartDisplay, which clears the plots once the form has been shown and restarts the
 * warm-up.
 */
#include "GraphForm.h"

#include "BandPassFilter.h"
#include "DeviceDataGraph.h"
#include "ui_GraphForm.h"

#include <QResizeEvent>
#include <QShowEvent>

#include <cmath>
#include <cstdint>

namespace {
// A Tarn headset reports a lost electrode as a huge value; it is shown as 0.
constexpr std::int64_t TarnImplausibleMicrovolts = 374000;
// Batches are shown once the warm-up has collected more than this many samples a plot.
constexpr size_t WarmUpSamples = 500;
} // namespace

GraphForm::GraphForm(VEXO_EEG_DEVICES deviceType, QWidget* parent)
    : QWidget(parent), ui(new Ui::GraphForm), m_deviceType(deviceType)
{
    ui->setupUi(this);
    m_graphs = {ui->openGLWidgetGraph1, ui->openGLWidgetGraph2, ui->openGLWidgetGraph3, ui->openGLWidgetGraph4,
                ui->openGLWidgetGraph5, ui->openGLWidgetGraph6, ui->openGLWidgetGraph7, ui->openGLWidgetGraph8};
    // The filters are shared per order, 1 to 8, so their states from any earlier use are cleared
    // before the first block.
    for (int order = 1; order <= 8; ++order)
        globalBandPassFilter(order)->resetStates();
    m_channelKeys = channelKeysFor(deviceType);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowFlags(Qt::FramelessWindowHint);
    m_sampleRate = sampleRateFor(deviceType);
    for (int i = 0; i < PlotCount; ++i) {
        DeviceDataGraph* g = m_graphs[size_t(i)];
        g->setAutoRange(true);
        g->setSampleRate(m_sampleRate);
        g->setReservedSeconds(0);
        g->setSeconds(5);
        g->setTimeGrid(5, 0);
        g->setTitle(tr("Канал %1").arg(i + 1));
        g->setLabelFlags(true, true);
        // Margins are given as left, right, bottom, top.
        g->setMargins(50, 5, 15, 20);
    }
    // This runs after m_sampleRate is read, since the setup uses it. The band is the default 1 to
    // 20 Hz until a band combo box changes it.
    setUpFilters();
}

GraphForm::~GraphForm()
{
    delete ui;
}

QVector<int> GraphForm::channelKeysFor(VEXO_EEG_DEVICES deviceType)
{
    switch (deviceType) {
    case EegDeviceType::Kovrelina: return {1, 2, 3, 4, 5, 6, 7, 8};
    case EegDeviceType::QZD52: return {36, 37, 38, 39, 40, 26, 27, 28};
    case EegDeviceType::Tarn: return {2, 3, 5, 1, 4, 8, 6, 7};
    // Any other type gets no keys, and every plot then receives zeros.
    default: return {};
    }
}

int GraphForm::sampleRateFor(VEXO_EEG_DEVICES deviceType)
{
    // The rate goes both to the plots and to the filter setup.
    return deviceType == EegDeviceType::Tarn ? 500 : 1000;
}

void GraphForm::retranslate()
{
    // retranslateUi resets only the designer's texts, so the plot titles are set again in the new
    // language.
    ui->retranslateUi(this);
    for (int i = 0; i < PlotCount; ++i)
        m_graphs[size_t(i)]->setTitle(tr("Канал %1").arg(i + 1));
}

void GraphForm::onNewEegData(VEXO_EEG_DEVICES, VEXO_EEG_DATA_LIST lst)
{
    // Each map is one sample instant. Plot j gets the value under key m_channelKeys[j], so all
    // eight block buffers grow to the same length.
    for (const QMap<int, double>& sample : qAsConst(lst)) {
        for (int j = 0; j < PlotCount; ++j) {
            // A device type without keys, or a sample without the key, plots 0.
            const double value = j < m_channelKeys.size() ? sample.value(m_channelKeys[j], 0.0) : 0.0;
            m_blockBuffers[size_t(j)].push_back(float(value));
        }
    }
    processBlock();
    // The buffers are emptied after every batch, so the next batch starts from nothing; warm-up
    // samples live apart in m_warmUpBuffers.
    for (auto& buffer : m_blockBuffers)
        buffer.clear();
}

void GraphForm::processBlock()
{
    // Only plot 1's count is checked, since the buffers grow together. With batches of 100,
    // batches 1 to 5 reach 500 and are dropped. Batch 6 reaches 600, ends the warm-up and is
    // shown. No dropped sample reaches the filter.
    if (m_warmUpPending) {
        for (int j = 0; j < PlotCount; ++j)
            m_warmUpBuffers[size_t(j)].insert(m_warmUpBuffers[size_t(j)].end(), m_blockBuffers[size_t(j)].begin(),
                                              m_blockBuffers[size_t(j)].end());
        if (m_warmUpBuffers[0].size() <= WarmUpSamples)
            return;
        for (auto& buffer : m_warmUpBuffers)
            buffer.clear();
        m_warmUpPending = false;
    }

    const int n = int(m_blockBuffers[0].size());
    const int unit = ui->comboBoxVoltage->currentIndex();
    // Unit choice 0 multiplies by 1000000, choice 1 by 1000, any other by 1.
    const double factor = unit == 0 ? 1000000.0 : unit == 1 ? 1000.0 : 1.0;
    const bool zeroImplausible = m_deviceType == EegDeviceType::Tarn;
    float* channels[PlotCount];
    for (int j = 0; j < PlotCount; ++j) {
        std::vector<float>& block = m_blockBuffers[size_t(j)];
        for (float& x : block) {
            // The test reads the incoming value times 1000000, whatever unit is chosen. 0.0004
            // gives 400 and is kept, then scaled; 0.5 gives 500000 and becomes 0. The negated
            // comparison also counts NaN and infinity as implausible.
            const float magnitude = std::abs(x * 1000000.0f);
            // Beyond what a 64-bit count of microvolts holds it is implausible all the more.
            const bool implausible =
                zeroImplausible && (!(magnitude < 9.0e18f) || std::int64_t(magnitude) >= TarnImplausibleMicrovolts);
            x = implausible ? 0.0f : float(double(x) * factor);
        }
        // The filter gets pointers to the block buffers, and those same buffers are what the plots
        // then receive.
        channels[j] = block.data();
    }
    // When no filter is returned for the chosen order, the scaled block goes to the plots as it
    // is.
    if (BandPassFilter* filter = globalBandPassFilter(m_filterOrder))
        filter->process(n, channels);
    for (int j = 0; j < PlotCount; ++j) {
        const std::vector<float>& block = m_blockBuffers[size_t(j)];
        m_graphs[size_t(j)]->addData(QVector<double>(block.begin(), block.end()));
    }
}

void GraphForm::setUpFilters()
{
    // The chosen band is the band passed: its edges are the -3 dB points.
    const double centre = (m_bandStartHz + m_bandEndHz) / 2;
    // A band of 1 to 20 Hz gives centre 10.5 and width 19, and each of the eight orders' filters
    // is set up with them.
    const double width = m_bandEndHz - m_bandStartHz;
    for (int order = 1; order <= 8; ++order)
        globalBandPassFilter(order)->setup(order, m_sampleRate, centre, width);
}

void GraphForm::restartDisplay()
{
    // Before the first show the plots are left as they are, but the warm-up is still re-armed, so
    // the next batches up to 500 samples are dropped.
    if (m_shown)
        for (DeviceDataGraph* g : m_graphs)
            g->clearData();
    m_warmUpPending = true;
}

DeviceDataGraph* GraphForm::selectedGraph() const
{
    const int k = ui->comboBoxScaleNumChannel->currentIndex();
    // Scale combo index 0 selects no plot; index k selects plot k.
    return k >= 1 && k <= PlotCount ? m_graphs[size_t(k - 1)] : nullptr;
}

void GraphForm::on_spinBoxRate_valueChanged(int value)
{
    m_filterOrder = value;
    restartDisplay();
}

void GraphForm::on_comboBoxHzStart_currentIndexChanged(int index)
{
    static const double starts[] = {0.05, 0.1, 0.5, 1.0, 2.5, 5.0};
    // Index 2 gives 0.5 Hz. An index outside the list, such as -1 from an emptied combo box, gives
    // 0 Hz.
    m_bandStartHz = index >= 0 && index < 6 ? starts[index] : 0.0;
    setUpFilters();
    restartDisplay();
}

void GraphForm::on_comboBoxHzEnd_currentIndexChanged(int index)
{
    static const double ends[] = {15, 20, 25, 30, 40, 50, 70};
    // Index 0 gives 15 Hz and index 6 gives 70 Hz; outside the list the end is 0 Hz.
    m_bandEndHz = index >= 0 && index < 7 ? ends[index] : 0.0;
    setUpFilters();
    restartDisplay();
}

void GraphForm::on_comboBox_currentIndexChanged(int index)
{
    // Index 0 is 2 seconds, 1 is 5 and 3 is 20; any other, 2 included, is 10.
    const int seconds = index == 0 ? 2 : index == 1 ? 5 : index == 3 ? 20 : 10;
    // Before the first show the choice is ignored, and the plots keep the 5 seconds set in the
    // constructor.
    if (!m_shown)
        return;
    for (DeviceDataGraph* g : m_graphs) {
        // The grid gets one time division per second of the window and no value lines.
        g->setTimeGrid(seconds, 0);
        g->setSeconds(seconds);
    }
}

void GraphForm::on_comboBoxVoltage_currentIndexChanged(int)
{
    restartDisplay();
}

void GraphForm::on_pushButtonClear_clicked()
{
    restartDisplay();
}

void GraphForm::on_checkBoxAutoScale_stateChanged(int)
{
    const bool automatic = ui->checkBoxAutoScale->isChecked();
    for (DeviceDataGraph* g : m_graphs)
        g->setAutoRange(automatic);
    // Going automatic zeroes the manual fields and selects no plot before those controls are
    // disabled.
    if (automatic) {
        ui->doubleSpinBoxMax->setValue(0);
        ui->doubleSpinBoxMin->setValue(0);
        ui->comboBoxScaleNumChannel->setCurrentIndex(0);
    }
    ui->doubleSpinBoxMax->setEnabled(!automatic);
    ui->doubleSpinBoxMin->setEnabled(!automatic);
    ui->comboBoxScaleNumChannel->setEnabled(!automatic);
}

void GraphForm::on_comboBoxScaleNumChannel_currentIndexChanged(int index)
{
    // Index k loads plot k's range into the spin boxes, and index 0 zeroes and disables them.
    // Other values change nothing.
    if (index >= 1 && index <= PlotCount) {
        ui->doubleSpinBoxMax->setEnabled(true);
        ui->doubleSpinBoxMin->setEnabled(true);
        float minimum = 0, maximum = 0;
        m_graphs[size_t(index - 1)]->getRange(minimum, maximum);
        ui->doubleSpinBoxMax->setValue(double(maximum));
        ui->doubleSpinBoxMin->setValue(double(minimum));
    } else if (index == 0) {
        ui->doubleSpinBoxMax->setValue(0);
        ui->doubleSpinBoxMin->setValue(0);
        ui->doubleSpinBoxMax->setEnabled(false);
        ui->doubleSpinBoxMin->setEnabled(false);
    }
}

void GraphForm::on_doubleSpinBoxMax_valueChanged(double value)
{
    DeviceDataGraph* g = selectedGraph();
    if (!g)
        return;
    float minimum = 0, maximum = 0;
    g->getRange(minimum, maximum);
    // The maximum stays at least 1 above the minimum.
    if (value < double(minimum) + 1) {
        // With minimum -50, a value of -49.5 is put back to -49.
        ui->doubleSpinBoxMax->setValue(double(minimum) + 1);
        maximum = minimum + 1;
    } else {
        maximum = float(value);
    }
    g->setRange(minimum, maximum);
}

void GraphForm::on_doubleSpinBoxMin_valueChanged(double value)
{
    DeviceDataGraph* g = selectedGraph();
    if (!g)
        return;
    float minimum = 0, maximum = 0;
    g->getRange(minimum, maximum);
    // A value above the maximum puts the minimum 1 below it: with maximum 100, a value of 120
    // becomes 99.
    if (value > double(maximum)) {
        ui->doubleSpinBoxMin->setValue(double(maximum) - 1);
        minimum = maximum - 1;
    } else {
        minimum = float(value);
    }
    g->setRange(minimum, maximum);
}

void GraphForm::on_pushButtonExit_clicked()
{
    emit screenRequested(2);
}

void GraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QFrame* frames[PlotCount] = {ui->frameGraph1, ui->frameGraph2, ui->frameGraph3, ui->frameGraph4,
                                       ui->frameGraph5, ui->frameGraph6, ui->frameGraph7, ui->frameGraph8};
    // Each plot is placed at 0, 0 with its frame's size, so it covers that frame after every
    // resize.
    for (int i = 0; i < PlotCount; ++i)
        m_graphs[size_t(i)]->setGeometry(0, 0, frames[i]->width(), frames[i]->height());
}

void GraphForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // From here on, clearing and time-window changes reach the plots.
    m_shown = true;
}
