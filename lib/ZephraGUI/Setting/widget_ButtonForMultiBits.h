#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include <QString>

#include <cstdint>
#include <map>

namespace ZEPHRA {

// A button over chosen bits of one or more integer parameters: on when every controlled bit is
// set, off when none is, partial (state 2) when they disagree or nothing is controlled. A release
// sets all the bits of an off or partial button and clears those of an on button; bits outside
// the masks are kept. A mask of 0 stands for the whole parameter being 0. The state always comes
// from the model: the mode and local state cannot be changed. GUI thread only.
class WidgetButtonForMultiBits : public UIWidgets::PAButton {
    Q_OBJECT
public:
    enum State : int32_t { StateOff = 0, StateOn = 1, StatePartial = 2 };

    // A look type outside 0..6 takes the faces of type 2.
    WidgetButtonForMultiBits(QWidget* parent, int32_t lookType, int32_t holdTime);

    // Binds the slot to the parameter and controls its `mask` bits there; an entry already held
    // for the slot stays beside the new one. 0.
    int32_t addParameter(const QString& name, uint32_t mask, uint32_t slot, bool repaint);

    int32_t lookType() const { return m_lookType; }
    int32_t state() const override;
    bool isOn() const override;
    // Sets (index 1 or 2) or clears (index 0) the controlled bits, then tells `stateChanged`.
    // 0x80000000 for an index outside the three states; the confirm flag is not used.
    int32_t setState(int32_t index, bool confirm) override;
    // Refused: 0x80000000.
    int32_t setButtonMode(uint32_t mode) override;
    // Ignored: the button always works on its parameters.
    void setUseModelState(bool useModelState) override;

private:
    int32_t m_lookType;
    std::multimap<uint32_t, uint32_t> m_entries;
};

} // namespace ZEPHRA
