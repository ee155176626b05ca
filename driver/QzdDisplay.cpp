// The amplifier's screen: the application's uploads, the status page's view of the device, and
// the display thread's part in an acquisition's start and stop.
#include "QzdDevice.h"

#include "ModelTables.h"
#include "platform/Tick.h"

#include <cstring>

namespace qzd {

namespace {

// The tick difference is unsigned, so the elapsed time stays right when the tick counter wraps.
constexpr uint32_t kScreenPauseMs = 200;

} // namespace

void CQZD::StartDisplay()
{
    // The snapshot runs on the display thread and takes m_recordsLock itself.
    m_display.StartThread([this](DisplayStatus& status) { return DisplaySnapshot(status); });
}

void CQZD::EndDisplay()
{
    m_display.EndThread();
}

void CQZD::BlankScreen()
{
    // An upload needs the application's display mode; the automatic one is restored after.
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        // UploadBitmap refuses in mode 0, so mode 1 is set first. The lock is released before the
        // upload because UploadBitmap takes the same non-recursive mutex.
        m_displayMode = 1;
    }
    UploadBitmap(nullptr, kScreenModeBitmap, "");
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_displayMode = 0;
}

bool CQZD::DisplaySnapshot(DisplayStatus& out)
{
    std::lock_guard<std::mutex> guard(m_recordsLock);
    const int model = m_model.load();
    // The display thread draws only during an acquisition, on a model with a screen, in the
    // automatic mode 0.
    if (!m_acquiring.load() || models::ScreenWidth(model) == 0 || m_displayMode != 0)
        return false;
    out.model = model;
    out.state = m_state;
    out.dataMode = m_dataMode.load();
    out.rateCode = m_rateCode.load();
    out.lastCounter = m_counters.last;
    std::memcpy(out.impedance, m_lastReadings, sizeof out.impedance);
    for (int k = 0; k < DisplayStatus::kLabels; ++k) {
        out.channels[k] = m_setup.channels[k];
        out.references[k] = m_setup.references[k];
    }
    return true;
}

int CQZD::UploadBitmap(const uint8_t* bitmap, uint16_t modeWord, const char* text)
{
    {
        std::lock_guard<std::mutex> guard(m_recordsLock);
        if (models::ScreenWidth(m_model.load()) == 0 || m_displayMode == 0
            || TickCount() - m_lastScreenUpdate <= kScreenPauseMs)
            return -2;
    }
    Canvas canvas;
    if (modeWord == kScreenModePage)
        DrawScreenText(text, canvas);
    // For a page, or with no bitmap, the canvas is sent; for a page it holds the drawn text.
    const uint8_t* image = bitmap && modeWord != kScreenModePage ? bitmap : canvas.Bits().data();
    // The reader runs during the send, as in Transact, so the screen's reply can be parsed.
    StartReader();
    const int result = m_display.SendScreen(image, modeWord, m_acquiring.load());
    StopReader();
    // A refused image starts the pause as well.
    std::lock_guard<std::mutex> guard(m_recordsLock);
    m_lastScreenUpdate = TickCount();
    return result;
}

int CQZD::SetBitmap(HBITMAP bitmap)
{
    return UploadBitmap(reinterpret_cast<const uint8_t*>(bitmap), kScreenModeBitmap, "");
}

int CQZD::SaveBitmap(HBITMAP bitmap)
{
    // Unlike SetBitmap, a null bitmap here is rejected with -3 rather than blanking the screen.
    if (!bitmap)
        return -3;
    return UploadBitmap(reinterpret_cast<const uint8_t*>(bitmap), kScreenModeSave, "");
}

int CQZD::ShowText(const char* text)
{
    return UploadBitmap(nullptr, kScreenModePage, text);
}

} // namespace qzd
