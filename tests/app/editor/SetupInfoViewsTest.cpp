#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/Setting/view_SettingDateTime.h"
#include "klib/KVariant.h"

#include <QString>

namespace {

// The TIME, LOG and ABOUT screens of the setup menu over the running model.
class SetupInfoViewsTest : public EditorTest::ModelRunningFixture {
protected:
    int32_t read(const char* path) { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }
    // The registered holder of the view, opened; null when either fails.
    UIWidgets::ViewHolder* openHolder(const char* viewName, const QVariantMap& properties = {})
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        EXPECT_NE(holder, nullptr) << viewName;
        const bool opened = holder != nullptr && m_gui.doOpenView(QString::fromLatin1(viewName), properties) == 0;
        return opened ? holder : nullptr;
    }
    void expectNoMissingPicture()
    {
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(SetupInfoViewsTest, TimeOpensAsTheRealPopInAndItsOkReachesTheModel)
{
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = openHolder("View_SettingDateTime");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
    auto* time = qobject_cast<ZEPHRA::View_SettingDateTime*>(holder->instance());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), QStringLiteral("View_SettingDateTime"));
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*time)));
    expectNoMissingPicture();

    time->selectedDateFormat(2);
    time->selectedTimeFormat(1);
    time->selectedTimeZone(80);
    EXPECT_EQ(time->executeOk(), 0);
    EXPECT_EQ(read("/StaticSetup/DateTime:0/DateFormat:0"), 2);
    EXPECT_EQ(read("/StaticSetup/DateTime:0/TimeFormat:0"), 1);
    const KVariant city = m_gui.getParameterValue(QStringLiteral("/StaticSetup/DateTime:0/CityName:0"));
    ASSERT_NE(city.getString(), nullptr);
    EXPECT_STREQ(city.getString(), "London");
}

} // namespace
