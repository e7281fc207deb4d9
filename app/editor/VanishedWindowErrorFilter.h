#pragma once

#include <QAbstractNativeEventFilter>

namespace ZEPHRA {

// When a modal window hides, the toolkit's X11 platform looks for the window under the pointer,
// one window at a time and with requests it does not check. The window manager destroys the
// hidden window's frame meanwhile, and the next request names a window that is gone: the toolkit
// prints that BadWindow error of TranslateCoords as a warning, after any box answered with the
// mouse. Nothing went wrong; this filter takes exactly that error and lets every other one pass.
class VanishedWindowErrorFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};

} // namespace ZEPHRA
