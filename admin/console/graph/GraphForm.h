#pragma once

#include "common/eeg/EegDeviceTypes.h"

#include <QVector>
#include <QWidget>

#include <array>
#include <vector>

namespace Ui {
class GraphForm;
}
class DeviceDataGraph;

// The console's live EEG screen: eight plots of band-pass filtered channels with controls for
// band, filter order, time window, unit and vertical scale. The console's main window creates
// it for screen 4 and hands it every batch of samples while it is shown.
class GraphForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PlotCount = 8;

    // deviceType: the configured EEG device type, which chooses the channel keys and the rate.
    explicit GraphForm(VEXO_EEG_DEVICES deviceType, QWidget* parent = nullptr);
    ~GraphForm() override;

    void retranslate();
    // The sample-map keys read for plot 1 .. 8, by device type (empty for a type without them).
    static QVector<int> channelKeysFor(VEXO_EEG_DEVICES deviceType);
    static int sampleRateFor(VEXO_EEG_DEVICES deviceType);
    DeviceDataGraph* graph(int index) const { return m_graphs[size_t(index)]; }

signals:
    void childClosing();
    // The close button asks for this screen (the settings editor, 2).
    void screenRequested(int screen);

public slots:
    void onNewEegData(VEXO_EEG_DEVICES dev, VEXO_EEG_DATA_LIST lst);

private slots:
    void on_spinBoxRate_valueChanged(int value);
    void on_comboBoxHzStart_currentIndexChanged(int index);
    void on_comboBoxHzEnd_currentIndexChanged(int index);
    void on_comboBox_currentIndexChanged(int index);
    void on_comboBoxVoltage_currentIndexChanged(int index);
    void on_pushButtonClear_clicked();
    void on_checkBoxAutoScale_stateChanged(int state);
    void on_comboBoxScaleNumChannel_currentIndexChanged(int index);
    void on_doubleSpinBoxMax_valueChanged(double value);
    void on_doubleSpinBoxMin_valueChanged(double value);
    void on_pushButtonExit_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void processBlock();
    void setUpFilters();
    void restartDisplay();
    DeviceDataGraph* selectedGraph() const;

    Ui::GraphForm* ui = nullptr;
    std::array<DeviceDataGraph*, PlotCount> m_graphs{};
    bool m_shown = false;
    int m_filterOrder = 8;
    double m_bandStartHz = 1.0;
    double m_bandEndHz = 20.0;
    bool m_warmUpPending = true;
    std::array<std::vector<float>, PlotCount> m_warmUpBuffers;
    std::array<std::vector<float>, PlotCount> m_blockBuffers;
    QVector<int> m_channelKeys;
    VEXO_EEG_DEVICES m_deviceType = 0;
    int m_sampleRate = 1000;
};
