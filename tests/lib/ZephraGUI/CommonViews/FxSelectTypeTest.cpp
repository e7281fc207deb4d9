/*
 * Exercises the picker that changes the type of an effect, from building its grid of type buttons
 * to writing the choice and asking to be closed. The fixture holds a fake model with one effect
 * slot, a recorder in place of the GUI system, and the view on a console screen. A test usually
 * fills the model, opens the view with an effect kind, an effect id and a channel, clicks a
 * button, and then reads the model and the recorded closings. Since closings are recorded instead
 * of carried out, the view stays up after it has asked to close, and old records must be cleared
 * before a second count.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "FxAPI/fxapi_FxModelAccess.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_Window.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/view_FxSelectType.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"

#include <QTest>

#include <cstring>
#include <memory>
#include <string>

using ZEPHRA::View_FxSelectType;
using ZEPHRA::ZephraChInfo;

namespace {

// The kind of the channel that open() passes when a test does not name one.
constexpr int32_t kInputKind = 3;
// Its channels are the sides of stereo pairs.
constexpr int32_t kStereoInputKind = 5;

KVariant text(const char* value)
{
    // The length counts the terminating zero, so "Echo" is stored with length 5.
    return KVariant(value, static_cast<uint32_t>(std::strlen(value)) + 1);
}

std::string textOf(const KVariant& value)
{
    // A value that is not text, or whose text is null, gives an empty string, so a comparison with
    // a plugin name fails instead of crashing.
    bool isText = false;
    const char* chars = value.getString(&isText);
    return isText && chars != nullptr ? std::string(chars) : std::string();
}

// An effect slot of the model: its plugin name and its 64 values.
struct FxSlot {
    // Both pointers refer to parameters held by the fake model; the slot does not own them.
    FakeModelData* pluginName = nullptr;
    FakeModelData* firstValue = nullptr;
};

class FxSelectTypeTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        // The pictures are registered before the view is built, because its shades have image
        // backgrounds.
        ensureArtwork();
        // The model is attached to the screen first, so it is already there when the view is
        // created as the screen's child.
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        m_view = std::make_unique<View_FxSelectType>(&m_info, &m_screen.screen());
    }
    FxSlot addSlot(const std::string& root, const char* pluginName)
    {
        FxSlot slot;
        slot.pluginName = &m_model.addParameter(root + "/Param:0/PluginName:0");
        slot.pluginName->value = text(pluginName);
        // 99 marks a value nobody has touched. After a pick it shows whether the defaults were
        // written to this slot: a changed first value means a reset, 99 means it was left alone.
        for (int k = 0; k < 64; ++k) {
            FakeModelData& value = m_model.addParameter(root + "/Param:0/Bank:0/Value:" + std::to_string(k));
            value.value = KVariant(static_cast<int32_t>(99));
            if (k == 0)
                slot.firstValue = &value;
        }
        return slot;
    }
    int32_t open(int32_t kind, uint32_t fxId, const ZephraChInfo& channel = ZephraChInfo(kInputKind, 0))
    {
        // These three properties are required for an opening; leaving one out is refused.
        return m_view->open(m_layerRect,
            { { QStringLiteral("_FxKind"), kind }, { QStringLiteral("_FxId"), fxId },
                { QStringLiteral("_ChInfo"), QVariant::fromValue(channel) } });
    }
    std::vector<UIWidgets::PAButton*> typeButtons() const
    {
        std::vector<UIWidgets::PAButton*> buttons;
        for (UIWidgets::PAButton* button : contents()->findChildren<UIWidgets::PAButton*>()) {
            // The tag decides what counts as a type button, so other buttons in the contents would
            // not disturb the counts.
            if (button->tag() >= View_FxSelectType::kFirstTypeTag)
                buttons.push_back(button);
        }
        return buttons;
    }
    UIWidgets::PAButton* typeButton(const char* pluginName) const
    {
        // Type buttons carry the plugin name as their object name; null comes back when the grid
        // has no such type.
        return contents()->findChild<UIWidgets::PAButton*>(QString::fromLatin1(pluginName));
    }
    UIWidgets::PABase* contents() const
    {
        return m_view->findChild<UIWidgets::PABase*>(QStringLiteral("BaseContents"));
    }
    UIWidgets::PAScrollArea* scrollArea() const
    {
        return m_view->findChild<UIWidgets::PAScrollArea*>(QStringLiteral("ScrollArea"));
    }
    // Closings of the picker itself (an opening also closes the context-menu layer).
    size_t pickerClosings() const
    {
        size_t count = 0;
        for (const ClosingRecorder::Closing& closing : m_guiSystem.closings) {
            // Layer, view and posting must agree, so a closing that names the layer with a
            // different view is not counted.
            if (closing.layerName == QStringLiteral("LayerIncoming")
                && closing.viewName == QStringLiteral("View_FxSelectType") && closing.post)
                ++count;
        }
        return count;
    }
    bool closedWithin(int ms)
    {
        // A closing that is already recorded makes this return true at once, so clear the records
        // before waiting for a new one.
        return spinUntil([this] { return pickerClosings() > 0; }, ms);
    }
    void pick(const char* pluginName)
    {
        UIWidgets::PAButton* button = typeButton(pluginName);
        // A fatal failure ends this helper but not the test that called it, so the checks after a
        // pick still run.
        ASSERT_NE(button, nullptr);
        // The point lies well inside the 154 x 108 cell.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(70, 50));
    }

    // The order of the members matters. The parameters and the first slot below are created in
    // this model during construction, so it has to come first, and the view is destroyed before
    // the screen, its info and the model it uses.
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    FakeModelData& m_status = m_model.addParameter("/ConsoleStatus/GUI:0/View_FxSelectType:0/PluginName:0");
    FxSlot m_fx0 = addSlot("/FX/FX:0", "RevHDHall");
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_FxSelectType" };
    std::unique_ptr<View_FxSelectType> m_view;
    const QRect m_layerRect { 0, 46, 800, 434 };
};

TEST_F(FxSelectTypeTest, BuildsItsFrameAndWaitsForAnEffect)
{
    EXPECT_EQ(m_view->objectName(), QStringLiteral("View_FxSelectType"));
    // Before an opening there is no effect, and the close button is the one on offer.
    EXPECT_EQ(m_view->effectKind(), View_FxSelectType::kNoKind);
    EXPECT_EQ(m_view->fxId(), 0U);
    EXPECT_FALSE(m_view->channel().isValid());
    EXPECT_EQ(m_view->buttonMode(), View_FxSelectType::kCloseOnly);
    const struct {
        const char* name;
        QRect geometry;
    } children[] = { { "ScrollArea", { 34, 72, 725, 346 } }, { "ScrollBar", { 762, 72, 23, 346 } } };
    for (const auto& row : children) {
        SCOPED_TRACE(row.name);
        auto* child = m_view->findChild<UIWidgets::PAWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->geometry(), row.geometry);
    }
    ASSERT_NE(contents(), nullptr);
    EXPECT_EQ(scrollArea()->content(), contents());
    // 54 is half the height of a 108 pixel row, so the list can come to rest half-way through a
    // row.
    EXPECT_EQ(scrollArea()->snapUnit(), 54);
    EXPECT_EQ(scrollArea()->animationDuration(), 50);
    EXPECT_TRUE(scrollArea()->isFlickEnabled());

    // The shades lie over the list and let every press through.
    int shades = 0;
    for (UIWidgets::PABase* panel : m_view->findChildren<UIWidgets::PABase*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The shades are recognised by their geometry; other direct child panels are passed over.
        if (panel->geometry() != QRect(15, 72, 770, 12) && panel->geometry() != QRect(40, 409, 719, 9))
            continue;
        ++shades;
        EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_FALSE(panel->isClickable());
        EXPECT_FALSE(panel->isDebuggable());
        EXPECT_EQ(panel->background().type(), UIWidgets::BackgroundImage);
    }
    // Guards the loop above, which would pass without checking anything if neither shade were
    // found.
    EXPECT_EQ(shades, 2);
}

TEST_F(FxSelectTypeTest, TheSlotChoosesTheGrid)
{
    // Together with /FX/FX:0 from the fixture these are the slots the rows below refer to. They
    // exist even for the rows that expect no buttons, so an empty grid there does not come from a
    // missing slot.
    addSlot("/FX/InsFX:5", "RevHDHall");
    addSlot("/FX/InsFX:6", "RevHDHall");
    addSlot("/FX/FX:1", "RevHDHall");
    addSlot("/FX/FX:2", "RevHDHall");
    const struct {
        int32_t kind;
        uint32_t fxId;
        size_t buttons;
        int32_t rows;
        // Without types the grid still reports one row, the bar is hidden and the contents shrink
        // to the 725 x 346 of the scroll area. With 18 types there are 7 rows and the contents are
        // 825 high.
        bool scrollBar;
    } cases[] = {
        { 0, 0, 18, 7, true },
        { 1, 0, 18, 7, true },
        { 2, 5, 18, 7, true },
        { 2, 6, 0, 1, false },
        { 3, 1, 18, 7, true },
        { 3, 2, 0, 1, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " id " << row.fxId);
        ASSERT_EQ(open(row.kind, row.fxId), 0);
        EXPECT_EQ(m_view->effectKind(), row.kind);
        EXPECT_EQ(typeButtons().size(), row.buttons);
        EXPECT_EQ(m_view->typeRowCount(), row.rows);
        auto* bar = m_view->findChild<ZEPHRA::Widget_ScrollBar*>(QStringLiteral("ScrollBar"));
        EXPECT_EQ(bar->isVisible(), row.scrollBar);
        EXPECT_EQ(contents()->size(), row.scrollBar ? QSize(725, 825) : QSize(725, 346));
        EXPECT_EQ(m_view->close(), 0);
        // The buttons must be gone as soon as close() returns, so the next opening starts from an
        // empty grid.
        EXPECT_TRUE(typeButtons().empty());
    }
}

TEST_F(FxSelectTypeTest, TypeButtonsSitInTheirCellsAndWriteTheirName)
{
    ASSERT_EQ(open(0, 0), 0);
    // A cell lies at x = 58 + 154 * column and y = 15 + 108 * row. R3Plate in column 2 of row 1 is
    // at 366, 123 and Echo in column 3 of row 3 at 520, 339. Type 17 is at the start of row 6,
    // which shows that rows are not simply filled four by four.
    const struct {
        const char* pluginName;
        int32_t type;
        QPoint position;
    } cases[] = { { "RevHDHall", 0, { 58, 15 } }, { "R3Plate", 5, { 366, 123 } }, { "Echo", 11, { 520, 339 } },
        { "DualPitch", 17, { 58, 663 } } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pluginName);
        UIWidgets::PAButton* button = typeButton(row.pluginName);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), QRect(row.position, QSize(154, 108)));
        EXPECT_EQ(button->tag(), 999 + row.type);
        EXPECT_EQ(button->buttonMode(), 3);
        EXPECT_EQ(button->holdTime(), 300);
        EXPECT_TRUE(button->isEnabled());
        // The buttons write the picker's own status parameter, not the effect, and the view
        // carries the choice on from there.
        EXPECT_EQ(button->parameterName(0), QStringLiteral("/ConsoleStatus/GUI:0/View_FxSelectType:0/PluginName:0"));
    }
    // The opening shows the effect's type as chosen.
    EXPECT_EQ(textOf(m_status.value), "RevHDHall");
    // The name keeps its "#FX" placeholder, so it is the model data below that shows it was
    // resolved to a real slot.
    EXPECT_EQ(m_view->parameterName(1), QStringLiteral("/FX/#FX/Param:0/PluginName:0"));
    EXPECT_NE(m_view->modelData(1), nullptr);
}

TEST_F(FxSelectTypeTest, MissingOrBadOpeningPropertiesAreRefused)
{
    const QVariant channel = QVariant::fromValue(ZephraChInfo(kInputKind, 0));
    // In order: no kind, a kind beyond 3, no id, no channel, and a channel that is present but
    // invalid.
    const QVariantMap cases[] = {
        { { QStringLiteral("_FxId"), 0 }, { QStringLiteral("_ChInfo"), channel } },
        { { QStringLiteral("_FxKind"), 4 }, { QStringLiteral("_FxId"), 0 }, { QStringLiteral("_ChInfo"), channel } },
        { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_ChInfo"), channel } },
        { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0 } },
        { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0 },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo()) } },
    };
    for (const QVariantMap& properties : cases) {
        SCOPED_TRACE(QStringList(properties.keys()).join(QLatin1Char(' ')).toStdString());
        // eventOpen() is called directly to read its own result code.
        EXPECT_EQ(m_view->eventOpen(m_layerRect, properties), View_FxSelectType::kResultBadProperty);
        EXPECT_TRUE(typeButtons().empty());
    }
}

TEST_F(FxSelectTypeTest, PickingTheCurrentTypeWritesNothingButCloses)
{
    ASSERT_EQ(open(0, 0), 0);
    // Drops whatever was written up to the end of the opening, so a later entry can only stem from
    // the pick.
    m_fx0.pluginName->writes.clear();
    pick("RevHDHall");
    EXPECT_TRUE(m_fx0.pluginName->writes.empty());
    EXPECT_EQ(m_fx0.firstValue->value.getInteger(), 99);
    for (UIWidgets::PAButton* button : typeButtons())
        EXPECT_FALSE(button->isClickable());
    // Right after the click the buttons are already blocked while the closing is still pending,
    // which keeps a second pick out during the delay.
    EXPECT_EQ(pickerClosings(), 0U) << "not before 200 ms";
    EXPECT_TRUE(closedWithin(2000));
}

TEST_F(FxSelectTypeTest, PickingANewTypeWritesItAndResetsTheEffect)
{
    ASSERT_EQ(open(0, 0), 0);
    pick("MonoDelay");
    EXPECT_EQ(textOf(m_fx0.pluginName->value), "MonoDelay");
    // An independent access to the same effect supplies the expected default. It is bound after
    // the pick because defaults depend on the plugin name, which by then is MonoDelay.
    FXAPI::FxModelAccess expected;
    expected.setCollection(&m_model);
    ASSERT_EQ(expected.bindEffect(false, 0, false), 0);
    KVariant firstDefault;
    ASSERT_EQ(expected.getDefault(0, &firstDefault), 0);
    // The slot started at 99, so the match shows that the effect was reset along with its name.
    EXPECT_EQ(m_fx0.firstValue->value.getInteger(), firstDefault.getInteger());
    EXPECT_TRUE(closedWithin(2000));
}

TEST_F(FxSelectTypeTest, OneSideOfAStereoPairRebindsTheEffectOfItsPair)
{
    const FxSlot insert2 = addSlot("/FX/InsFX:2", "RevHDHall");
    const FxSlot insert5 = addSlot("/FX/InsFX:5", "RevHDHall");
    // Id and channel number are both 5. The name goes to insert 5, while the defaults go to insert
    // 2, the whole-number half of 5; the first value of insert 5 therefore keeps its 99.
    ASSERT_EQ(open(2, 5, ZephraChInfo(kStereoInputKind, 5)), 0);
    pick("Chorus");
    EXPECT_EQ(textOf(insert5.pluginName->value), "Chorus");
    EXPECT_NE(insert2.firstValue->value.getInteger(), 99) << "effect 2 gets the defaults";
    EXPECT_EQ(insert5.firstValue->value.getInteger(), 99);
}

TEST_F(FxSelectTypeTest, ARecallClosesWithoutWritingAndAChannelChangeAtOnce)
{
    ASSERT_EQ(open(0, 0), 0);
    m_fx0.pluginName->writes.clear();
    // The recall is delivered as a notification, and the closing follows after a delay as it does
    // after a pick.
    m_view->notify({ { QStringLiteral("_NotificationType"), QStringLiteral("_Recalled") } });
    EXPECT_EQ(pickerClosings(), 0U);
    EXPECT_TRUE(closedWithin(2000));
    EXPECT_TRUE(m_fx0.pluginName->writes.empty());

    // The closing from the recall would otherwise be counted again below.
    m_guiSystem.closings.clear();
    ASSERT_EQ(open(0, 0), 0);
    m_selected.notify(1);
    // No event loop runs between the notification and this check, so the closing has to be
    // requested within the notification itself.
    EXPECT_EQ(pickerClosings(), 1U);
    for (UIWidgets::PAButton* button : typeButtons())
        EXPECT_FALSE(button->isClickable());
}

TEST_F(FxSelectTypeTest, TheChosenTypeIsScrolledToAndMarked)
{
    // The type is set before the opening, which is when the list is scrolled to it.
    m_fx0.pluginName->value = text("DualPitch");
    ASSERT_EQ(open(0, 0), 0);
    // DualPitch is in row 6, and centring it would need 6 * 108 - 162 = 486. The contents leave
    // just 825 - 346 = 479 to scroll, so the list stops at its end.
    EXPECT_EQ(scrollArea()->offsetValue(), 479);

    // Rows that fit the window need no scrolling; the ones below come to the middle.
    m_fx0.pluginName->value = text("R3Plate");
    ASSERT_EQ(open(0, 0), 0);
    // R3Plate is in row 1, where the same sum gives 108 - 162 = -54, so the list stays at the top.
    EXPECT_EQ(scrollArea()->offsetValue(), 0);
    m_fx0.pluginName->value = text("Echo");
    ASSERT_EQ(open(0, 0), 0);
    // Echo is in row 3 and gets the full sum, 162, which is three snap units of 54.
    EXPECT_EQ(scrollArea()->offsetValue(), 3 * 108 - 162);
    // The chosen name's bar lies under its text: light pixels below the name that another type
    // does not have.
    const QRect underName(20, 80, 114, 20);
    const QImage chosen = paintedImage(*typeButton("Echo"));
    const QImage other = paintedImage(*typeButton("MonoDelay"));
    // Both images are compared with the same background pixel, taken from the unchosen button. The
    // margin of 100 pixels keeps small differences between the two from passing as the bar.
    EXPECT_GT(pixelsOtherThan(chosen, underName, pixelAt(other, 2, 100)),
        pixelsOtherThan(other, underName, pixelAt(other, 2, 100)) + 100);
}

} // namespace
