#pragma once

#include "UI/GUIWidget/gui_ButtonFace.h"

#include <cstdint>

class QPainter;
class QRect;

namespace UIWidgets {

// The background record of a plain panel or label: a stored value, a background type (an image
// after construction) and its source text (static, not owned).
class PanelBackground {
public:
    PanelBackground();

    void set(const KVariant& value, int32_t type, const char* source);
    const KVariant& value() const { return m_record.value; }
    int32_t type() const { return m_record.style.backgroundType; }
    const char* source() const { return m_record.style.background; }
    // Paints the background over `rect`. 0.
    int32_t paint(QPainter& painter, const QRect& rect) const;

private:
    ButtonFace m_record;
};

} // namespace UIWidgets
