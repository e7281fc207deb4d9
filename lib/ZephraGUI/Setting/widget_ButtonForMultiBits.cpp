/*
 * Folds masked bits from several model parameters into one off, on or partial button. addParameter
 * records slot and mask pairs in m_entries; state() reads the bound parameters afresh, judges each
 * entry through entryState and merges the verdicts, while setState walks the same entries to write
 * the bits back. No copy of the result is kept here, so a change in the model shows up at the next
 * call of state().
 */
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "klib/KVariant.h"

#include <array>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFont = 12;
    // Used by lookOf as a row of kLooks without a further check, so it has to stay below
    // kLookCount.
    constexpr int32_t kFallbackType = 2;

    // The three faces of one look type: off, on, partial.
    struct Look {
        // The three arrays below are indexed by State, so their order has to stay off, on,
        // partial.
        int32_t backgroundType;
        std::array<const char*, 3> textColour;
        std::array<const char*, 3> image;
        std::array<const char*, 3> imageWhenHandled;
    };

    // The row number is the look type, so inserting or reordering rows changes what callers get.
    // Rows 0, 2, 4 and 6 reuse the off image for partial, which makes those two states look the
    // same; rows 1, 3 and 5 have a partial image of their own.
    const Look kLooks[] = {
        { UIWidgets::BackgroundNinePatch, { "#dadada", "#1c1c1c", "#dadada" },
            { ":/Common/Button/bt_off", ":/Common/Button/bt_on", ":/Common/Button/bt_off" },
            { ":/Common/Button/bt_off_handled", ":/Common/Button/bt_on_handled", ":/Common/Button/bt_off_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/UserLevel/bt_arw_right_off", ":/Setting/UserLevel/bt_arw_right_on",
                ":/Setting/UserLevel/bt_arw_right_partial" },
            { ":/Setting/UserLevel/bt_arw_right_off_handled", ":/Setting/UserLevel/bt_arw_right_on_handled",
                ":/Setting/UserLevel/bt_arw_right_partial_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/RecallSafe/bt_sf_off", ":/Setting/RecallSafe/bt_sf_on", ":/Setting/RecallSafe/bt_sf_off" },
            { ":/Setting/RecallSafe/bt_sf_off_handled", ":/Setting/RecallSafe/bt_sf_on_handled",
                ":/Setting/RecallSafe/bt_sf_off_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/RecallSafe/bt_arw_off", ":/Setting/RecallSafe/bt_arw_on",
                ":/Setting/RecallSafe/bt_arw_partial" },
            { ":/Setting/RecallSafe/bt_arw_off_handled", ":/Setting/RecallSafe/bt_arw_on_handled",
                ":/Setting/RecallSafe/bt_arw_partial_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/RecallSafe/bt_rnd_off", ":/Setting/RecallSafe/bt_rnd_on", ":/Setting/RecallSafe/bt_rnd_off" },
            { ":/Setting/RecallSafe/bt_rnd_off_handled", ":/Setting/RecallSafe/bt_rnd_on_handled",
                ":/Setting/RecallSafe/bt_rnd_off_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/UserLevel/bt_arw_off", ":/Setting/UserLevel/bt_arw_on", ":/Setting/UserLevel/bt_arw_partial" },
            { ":/Setting/UserLevel/bt_arw_off_handled", ":/Setting/UserLevel/bt_arw_on_handled",
                ":/Setting/UserLevel/bt_arw_partial_handled" } },
        { UIWidgets::BackgroundImage, { "#FFFFFF", "#FFFFFF", "#FFFFFF" },
            { ":/Setting/UserLevel/bt_rnd_off", ":/Setting/UserLevel/bt_rnd_on", ":/Setting/UserLevel/bt_rnd_off" },
            { ":/Setting/UserLevel/bt_rnd_off_handled", ":/Setting/UserLevel/bt_rnd_on_handled",
                ":/Setting/UserLevel/bt_rnd_off_handled" } },
    };
    constexpr int32_t kLookCount = static_cast<int32_t>(sizeof(kLooks) / sizeof(kLooks[0]));

    // Types 0 to 6 pick their own row; -1 or 7 would index outside the table and gets row 2
    // instead.
    const Look& lookOf(int32_t type)
    {
        return kLooks[type >= 0 && type < kLookCount ? type : kFallbackType];
    }

    // With mask 0x6, value 0x7 is on because both bits are set, 0x2 is partial and 0x1 is off,
    // since bit 0 is not controlled.
    int32_t entryState(uint32_t value, uint32_t mask)
    {
        // Has to come before the general test: with a mask of 0, set would equal mask for every
        // value and the entry would always read as on.
        if (mask == 0)
            return value == 0 ? WidgetButtonForMultiBits::StateOn : WidgetButtonForMultiBits::StateOff;
        const uint32_t set = value & mask;
        if (set == mask)
            return WidgetButtonForMultiBits::StateOn;
        return set != 0 ? WidgetButtonForMultiBits::StatePartial : WidgetButtonForMultiBits::StateOff;
    }

    // The unsigned cast keeps the bit pattern for masking, so a stored -1 becomes 0xFFFFFFFF.
    uint32_t bitsOf(ModelFramework::IModelData& data)
    {
        int32_t error = 0;
        return static_cast<uint32_t>(data.getValue(0, nullptr, &error).getInteger());
    }
} // namespace

WidgetButtonForMultiBits::WidgetButtonForMultiBits(QWidget* parent, int32_t lookType, int32_t holdTime)
    : UIWidgets::PAButton(parent, 0, QString(), holdTime)
    , m_lookType(lookType)
{
    const Look& look = lookOf(lookType);
    // Faces are added in State order and carry their index as value; setState later reads that
    // value to decide between setting and clearing.
    for (int32_t index = StateOff; index <= StatePartial; ++index) {
        const size_t face = static_cast<size_t>(index);
        addState(KVariant(index), kFont, look.textColour[face], nullptr, nullptr, look.backgroundType, look.image[face],
            look.imageWhenHandled[face]);
    }
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int32_t WidgetButtonForMultiBits::addParameter(const QString& name, uint32_t mask, uint32_t slot, bool repaint)
{
    setParameterName(name, slot, repaint);
    // A multimap adds and never replaces: two calls with one slot leave two masks, both applied to
    // whatever modelData returns for that slot.
    m_entries.emplace(slot, mask);
    return UIWidgets::kResultOk;
}

int32_t WidgetButtonForMultiBits::state() const
{
    // This start value is also the answer when there are no entries or none has model data.
    int32_t result = StatePartial;
    bool first = true;
    for (const auto& entry : m_entries) {
        ModelFramework::IModelData* data = modelData(entry.first);
        if (data == nullptr)
            continue;
        const int32_t current = entryState(bitsOf(*data), entry.second);
        // The first readable entry sets the verdict and the others must match it. On and on give
        // on, while on and off end the loop as partial; entries without data have no vote.
        if (first) {
            result = current;
            first = false;
        } else if (current != result) {
            return StatePartial;
        }
    }
    return result;
}

bool WidgetButtonForMultiBits::isOn() const
{
    return state() == StateOn;
}

int32_t WidgetButtonForMultiBits::setState(int32_t index, bool)
{
    if (index < 0 || index >= stateCount())
        return UIWidgets::kResultFailed;
    // Partial cannot be written as such, so index 2 is folded onto the on face and sets all the
    // bits.
    const UIWidgets::ButtonFace* target = stateFace(index < StateOn ? index : StateOn);
    const bool setting = target != nullptr && target->value.getInteger() != 0;
    for (const auto& entry : m_entries) {
        ModelFramework::IModelData* data = modelData(entry.first);
        if (data == nullptr)
            continue;
        const uint32_t mask = entry.second;
        uint32_t next = 0;
        // Read, change, write back: for value 0x9 and mask 0x6, setting gives 0xF and clearing
        // gives 0x9, so bits 0 and 3 survive. A mask of 0 has no bits to merge and writes plain 0,
        // the value entryState counts as on.
        if (mask != 0) {
            next = bitsOf(*data) & ~mask;
            if (setting)
                next |= mask;
        }
        // A refused write is the model's to report; the other entries are still written.
        data->setValue(KVariant(next), writeFlag());
    }
    // Sent once after the whole loop, so listeners are not called between the writes of two
    // entries.
    emit stateChanged(this);
    return UIWidgets::kResultOk;
}

int32_t WidgetButtonForMultiBits::setButtonMode(uint32_t)
{
    return UIWidgets::kResultFailed;
}

// The empty body keeps the call from reaching the base class; state() and setState() above work
// from m_entries alone.
void WidgetButtonForMultiBits::setUseModelState(bool) { }

} // namespace ZEPHRA
