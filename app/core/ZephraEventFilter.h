#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace ZEPHRA {

// The application's native event filter. The editor's windows would log power-management
// broadcasts addressed to them; the window system here sends none, so every event passes on.
class ZephraEventFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // The log name of a power event: "PBT_APMSUSPEND" (4) ... "PBT_POWERSETTINGCHANGE"
    // (0x8013), "Unknown" for any other value.
    static const char* powerEventName(uint32_t event);
};

} // namespace ZEPHRA
