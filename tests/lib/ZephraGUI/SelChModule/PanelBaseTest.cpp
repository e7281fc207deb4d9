/*
 * Exercises the common behaviour of the selected-channel panels over a fake model, with two
 * TestPanel objects for modules 6 and 7 on one Screen. The fixture fills the model first, then
 * builds the panels and waits until the window is active, because Qt gives keyboard focus to
 * widgets of the active window. The tests feed module changes in through openModule() and read
 * back what the panels made of them: bound parameters, focus, the module parameter and the views
 * that were opened.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "RecordingGUISystem.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"

#include <QPainter>
#include <QTest>

#include <climits>
#include <string>
#include <vector>

using ZEPHRA::Widget_SelChModuleAbstract;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";

// A panel of its own module with two focusable controls and an open button.
class TestPanel : public Widget_SelChModuleAbstract {
public:
    TestPanel(QWidget* parent, int32_t moduleId, const char* viewName)
        : Widget_SelChModuleAbstract(parent)
    {
        setModuleId(moduleId);
        setModuleViewName(QString::fromLatin1(viewName));
        resize(300, 100);
        for (const char* name : { "First", "Second" }) {
            auto* control = new UIWidgets::PAButton(this, 0, QString::fromLatin1(name), 0);
            // The object name matters twice: control() finds the button by it, and lastFocusName()
            // reports it, so the two names must differ.
            control->setObjectName(QString::fromLatin1(name));
            control->setFocusPolicy(Qt::ClickFocus);
            // "First" covers x 0 to 49 and "Second" x 60 to 109, both clear of the open button's
            // wrapper, which starts at x 200.
            control->setGeometry(name[0] == 'F' ? 0 : 60, 0, 50, 40);
            (void)control->setParameterName(QStringLiteral("#SEL_CH/Name:0"), 0, false);
        }
        EXPECT_EQ(createOpenButton(QRect(210, 10, 26, 29), QRect(200, 0, 60, 52)), 0);
        connectChildFocus();
    }
    UIWidgets::PAButton* control(const char* name)
    {
        return findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
};

// The screen: records the names its panels leave to it.
class Screen : public UIWidgets::PAWidget {
public:
    // Notes the name and answers false without changing it, so a test can tell which names a panel
    // passed on to its screen.
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        asked.push_back(parameter);
        return false;
    }
    std::vector<QString> asked;
};

class PanelBaseTest : public CommonFixture {
protected:
    PanelBaseTest()
    {
        ensureArtwork();
        m_module = &m_model.addParameter(kOpenModule);
        // Starts at 0, which is neither 6 nor 7, so no panel's module is open when a test begins.
        m_module->value = KVariant(static_cast<int32_t>(0));
        std::string channel;
        EXPECT_EQ(ZephraChInfo(ZephraChInfo::kInput, 0).getAddress(channel, true), 0);
        m_model.addParameter(channel + "/Name:0");
        m_screen.resize(600, 200);
        m_screen.setModelCollection(&m_model, nullptr);
        m_gate = new TestPanel(&m_screen, 6, "View_SelChGate");
        m_comp = new TestPanel(&m_screen, 7, "");
        // Each panel is 300 by 100, so the second one sits right below the first and clicks on
        // either are not covered by the other.
        m_comp->move(0, 100);
        m_screen.show();
        m_screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_screen, 30000));
    }
    // Plays a module change that comes from elsewhere. The value is stored before notify(), so
    // that whoever reacts to the notification reads the new module.
    void openModule(int32_t module)
    {
        m_module->value = KVariant(module);
        m_module->notify(ModelFramework::kReasonValueChanged);
    }

    // Declared before m_screen and therefore destroyed after it: the screen deletes its child
    // panels while the model they are bound to still exists.
    FakeCollection m_model;
    FakeModelData* m_module = nullptr;
    Screen m_screen;
    TestPanel* m_gate = nullptr;
    TestPanel* m_comp = nullptr;
};

TEST_F(PanelBaseTest, AChannelIsPutInPlaceOfSelChOnlyWhenValid)
{
    EXPECT_EQ(m_gate->parameterName(0), QString::fromLatin1(kOpenModule));
    EXPECT_EQ(Widget_SelChModuleAbstract(nullptr).moduleId(), INT_MAX);
    // Not valid: the name stays and the screen is not asked.
    EXPECT_EQ(m_gate->control("First")->modelData(0), nullptr);
    for (const QString& name : m_screen.asked)
        EXPECT_FALSE(name.contains(QLatin1String("Name:0"))) << name.toStdString();

    // Only the gate panel is given a channel. The other panel on the same screen must stay
    // unbound, which shows that the channel is kept per panel.
    EXPECT_EQ(m_gate->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
    EXPECT_NE(m_gate->control("First")->modelData(0), nullptr);
    EXPECT_EQ(m_comp->control("First")->modelData(0), nullptr);
}

TEST_F(PanelBaseTest, FocusFollowsTheOpenModule)
{
    m_gate->control("Second")->setFocus(Qt::OtherFocusReason);
    // The module write is waited for, not expected at once, since it need not have happened when
    // setFocus() returns.
    ASSERT_TRUE(spinUntil([&] { return m_module->value.getInteger() == 6; }));
    EXPECT_EQ(m_gate->lastFocusName(), QStringLiteral("Second"));
    openModule(6);
    EXPECT_TRUE(m_gate->control("Second")->hasFocus()) << "focus stays where it is";

    // Another module opens elsewhere: the panel drops its focus and keeps the control's name.
    openModule(7);
    EXPECT_FALSE(m_gate->control("Second")->hasFocus());
    EXPECT_EQ(m_gate->lastFocusName(), QStringLiteral("Second"));

    // Focusing a control of a closed module opens it.
    m_comp->control("First")->setFocus(Qt::OtherFocusReason);
    openModule(6);
    // Looks at the recorded writes instead of the value, because openModule(6) has just
    // overwritten the value by hand.
    EXPECT_TRUE(spinUntil([&] { return m_module->writes.back().first.getInteger() == 7; }));
    EXPECT_FALSE(m_comp->control("First")->hasFocus());
    EXPECT_EQ(m_comp->lastFocusName(), QStringLiteral("First"));
    // Outside a view on top nothing is restored.
    EXPECT_EQ(m_comp->restoreFocus(), 0);
    EXPECT_FALSE(m_comp->control("First")->hasFocus());
}

TEST_F(PanelBaseTest, TheWrapperOpensTheModuleViewWithTheOverviewScroll)
{
    RecordingGUISystem guiSystem;
    auto* overview = new UIWidgets::ViewHolder(&guiSystem, "LayerMain", "View_Overview", true);
    ASSERT_EQ(guiSystem.registerViewHolder(overview), 0);
    // This 240 must come back as "_ScrollVertical" of the opened view, next to the panel's own
    // "_Factor" of 38.
    overview->viewInfo().setProperty(QStringLiteral("_ChBarScroll"), 240);
    m_gate->setViewParameters({ { QStringLiteral("_Factor"), 38 } });
    ASSERT_EQ(m_gate->openButtonWrapper()->geometry(), QRect(200, 0, 60, 52));
    // Both rectangles are in panel coordinates. Within the wrapper the button covers x 10 to 35
    // and y 10 to 38, so the click at (55, 48) below hits the wrapper alone.
    ASSERT_EQ(m_gate->openButton()->geometry(), QRect(210, 10, 26, 29));
    ASSERT_EQ(m_gate->openButton()->buttonMode(), 2);

    // Inside the wrapper, outside the button.
    QTest::mouseClick(m_gate->openButtonWrapper(), Qt::LeftButton, Qt::NoModifier, QPoint(55, 48));
    ASSERT_EQ(guiSystem.opened.size(), 1u);
    EXPECT_EQ(guiSystem.opened[0].viewName, QStringLiteral("View_SelChGate"));
    EXPECT_TRUE(guiSystem.opened[0].post);
    EXPECT_EQ(guiSystem.opened[0].properties.value(QStringLiteral("_ScrollVertical")).toInt(), 240);
    EXPECT_EQ(guiSystem.opened[0].properties.value(QStringLiteral("_Factor")).toInt(), 38);
    EXPECT_EQ(m_module->value.getInteger(), 6);

    // No view name: the module is written, nothing opens.
    QTest::mouseClick(m_comp->openButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(guiSystem.opened.size(), 1u);
    EXPECT_EQ(m_module->value.getInteger(), 7);
    // 0x80000000 as a signed 32-bit number is the lowest negative value, here the failure result.
    EXPECT_EQ(m_comp->openModuleView(), static_cast<int32_t>(0x80000000u));
}

TEST_F(PanelBaseTest, TheOpenButtonPaintsTheJumpPictureOnTheDarkGround)
{
    UIWidgets::PAButton& button = *m_gate->openButton();
    // Built at the button's own size, because images of different sizes never compare equal.
    QImage expected(button.size(), QImage::Format_ARGB32);
    expected.fill(QColor(QStringLiteral("#2b2b2b")));
    {
        QPainter painter(&expected);
        painter.drawPixmap(
            0, 0, UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/Common/Button/bt_jump_off")));
    }
    EXPECT_EQ(paintedImage(button), expected);
    EXPECT_EQ(pixelAt(paintedImage(*m_gate->openButtonWrapper()), 2, 2), QColor(QStringLiteral("#2b2b2b")));
}

} // namespace
