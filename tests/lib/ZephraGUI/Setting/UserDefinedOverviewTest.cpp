/*
 * Checks the screen that lists the user-defined keys: the texts on its panels, their hiding while
 * the DAW remote keys are on, the page a touch opens, and the tab page it keeps. The fixture
 * writes a known state into m_gui, and open() then puts the real view on that GUI's window and
 * collections. From there a test acts through parameters or mouse clicks and reads back labels,
 * painted pixels or recorded openings. A parameter written while the view is open is followed by
 * settle(), which tells the GUI of the change before waiting.
 */
#include "ConsoleGUITestSupport.h"

#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Setting/util_UserDefinedListsLease.h"
#include "ZephraGUI/Setting/view_SettingUserDefined.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QImage>
#include <QTest>

#include <memory>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingUserDefined;

    const QRect kServiceRect(0, 46, 800, 434);
    const char* const kDawRemote = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0";
    const char* const kPage = "/ConsoleStatus/GUI:0/View_SettingUserDefined:0/Tab:0/Page:0";

    // Records each requested view with its properties and opens nothing, so a click can be judged
    // by what it asked for. It returns 0, the result these tests take as success.
    class OpeningGUI : public TestConsoleGUI {
    public:
        int32_t openView(const QString& viewName, const QVariantMap& properties, bool) override
        {
            openings.push_back({ viewName, properties });
            return 0;
        }
        std::vector<std::pair<QString, QVariantMap>> openings;
    };

    class UserDefinedOverviewTest : public ConsoleGUIFixture {
    protected:
        // The state is written before any view exists. Blanking all keys here lets a test assign a
        // few and rely on the rest, such as key 4, being empty.
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            write(kDawRemote, KVariant(uint8_t { 0 }));
            write(kPage, KVariant(int32_t { 0 }));
            for (int32_t key = 0; key < View_SettingUserDefined::kKeyCount; ++key)
                assign(key, "", "", "", "");
        }
        // The view holds pointers into m_gui and m_info, so it is destroyed while both are still
        // alive.
        void TearDown() override { m_view.reset(); }
        void write(const QString& path, const KVariant& value)
        {
            // Zero and positive results both pass. A failure ends only this helper; the calling
            // test runs on with the failure recorded.
            ASSERT_GE(m_gui.setParameterValue(path, value), 0) << path.toStdString();
        }
        void write(const char* path, const KVariant& value) { write(QString::fromLatin1(path), value); }
        void assign(int32_t key, const QString& function, const QString& parameter1, const QString& parameter2,
            const QString& option)
        {
            // Placeholders are filled in two steps: the key number takes %1 here, and each item
            // name takes %2 in the loop. Key 3 with "Option" ends as
            // /ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:3/Option:0.
            const QString node = QStringLiteral("/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:%1/%2:0").arg(key);
            const QString texts[] = { function, parameter1, parameter2, option };
            const char* const items[] = { "Function", "Parameter1", "Parameter2", "Option" };
            for (int i = 0; i < 4; ++i) {
                // The bytes stay in a named variable so that the pointer is valid while the
                // KVariant is built from it.
                const QByteArray latin1 = texts[i].toLatin1();
                write(node.arg(QLatin1String(items[i])),
                    KVariant(latin1.constData(), static_cast<uint32_t>(latin1.size())));
            }
        }
        // Builds the view on the first call and reopens the same object on later ones, so a second
        // open() shows how an existing view takes new properties. Openings requested during the
        // open itself are dropped, leaving only those the test causes.
        View_SettingUserDefined& open(const QVariantMap& properties = QVariantMap())
        {
            if (m_view == nullptr) {
                m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingUserDefined");
                m_view = std::make_unique<View_SettingUserDefined>(m_info.get(), m_gui.course(1).window());
                m_view->setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            }
            EXPECT_EQ(m_view->open(kServiceRect, properties), 0);
            m_gui.openings.clear();
            return *m_view;
        }
        UIWidgets::PAWidget* keyArea() const
        {
            return m_view->findChildByTag(View_SettingUserDefined::kKeyAreaTag, -1);
        }
        QString text(int32_t tag) const
        {
            auto* label = qobject_cast<UIWidgets::PALabel*>(keyArea()->findChildByTag(tag, -1));
            return label != nullptr ? label->text() : QStringLiteral("<none>");
        }
        // Whether the key area paints anything over black.
        bool keyAreaPaints() const
        {
            QImage image(keyArea()->size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            // Only the children are drawn, without the window background, so the image stays black
            // unless a child widget paints.
            keyArea()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // Every second row and column is sampled, a quarter of the pixels, which is enough for
            // panels and texts.
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); x += 2) {
                    if (image.pixel(x, y) != qRgb(0, 0, 0))
                        return true;
                }
            }
            return false;
        }
        bool settle(const std::function<bool()>& condition)
        {
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            return TestConsoleGUI::spinUntil(condition, 3000);
        }

        // Members are destroyed in reverse order: the view before its info, and m_gui before the
        // thread and logger attached to it.
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        OpeningGUI m_gui;
        std::unique_ptr<UIWidgets::ViewInfo> m_info;
        std::unique_ptr<View_SettingUserDefined> m_view;
    };

    TEST_F(UserDefinedOverviewTest, ThePanelsShowTheAssignmentsOfTheSelectedBank)
    {
        QString bookmark;
        ASSERT_EQ(ZEPHRA::ZephraGUIUtil::makeBookmark(
                      bookmark, QStringLiteral("METER"), QStringLiteral("View_ServiceMeter"), QVariantMap()),
            0);
        // Key 2 holds a function the lists do not know and must read "No Assign". Keys 1 and 3
        // must show the bookmark's title, METER, as their second parameter; for key 3 it stands in
        // place of the stored number.
        assign(0, "EQ", "BAND SELECT", "High", "");
        assign(1, "PAGE CHANGE", "BOOKMARK", "", bookmark);
        assign(2, "LAUNCH", "NOW", "", "");
        assign(3, "PAGE CHANGE", "BOOKMARK SEL", "4294967295", bookmark);
        View_SettingUserDefined& view = open();
        ASSERT_EQ(view.updateKeyTexts(), 0);
        const struct {
            int32_t key;
            const char* function;
            const char* parameter1;
            const char* parameter2;
        } rows[] = {
            { 0, "EQ", "Band Select", "High" },
            { 1, "Page Change", "Bookmark", "METER" },
            { 2, "No Assign", "", "" },
            { 3, "Page Change", "Bookmark w/-", "METER" },
            { 4, "No Assign", "", "" },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.key);
            // Each of the three label groups is numbered by key, so the first tag plus the key
            // finds the label.
            EXPECT_EQ(text(View_SettingUserDefined::kFirstFunctionTag + row.key), QLatin1String(row.function));
            EXPECT_EQ(text(View_SettingUserDefined::kFirstParameter1Tag + row.key), QLatin1String(row.parameter1));
            EXPECT_EQ(text(View_SettingUserDefined::kFirstParameter2Tag + row.key), QLatin1String(row.parameter2));
        }
        EXPECT_EQ(ZEPHRA::UserDefinedListsLease::holders(), 1);
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("USER DEFINED KEYS"));
    }

    TEST_F(UserDefinedOverviewTest, DawRemoteKeysHideAndDisableThePanels)
    {
        View_SettingUserDefined& view = open();
        auto* dawImage = view.findChild<QWidget*>(QStringLiteral("DAWImg"));
        ASSERT_NE(dawImage, nullptr);
        EXPECT_FALSE(dawImage->isVisible());
        EXPECT_TRUE(keyAreaPaints());

        // Both directions are tested on one open view, since the panels must also come back when
        // the parameter returns to 0.
        write(kDawRemote, KVariant(uint8_t { 1 }));
        EXPECT_TRUE(settle([dawImage] { return dawImage->isVisible(); }));
        EXPECT_FALSE(keyAreaPaints());
        EXPECT_FALSE(keyArea()->findChildByTag(View_SettingUserDefined::kFirstJumpTag, -1)->isEnabled());

        write(kDawRemote, KVariant(uint8_t { 0 }));
        EXPECT_TRUE(settle([dawImage] { return !dawImage->isVisible(); }));
        EXPECT_TRUE(keyAreaPaints());
        EXPECT_TRUE(keyArea()->findChildByTag(View_SettingUserDefined::kFirstJumpTag, -1)->isEnabled());
    }

    TEST_F(UserDefinedOverviewTest, TouchingAnyPartOfAPanelOpensItsKeyPage)
    {
        open();
        // In each row the index is the tag modulo 6: 11 gives 5, 19 gives 1 and 32 gives 2. The
        // tags come from different parts of the panels, yet lead to the page of the key they
        // belong to.
        const struct {
            int32_t tag;
            uint32_t index;
        } rows[] = { { 6, 0 }, { 11, 5 }, { 12, 0 }, { 19, 1 }, { 24, 0 }, { 32, 2 }, { 38, 2 }, { 41, 5 } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.tag);
            m_gui.openings.clear();
            QWidget* part = keyArea()->findChildByTag(row.tag, -1);
            ASSERT_NE(part, nullptr);
            QTest::mouseClick(part, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            ASSERT_EQ(m_gui.openings.size(), 1u);
            EXPECT_EQ(m_gui.openings[0].first, QStringLiteral("View_SettingUserDefinedKey"));
            EXPECT_EQ(m_gui.openings[0].second, (QVariantMap { { QStringLiteral("_Index"), row.index } }));
        }
    }

    TEST_F(UserDefinedOverviewTest, TheTabPageIsKeptAndBookmarked)
    {
        View_SettingUserDefined& view = open({ { QStringLiteral("_TabPage"), 2 } });
        EXPECT_EQ(view.page(), 2);
        // The page given as a property must also reach the stored parameter, not just the view.
        EXPECT_EQ(m_gui.getParameterValue(QString::fromLatin1(kPage)).getInteger(), 2);
        EXPECT_FALSE(keyArea()->isVisible());
        QVariantMap bookmark;
        EXPECT_EQ(view.bookmarkProperties(bookmark), 0);
        EXPECT_EQ(bookmark, (QVariantMap { { QStringLiteral("_TabPage"), 2u } }));

        // This reopens the same view, so the key area hidden on page 2 has to be shown again.
        open({ { QStringLiteral("_TabPage"), 0 } });
        EXPECT_EQ(view.page(), 0);
        EXPECT_TRUE(keyArea()->isVisible());
    }

} // namespace
} // namespace ConsoleGUITest
