/*
 * Runs the fade-time view against a fake parameter model, where each listed channel has one flag
 * parameter that the tests read back. The view is built after those flags, and is driven either by
 * mouse clicks on its plates or by its menu calls. The grid test inspects the view unopened; the
 * others open it first, one in store mode and one with the handle of a stored scene. The last test
 * makes the live values differ from the stored ones, so the source of a label shows in its text.
 */
#include "ServiceViewFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/view_ServiceFadeTime.h"
#include "ZephraGUI/Service/widget_ChNamePlateFadeTime.h"

#include <map>
#include <memory>
#include <string>

using ZEPHRA::View_ServiceFadeTime;
using ZEPHRA::ZephraChInfo;

namespace {

// The same path has to be used by the view, because a press is only noticed through the parameter
// registered here.
std::string flagPath(const ZephraChInfo& channel)
{
    return "/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/" + channel.getName(ZephraChInfo::kNameAddressWithoutRoot)
        + "/On:0";
}

// A failed ASSERT leaves only this helper, so the calling test carries on after it. The index must
// be set before the value, since it selects the element that is written.
void writeMixing(const char* path, int32_t index, const KVariant& value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, 0, nullptr, path);
    ASSERT_EQ(address.setIndex(0, index), 0) << path;
    ASSERT_GE(address.setValue(value, 0), 0) << path;
}

class FadeTimeTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // Every channel the grid shows, and the partners without plates.
        const ZephraChInfo channels[] = { ZephraChInfo(3, 0), ZephraChInfo(3, 1), ZephraChInfo(3, 2),
            ZephraChInfo(5, 0), ZephraChInfo(5, 1), ZephraChInfo(6, 0), ZephraChInfo(6, 1), ZephraChInfo(6, 2),
            ZephraChInfo(6, 3), ZephraChInfo(9, 0), ZephraChInfo(9, 1), ZephraChInfo(9, 2), ZephraChInfo(13, 0),
            ZephraChInfo(13, 1), ZephraChInfo(14, 0), ZephraChInfo(14, 1), ZephraChInfo(15, 0), ZephraChInfo(15, 1) };
        for (const ZephraChInfo& channel : channels)
            m_flags[channel.toId()] = &m_model.addParameter(flagPath(channel));
        m_view = std::make_unique<View_ServiceFadeTime>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The view was given the fixture's screen, so it goes before the base class tears down; as
        // a member it would otherwise live until after TearDown.
        m_view.reset();
        ServiceViewFixture::TearDown();
    }
    // Returns null for a channel without a plate, such as a partner that only has a flag.
    ZEPHRA::Widget_ChNamePlate* plate(const ZephraChInfo& channel) const
    {
        for (ZEPHRA::Widget_ChNamePlate* plate : m_view->plates()) {
            if (plate->chInfo() == channel)
                return plate;
        }
        return nullptr;
    }
    // Throws std::out_of_range for a channel missing from the SetUp list, even if the grid has a
    // plate for it.
    int32_t flag(const ZephraChInfo& channel) { return m_flags.at(channel.toId())->value.toInt(); }
    void press(const ZephraChInfo& channel)
    {
        ZEPHRA::Widget_ChNamePlate* target = plate(channel);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // The wait is for a non-zero flag, so this helper suits presses that switch a channel on.
        // If the flag is already set, the condition holds at once.
        spinUntil([&] { return flag(channel) != 0; });
    }

    std::map<uint32_t, FakeModelData*> m_flags;
    UIWidgets::ViewInfo m_info { "LayerService", "View_ServiceFadeTime" };
    std::unique_ptr<View_ServiceFadeTime> m_view;
};

TEST_F(FadeTimeTest, TheGridHoldsThirtyPlatesWithCornersOnTheFourCorners)
{
    ASSERT_EQ(m_view->plates().size(), 30);
    // Plates repeat every 81 pixels across and 56 down, which leaves gaps of 3 around the 78 by 53
    // size. Column 7 starts at 10 + 7 * 81 = 577 and row 4 at 10 + 4 * 56 = 234. Inner plates
    // expect a corner mask of 0.
    const struct {
        ZephraChInfo channel;
        QRect geometry;
        int32_t corner;
    } rows[] = { { ZephraChInfo(3, 0), QRect(10, 10, 78, 53), 1 }, { ZephraChInfo(3, 7), QRect(577, 10, 78, 53), 2 },
        { ZephraChInfo(14, 0), QRect(10, 234, 78, 53), 4 }, { ZephraChInfo(6, 2), QRect(172, 122, 78, 53), 0 },
        { ZephraChInfo(13, 0), QRect(496, 178, 78, 53), 0 } };
    for (const auto& row : rows) {
        ZEPHRA::Widget_ChNamePlate* found = plate(row.channel);
        ASSERT_NE(found, nullptr) << row.channel.toId();
        EXPECT_EQ(found->geometry(), row.geometry);
        EXPECT_EQ(found->cornerMask(), row.corner);
    }
    EXPECT_FALSE(m_view->isBookmarkable());
}

TEST_F(FadeTimeTest, APlateCarriesItsFlagToItsStereoPartner)
{
    ASSERT_EQ(m_view->open(QRect(0, 46, 800, 434), parameters({ { "_StoreMode", true } })), 0);
    EXPECT_TRUE(m_view->storeMode());
    EXPECT_EQ(m_info.property(QStringLiteral("_StoreMode")), QVariant(true));
    // Effect return 0 has a plate, its partner 1 none; unpaired input 1 keeps its flag alone.
    press(ZephraChInfo(6, 0));
    EXPECT_EQ(flag(ZephraChInfo(6, 0)), 1);
    EXPECT_EQ(flag(ZephraChInfo(6, 1)), 1);
    press(ZephraChInfo(3, 1));
    EXPECT_EQ(flag(ZephraChInfo(3, 1)), 1);
    // Both neighbours are checked in one sum, which stays 0 as long as neither flag was switched
    // on.
    EXPECT_EQ(flag(ZephraChInfo(3, 0)) + flag(ZephraChInfo(3, 2)), 0);

    // Nothing spins the event loop here, so both menu calls must have updated the flags by the
    // time they return.
    m_view->menuAllOn();
    EXPECT_EQ(flag(ZephraChInfo(13, 1)), 1);
    EXPECT_EQ(flag(ZephraChInfo(6, 3)), 1);
    m_view->menuAllOff();
    for (const auto& entry : m_flags)
        EXPECT_EQ(entry.second->value.toInt(), 0) << entry.first;
}

TEST_F(FadeTimeTest, EditingTakesThePairingAndTheLabelsTheSceneStored)
{
    // These values go into the scene; the second pair of writes below replaces them in the live
    // mix. A view that read live data would show Snare instead of Kick.
    writeMixing("Mix/Signal/Relation", 0, KVariant(static_cast<uint32_t>(128)));
    writeMixing("InputChannel/Label/Name", 0, KVariant("Kick", 4));
    ZEPHRA::ZephraSceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    ASSERT_EQ(bank->store("A01", "Stored", "", "Owner", 0, 0), 0);
    const MMSFUNC::ListItemHandle handle = bank->getHandleByKey("A01");
    ASSERT_TRUE(handle.isValid());
    writeMixing("Mix/Signal/Relation", 0, KVariant(static_cast<uint32_t>(0)));
    writeMixing("InputChannel/Label/Name", 0, KVariant("Snare", 5));

    ASSERT_EQ(m_view->open(
                  QRect(0, 46, 800, 434), parameters({ { "_Bank", 0 }, { "_Handle", QVariant::fromValue(handle) } })),
        0);
    EXPECT_FALSE(m_view->storeMode());
    ASSERT_NE(m_view->snapshot(), nullptr);
    EXPECT_EQ(plate(ZephraChInfo(3, 0))->nameText(), QStringLiteral("Kick"));
    // A default ZephraChInfo means no partner. The last row asks from the second channel of a
    // pair, so the lookup has to work in both directions.
    const struct {
        ZephraChInfo channel;
        ZephraChInfo partner;
    } rows[] = { { ZephraChInfo(9, 0), ZephraChInfo(9, 1) }, { ZephraChInfo(9, 2), ZephraChInfo() },
        { ZephraChInfo(3, 0), ZephraChInfo() }, { ZephraChInfo(6, 2), ZephraChInfo(6, 3) },
        { ZephraChInfo(5, 1), ZephraChInfo(5, 0) } };
    for (const auto& row : rows)
        EXPECT_EQ(m_view->partnerOf(row.channel).toId(), row.partner.toId()) << row.channel.toId();

    // Closing lets go of the scene: the plates show the live labels again.
    m_view->UIWidgets::View::close();
    EXPECT_EQ(m_view->snapshot(), nullptr);
    // The plate has its own snapshot accessor and is checked apart from the view. The cast is
    // unchecked and relies on the view creating plates of this derived type.
    EXPECT_EQ(static_cast<ZEPHRA::Widget_ChNamePlateFadeTime*>(plate(ZephraChInfo(3, 0)))->snapshot(), nullptr);
}

} // namespace
