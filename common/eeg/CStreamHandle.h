#pragma once

#include "common/platform/StreamNetwork.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// One opened stream as its worker pulls it: the network's inlet and the channel count read
// when the inlet was created. `failed` is set when the network reported an error on a pull.
struct StreamInlet
{
    StreamNetwork* network = nullptr;
    StreamNetwork::Inlet inlet = nullptr;
    int channelCount = 0;
    bool failed = false;
};

// One lab-streaming stream that a device receives samples from: knows the stream's kind by the
// end of its name, pulls everything the inlet holds and hands it on as one frame. Created by
// the device on the GUI thread, then used and deleted only by the stream's worker.
class CStreamHandle : public QObject
{
    Q_OBJECT

public:
    enum STREAM_TYPE {
        ST_NONE = 0,
        ST_EYETRACKER_GAZE = 1,
        ST_EYETRACKER_LANDMARKS = 2,
        ST_EYETRACKER_LANDMARKS_AUX = 3,
        ST_EYETRACKER_EVENTS = 4,
        ST_EYETRACKER_ROI = 5,
        ST_EYETRACKER_EYES_VIDEO = 6,
        ST_EYETRACKER_FACE_VIDEO = 7,
        ST_EYETRACKER_EYES_POSITION = 8,
        ST_EYETRACKER_PUPIL_REFLEX = 9,
        ST_VESKO_EEG = 10,
        ST_VESKO_MOTION = 11,
        ST_VESKO_RX = 12,
        ST_VESKO_DC = 13,
        ST_SENSORS_EVENTS = 14,
        ST_WB_PPG = 15,
        ST_WB_ECG = 16,
        ST_WB_SCR = 17,
        ST_WB_MOTION = 18,
        ST_PPG_PPG = 19,
    };
    Q_ENUM(STREAM_TYPE)

    explicit CStreamHandle(STREAM_TYPE type);

    // A new handle for the types 1-19 (the caller owns it), null for any other value.
    static CStreamHandle* Create(const STREAM_TYPE& type);
    static STREAM_TYPE StreamTypeFromName(QString name);

    bool IsChannelFormatSupported(int channelFormat) const;
    STREAM_TYPE StreamType() const { return m_StreamType; }

    // Pulls everything waiting with the element type of the format and emits one frame; false
    // when nothing was emitted.
    bool Pull(StreamInlet& inlet, int channelFormat);
    template <typename T>
    bool PullChunk(StreamInlet& inlet);

    // The pool threads a device's workers may hold at once, with the server client's jobs.
    static constexpr int MinPoolThreads = 25;

signals:
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<char> > frame, std::vector<double> timestamps);
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<int16_t> > frame, std::vector<double> timestamps);
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<int32_t> > frame, std::vector<double> timestamps);
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<float> > frame, std::vector<double> timestamps);
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<double> > frame, std::vector<double> timestamps);
    void FrameReceived(CStreamHandle::STREAM_TYPE type, std::vector<std::vector<std::string> > frame, std::vector<double> timestamps);

private:
    const STREAM_TYPE m_StreamType;
};

Q_DECLARE_METATYPE(std::string)
