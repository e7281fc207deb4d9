#include "ServiceViewFixture.h"

#include "UI/GUIWidget/gui_ButtonFace.h"
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"

#include <QSignalSpy>

#include <memory>

using ZEPHRA::WidgetButtonForMultiBits;

namespace {

const char* const kFirst = "/Setup/Safe:0/Target:0";
const char* const kSecond = "/Setup/Safe:1/Target:0";

class MultiBitsButtonTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        m_first = &m_model.addParameter(kFirst, 1);
        m_second = &m_model.addParameter(kSecond, 2);
    }
    std::unique_ptr<WidgetButtonForMultiBits> button(int32_t lookType = 2)
    {
        auto made = std::make_unique<WidgetButtonForMultiBits>(&m_screen.screen(), lookType, 0);
        made->setGeometry(0, 0, 60, 42);
        made->show();
        return made;
    }
    static void click(WidgetButtonForMultiBits& target)
    {
        QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    static uint32_t valueOf(const FakeModelData& data) { return static_cast<uint32_t>(data.value.getInteger()); }

    FakeModelData* m_first = nullptr;
    FakeModelData* m_second = nullptr;
};

TEST_F(MultiBitsButtonTest, WithoutEntriesItIsPartialAndAPressWritesNothing)
{
    auto empty = button();
    QSignalSpy changed(empty.get(), &UIWidgets::PAButton::stateChanged);
    EXPECT_EQ(empty->state(), WidgetButtonForMultiBits::StatePartial);
    click(*empty);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(empty->state(), WidgetButtonForMultiBits::StatePartial);
    EXPECT_TRUE(m_first->writes.empty());
}

TEST_F(MultiBitsButtonTest, StateFollowsTheMaskedBitsOfEveryEntry)
{
    const struct {
        uint32_t first;
        uint32_t firstMask;
        uint32_t second;
        uint32_t secondMask;
        int32_t state;
    } cases[] = {
        { 0x24, 0x4, 0x4, 0x4, WidgetButtonForMultiBits::StateOn },
        { 0x20, 0x4, 0x0, 0x4, WidgetButtonForMultiBits::StateOff },
        { 0x4, 0x4, 0x0, 0x4, WidgetButtonForMultiBits::StatePartial },
        { 0x1, 0x3, 0x3, 0x3, WidgetButtonForMultiBits::StatePartial },
        { 0x0, 0x0, 0x0, 0x0, WidgetButtonForMultiBits::StateOn },
        { 0x5, 0x0, 0x5, 0x0, WidgetButtonForMultiBits::StateOff },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.first);
        m_first->value = KVariant(entry.first);
        m_second->value = KVariant(entry.second);
        auto made = button();
        made->addParameter(QString::fromLatin1(kFirst), entry.firstMask, 0, false);
        made->addParameter(QString::fromLatin1(kSecond), entry.secondMask, 1, false);
        EXPECT_EQ(made->state(), entry.state);
        EXPECT_EQ(made->isOn(), entry.state == WidgetButtonForMultiBits::StateOn);
    }
}

TEST_F(MultiBitsButtonTest, AReleaseSetsThePartialBitsEverywhereAndKeepsTheOthers)
{
    m_first->value = KVariant(0x304u);
    m_second->value = KVariant(0x100u);
    auto made = button();
    made->addParameter(QString::fromLatin1(kFirst), 0x4, 0, false);
    made->addParameter(QString::fromLatin1(kFirst), 0x10, 0, false);
    made->addParameter(QString::fromLatin1(kSecond), 0x14, 1, false);
    ASSERT_EQ(made->state(), WidgetButtonForMultiBits::StatePartial);
    QSignalSpy changed(made.get(), &UIWidgets::PAButton::stateChanged);
    click(*made);
    EXPECT_EQ(valueOf(*m_first), 0x314u);
    EXPECT_EQ(valueOf(*m_second), 0x114u);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(made->isOn());
    click(*made);
    EXPECT_EQ(valueOf(*m_first), 0x300u);
    EXPECT_EQ(valueOf(*m_second), 0x100u);
    EXPECT_EQ(m_first->writes.back().first.getType(), KVariant::TypeUInt32);
}

TEST_F(MultiBitsButtonTest, MaskZeroStandsForTheWholeParameterBeingZero)
{
    m_first->value = KVariant(5u);
    auto all = button();
    all->addParameter(QString::fromLatin1(kFirst), 0, 0, false);
    EXPECT_EQ(all->state(), WidgetButtonForMultiBits::StateOff);
    click(*all);
    EXPECT_EQ(valueOf(*m_first), 0u);
    EXPECT_TRUE(all->isOn());
    click(*all);
    ASSERT_EQ(m_first->writes.size(), 2u);
    EXPECT_EQ(m_first->writes.back().first.getInteger(), 0);
    EXPECT_TRUE(all->isOn());
}

TEST_F(MultiBitsButtonTest, IndexTwoWritesLikeOneAndIndexesOutsideAreRefused)
{
    auto made = button();
    made->addParameter(QString::fromLatin1(kFirst), 0x6, 0, false);
    QSignalSpy changed(made.get(), &UIWidgets::PAButton::stateChanged);
    m_first->value = KVariant(0x8u);
    EXPECT_EQ(made->setState(2, true), 0);
    EXPECT_EQ(valueOf(*m_first), 0xEu);
    m_first->value = KVariant(0x8u);
    EXPECT_EQ(made->setState(1, false), 0);
    EXPECT_EQ(valueOf(*m_first), 0xEu);
    const size_t writes = m_first->writes.size();
    EXPECT_EQ(made->setState(3, false), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(made->setState(-1, false), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(m_first->writes.size(), writes);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(MultiBitsButtonTest, ARefusedWriteLeavesThatParameterAndTheOthersAreWritten)
{
    m_first->writeResult = static_cast<int32_t>(0x8000000E);
    auto made = button();
    made->addParameter(QString::fromLatin1(kFirst), 0x1, 0, false);
    made->addParameter(QString::fromLatin1(kSecond), 0x1, 1, false);
    made->addParameter(QStringLiteral("/Setup/Missing:0/Target:0"), 0x1, 2, false);
    QSignalSpy changed(made.get(), &UIWidgets::PAButton::stateChanged);
    click(*made);
    EXPECT_EQ(valueOf(*m_first), 0u);
    EXPECT_EQ(valueOf(*m_second), 1u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(MultiBitsButtonTest, ModeAndLocalStateCannotBeChanged)
{
    auto made = button();
    made->addParameter(QString::fromLatin1(kFirst), 0x1, 0, false);
    EXPECT_EQ(made->setButtonMode(2), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(made->buttonMode(), 0);
    made->setUseModelState(false);
    m_first->value = KVariant(1u);
    EXPECT_TRUE(made->isOn());
}

TEST_F(MultiBitsButtonTest, LookTypesChooseTheirFacesAndUnknownTypesTakeTheSafeButton)
{
    const struct {
        int32_t type;
        const char* off;
        const char* partial;
        int32_t background;
    } cases[] = {
        { 0, ":/Common/Button/bt_off", ":/Common/Button/bt_off", UIWidgets::BackgroundNinePatch },
        { 1, ":/Setting/UserLevel/bt_arw_right_off", ":/Setting/UserLevel/bt_arw_right_partial",
            UIWidgets::BackgroundImage },
        { 3, ":/Setting/RecallSafe/bt_arw_off", ":/Setting/RecallSafe/bt_arw_partial", UIWidgets::BackgroundImage },
        { 4, ":/Setting/RecallSafe/bt_rnd_off", ":/Setting/RecallSafe/bt_rnd_off", UIWidgets::BackgroundImage },
        { 5, ":/Setting/UserLevel/bt_arw_off", ":/Setting/UserLevel/bt_arw_partial", UIWidgets::BackgroundImage },
        { 6, ":/Setting/UserLevel/bt_rnd_off", ":/Setting/UserLevel/bt_rnd_off", UIWidgets::BackgroundImage },
        { 7, ":/Setting/RecallSafe/bt_sf_off", ":/Setting/RecallSafe/bt_sf_off", UIWidgets::BackgroundImage },
        { -1, ":/Setting/RecallSafe/bt_sf_off", ":/Setting/RecallSafe/bt_sf_off", UIWidgets::BackgroundImage },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        auto made = button(entry.type);
        ASSERT_EQ(made->stateCount(), 3);
        for (int32_t index = 0; index < 3; ++index) {
            EXPECT_EQ(made->stateFace(index)->value.getInteger(), index);
            EXPECT_EQ(made->stateFace(index)->style.fontKey, 12);
            EXPECT_EQ(made->stateFace(index)->style.backgroundType, entry.background);
        }
        EXPECT_STREQ(made->stateFace(0)->style.background, entry.off);
        EXPECT_STREQ(made->stateFace(2)->style.background, entry.partial);
        EXPECT_EQ(QString::fromLatin1(made->stateFace(1)->style.backgroundWhenHandled),
            QString::fromLatin1(made->stateFace(1)->style.background) + QStringLiteral("_handled"));
    }
}

} // namespace
