#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QString>

#include <cstdint>

namespace Expression {
class IExpression;
}

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_SoftKeyboard;

// A page on which the value of one numeric parameter is typed on a numeric keypad: the text box
// shows the value without its unit when the page opens, OK converts the text through the edited
// slot's expression and writes it (a value limited to the range is still written; refused text
// writes nothing and is reported) and closes the page in every case. GUI thread only.
class View_KeyboardNumeric : public View_AbstractIncoming {
    Q_OBJECT
public:
    View_KeyboardNumeric(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage, uint32_t editedSlot);

    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    int32_t setDefaultFocus() override;
    int32_t executeOk() override;

    // Converts the text box text and writes the edited slot: the write's result, or 0x80000000
    // (nothing written) without model data or expression or for text the expression refuses.
    int32_t applyText();

    Widget_LineEdit* textBox() const { return m_textBox; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }

protected:
    // The expression that shows and parses the value; the edited slot's own by default.
    virtual const Expression::IExpression* valueExpression() const;
    // Puts the edited slot's value text into the text box (empty when unbound).
    void showValueText();
    uint32_t editedSlot() const { return m_editedSlot; }
    // Closes the page (posted) when the selected channel's value is not the channel's id; true
    // then.
    bool closeUnlessSelected(const ZephraChInfo& channel, ModelFramework::IModelData* selected);
    // Binds a slot to a text open parameter; a missing key unbinds it.
    void bindOpenParameter(const QVariantMap& properties, const char* key, uint32_t slot);

private:
    Widget_SoftKeyboard* m_keyboard = nullptr;
    Widget_LineEdit* m_textBox = nullptr;
    KeyboardPageWiring m_wiring { *this };
    const uint32_t m_editedSlot;
};

// Edits whatever parameter the opener names in "_MMSAddress" (slot 0).
class View_KeyboardAddressNumeric : public View_KeyboardNumeric {
    Q_OBJECT
public:
    View_KeyboardAddressNumeric(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
};

// Edits a fixed parameter of the channel the opener names in "_ChInfo" ("#SEL_CH" stands for that
// channel) and closes without writing when the console's selected channel moves elsewhere.
class View_KeyboardChannelNumeric : public View_KeyboardNumeric {
    Q_OBJECT
public:
    View_KeyboardChannelNumeric(
        UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage, const char* parameter);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    const ZephraChInfo& pageChannel() const { return m_channel; }

    // The channel of a "_ChInfo" value: a packed id or a channel; invalid when it is neither.
    static ZephraChInfo channelOf(const QVariant& value);

private:
    ZephraChInfo m_channel { -1, -1, 0 };
};

// "View_KeyboardAutoMixerWeight" (on "LayerLibrarySub").
class View_KeyboardAutoMixerWeight : public View_KeyboardAddressNumeric {
    Q_OBJECT
public:
    View_KeyboardAutoMixerWeight(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

// "View_KeyboardPFLTrim".
class View_KeyboardPFLTrim : public View_KeyboardAddressNumeric {
    Q_OBJECT
public:
    View_KeyboardPFLTrim(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

// "View_KeyboardRTAOffset".
class View_KeyboardRTAOffset : public View_KeyboardAddressNumeric {
    Q_OBJECT
public:
    View_KeyboardRTAOffset(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

// "View_KeyboardInputGain": the input gain of the page channel.
class View_KeyboardInputGain : public View_KeyboardChannelNumeric {
    Q_OBJECT
public:
    View_KeyboardInputGain(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

// "View_KeyboardOutGain": the output gain of the page channel.
class View_KeyboardOutGain : public View_KeyboardChannelNumeric {
    Q_OBJECT
public:
    View_KeyboardOutGain(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

} // namespace ZEPHRA
