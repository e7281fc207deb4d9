/*
 * Shows three bank keys that are all bound to the one selected-bank parameter and light up by its
 * value: INPUT for banks 0 to 2, OUTPUT for 3, CUSTOM for 4 and 5. The layout gives each key an
 * off face and one lit face; the constructor then adds lit states for the further banks of INPUT
 * and CUSTOM. Their release slots write the first bank of the group through the key's own model
 * data.
 */
#include "editor/View_EditorFaderBank.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPainter>

namespace ZEPHRA {

namespace {

    using UIWidgets::BackgroundImage;
    using UIWidgets::PAButtonStateProperty;

    const char* const kSelectedBankPath = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    constexpr int32_t kAlignCentred = 132;
    constexpr int32_t kFont = 5;
    constexpr int32_t kButtonMode = 3;
    // These must equal the banks of the first lit faces in the layout, 0 for INPUT and 4 for
    // CUSTOM.
    constexpr int32_t kFirstInputBank = 0;
    constexpr int32_t kFirstCustomBank = 4;

    // Its value -1 is none of the banks 0 to 5, so a bank value can't select this face by
    // matching.
    PAButtonStateProperty offFace()
    {
        return PAButtonStateProperty { KVariant(static_cast<int32_t>(-1)), kFont, "#dfdfdf", nullptr, nullptr,
            BackgroundImage, ":/Editor/Faderbank/faderbank_bt_off", ":/Editor/Faderbank/faderbank_bt_off_handled" };
    }

    PAButtonStateProperty litFace(int32_t bank, const char* textColour, const char* image, const char* pressed)
    {
        return PAButtonStateProperty { KVariant(bank), kFont, textColour, nullptr, nullptr, BackgroundImage, image,
            pressed };
    }

    // The off face sits at index 0 and the lit one at 1, with 2 as the number of faces;
    // addLitBanks and isLit depend on that order.
    UIWidgets::PAButtonProperty bankKey(const char* caption, const PAButtonStateProperty& lit)
    {
        return UIWidgets::PAButtonProperty { kButtonMode, true, caption, kAlignCentred, 2, { offFace(), lit }, 0 };
    }

    // The rows are given the addresses of the button blocks beside them, so the object has to stay
    // in place; faderBankLayout() keeps one static copy.
    struct FaderBankLayout {
        UIWidgets::PAButtonProperty input = bankKey("INPUT",
            litFace(0, "#FFFFFF", ":/Editor/Faderbank/faderbank_bt_on_green",
                ":/Editor/Faderbank/faderbank_bt_on_green_handled"));
        UIWidgets::PAButtonProperty output = bankKey("OUTPUT",
            litFace(3, "#FFFFFF", ":/Editor/Faderbank/faderbank_bt_on_orange",
                ":/Editor/Faderbank/faderbank_bt_on_orange_handled"));
        UIWidgets::PAButtonProperty custom = bankKey("CUSTOM",
            litFace(4, "#000000", ":/Editor/Faderbank/faderbank_bt_white_on",
                ":/Editor/Faderbank/faderbank_bt_white_on_handled"));
        ZephraWidgetRecord rows[4];

        FaderBankLayout()
            : rows { layoutRecord(ZephraWidgetFactory::TypeButton, "Button_Input", 9, 47, 96, 36, true, &input, nullptr,
                         kSelectedBankPath),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Button_Output", 9, 87, 96, 36, true, &output, nullptr,
                    kSelectedBankPath),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Button_Custom", 9, 127, 96, 36, true, &custom, nullptr,
                    kSelectedBankPath),
                {} }
        {
        }
    };

    const FaderBankLayout& faderBankLayout()
    {
        static const FaderBankLayout layout;
        return layout;
    }

    // Lights the key for the further banks of its group with its lit face.
    void addLitBanks(UIWidgets::PAButton* button, std::initializer_list<int32_t> banks)
    {
        // Exactly two states means the key is still as the layout made it, so a second call adds
        // nothing.
        if (button == nullptr || button->stateCount() != 2)
            return;
        // Copied rather than referenced, because adding states may move the stored faces.
        const UIWidgets::ButtonFace lit = *button->stateFace(1);
        for (int32_t bank : banks) {
            button->addState(KVariant(bank), lit.style.fontKey, nullptr, lit.style.image, lit.style.imageWhenHandled,
                lit.style.backgroundType, lit.style.background, lit.style.backgroundWhenHandled);
            // The state just added is the last one. INPUT ends with state 0 off and states 1, 2
            // and 3 for banks 0, 1 and 2.
            button->setStateValue(button->stateCount() - 1, KVariant(bank));
        }
    }

    bool isLit(const UIWidgets::PAButton* button)
    {
        return button != nullptr && button->state() != -1 && button->state() != 0;
    }

    // With bank 2 chosen INPUT is in state 3, so its release writes 0. A key that is off, or has
    // no model data, writes nothing.
    void writeBank(UIWidgets::PAButton* button, int32_t bank)
    {
        if (!isLit(button))
            return;
        if (ModelFramework::IModelData* selected = button->modelData(0))
            selected->setValue(KVariant(bank), 0);
    }

} // namespace

View_EditorFaderBank::View_EditorFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_EditorFaderBank"));
    if (viewInfo != nullptr)
        setGeometry(QRect(QPoint(4, 480), guiSystem().layer(viewInfo->layerName()).rect().size()));
    setOpaquePaintEvent(false);
    ZephraWidgetFactory factory;
    if (factory.build(this, faderBankLayout().rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    auto* input = findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Input"));
    auto* custom = findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Custom"));
    // OUTPUT isn't needed here: its group has the single bank 3, so there are no further states
    // and no first bank to return to.
    if (input == nullptr || custom == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(input, &UIWidgets::PAButton::released, this, &View_EditorFaderBank::releasedInputButton);
    connect(custom, &UIWidgets::PAButton::released, this, &View_EditorFaderBank::releasedCustomButton);
    addLitBanks(input, { 1, 2 });
    addLitBanks(custom, { 5 });
}

int32_t View_EditorFaderBank::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    // Positive results become the plain Ok, while failures pass unchanged; the refresh and close
    // events do the same.
    return result < 0 ? result : UIWidgets::kResultOk;
}

int32_t View_EditorFaderBank::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    return result > 0 ? UIWidgets::kResultOk : result;
}

int32_t View_EditorFaderBank::eventClose()
{
    const int32_t result = ZephraView::eventClose();
    return result > 0 ? UIWidgets::kResultOk : result;
}

void View_EditorFaderBank::releasedInputButton(UIWidgets::PAButton* button)
{
    writeBank(button, kFirstInputBank);
}

void View_EditorFaderBank::releasedCustomButton(UIWidgets::PAButton* button)
{
    writeBank(button, kFirstCustomBank);
}

void View_EditorFaderBank::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), BackgroundImage, QStringLiteral(":/Editor/Faderbank/faderbank_bg"));
}

} // namespace ZEPHRA
