// The keyboard pages are their real pages: they open with their parameter, take the focus and
// write what is typed.
#include "RegistryFixture.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/util_PasswordDigest.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"
#include "ZephraGUI/Common/view_KeyboardNumeric.h"
#include "ModelFramework/IModelData.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraPlaceholderViewHolder.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QImage>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraPlaceholderViewHolder;

namespace EditorTest {
namespace {

// Each row goes through the same steps: look up the holder, open the view with its properties,
// check the layer and the page's parent, give it focus, then render it. An ASSERT leaves the whole
// test at once, so later rows and the final hide() do not run after one fails; an EXPECT records
// the failure and carries on. The ASSERTs therefore guard pointers and results that the following
// lines depend on.
TEST_F(ModelHolderTest, TheKeyboardPagesAreTheRealPagesAndPaintTheirPictures)
{
    // The two pages live on different layers, so each row names its own, and that name is used
    // both for the holder's registration and for the layer that must show the page.
    const struct {
        const char* view;
        const char* layer;
        QVariantMap properties;
    } cases[] = {
        { "View_KeyboardScene", "LayerIncoming",
            { { QStringLiteral("_Mode"), true }, { QStringLiteral("_Number"), QStringLiteral("A01") } } },
        { "View_KeyboardLibrary", "LayerLibrarySub",
            { { QStringLiteral("_Mode"), QStringLiteral("storeAs") }, { QStringLiteral("_ChType"), 0 } } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // The resource cache is one shared instance that collects missing paths. It is emptied
        // before the holder is fetched and the page opened, so whatever it lists at the end of the
        // pass was recorded during this row and not left by an earlier page.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        // The cast goes to the common base because both rows share this loop; qobject_cast yields
        // null for an unrelated class. The exact classes are checked after the loop.
        auto* page = qobject_cast<ZEPHRA::View_AbstractIncoming*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        EXPECT_EQ(page->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
        auto* title = page->findChild<ZEPHRA::Widget_LineEdit*>(QStringLiteral("Title"));
        ASSERT_NE(title, nullptr);
        m_gui.mainWindow()->show();
        // Qt gives keyboard focus only to a widget in the active window, so the window is shown
        // and activated before setFocus(); otherwise the focus check below could not succeed.
        QApplication::setActiveWindow(m_gui.mainWindow());
        title->setFocus();
        // The page's position is waited for instead of being read once after the open. pos() is
        // relative to the parent widget, which was checked above to be the console screen area, so
        // the layer's rectangle is compared in that area's coordinates.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
            return page->pos() == m_gui.layer(name(row.layer)).rect().topLeft();
        }));
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return title->hasFocusWithin(); }));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
    // The instances are fetched from their holders again after both pages have been opened, so
    // this also shows that opening the second page left the first one's instance in place.
    EXPECT_NE(qobject_cast<ZEPHRA::View_KeyboardScene*>(m_gui.holder(name("View_KeyboardScene"))->instance()), nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardLibrary*>(m_gui.holder(name("View_KeyboardLibrary"))->instance()), nullptr);
    m_gui.mainWindow()->hide();
}

TEST_F(ModelHolderTest, ThePasswordAndNamePagesAreTheRealPagesAndPaintTheirPictures)
{
    // An account with a password keeps the password page open for input.
    write("/Security/UserAccount:0/TZ8:0/Account:1/Password:0",
        KVariant(ZEPHRA::passwordDigest(QStringLiteral("Desk42")).toLatin1().constData(), 64));
    // Written before the pages open, because the unit name row expects its box to come up with
    // this text already in it.
    write("/StaticSetup/Network:0/DeviceName:0", KVariant("FOH", 32));
    // The account index 1 matches Account:1, whose password was written above. An empty text means
    // that the box must open empty: the password page does not show what is stored, and the mute
    // group page is opened without any property.
    const struct {
        const char* view;
        QVariantMap properties;
        const char* box;
        const char* text;
    } cases[] = {
        { "View_KeyboardAuthorization", { { QStringLiteral("_UserAccountIndex"), 1u }, { QStringLiteral("_Mode"), 2u } },
            "Password", "" },
        { "View_KeyboardUnitname", {}, "UnitName", "FOH" },
        { "View_KeyboardMuteGroupName", {}, "MuteGroupName", "" },
    };
    // All three pages use the same layer and window, so the window is shown and activated once
    // before the loop, and each open has to replace the previous page as the layer's current view.
    m_gui.mainWindow()->show();
    QApplication::setActiveWindow(m_gui.mainWindow());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        // The holder is known to be non-null here, so a null result can only mean that it is not a
        // placeholder holder.
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), name(row.view));
        auto* page = qobject_cast<ZEPHRA::View_AbstractIncoming*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        EXPECT_EQ(page->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
        auto* box = page->findChild<ZEPHRA::Widget_LineEdit*>(name(row.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), name(row.text));
        box->setFocus();
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
            return page->pos() == m_gui.layer(QStringLiteral("LayerIncoming")).rect().topLeft();
        }));
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return box->hasFocusWithin(); }));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
    m_gui.mainWindow()->hide();
}

// Each row is opened, checked for a value in its text box, given a number far too large and
// confirmed with executeOk(). The result is read from the model and not from the box, so the test
// covers the whole way from typed text to stored parameter.
TEST_F(ModelHolderTest, TheNumericPagesShowTheirParameterAndWriteWhatIsTyped)
{
    const uint32_t firstInput = ZephraChInfo(ZephraChInfo::kInput, 0).toId();
    const uint32_t firstMix = ZephraChInfo(ZephraChInfo::kMix, 0).toId();
    // The last column is the parameter that OK must write. Some pages are told it directly through
    // _MMSAddress, while the two gain pages receive only a channel and must arrive at the path
    // themselves: the first input leads to /Mixing/InputChannel:0/Input:0/Gain:0, the first mix to
    // /Mixing/Mix:0/Output:0/Gain:0.
    const struct {
        const char* view;
        const char* layer;
        QVariantMap properties;
        const char* edited;
    } cases[] = {
        { "View_KeyboardPFLTrim", "LayerIncoming",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/Setup/Cue:0/Input:0/Trim:0") } },
            "/Setup/Cue:0/Input:0/Trim:0" },
        { "View_KeyboardRTAOffset", "LayerIncoming",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/ConsoleSetup/Preference:0/RTA:0/Offset:0") } },
            "/ConsoleSetup/Preference:0/RTA:0/Offset:0" },
        { "View_KeyboardAutoMixerWeight", "LayerLibrarySub",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/AutoMixer:0/Weight:0") } },
            "/Mixing/InputChannel:0/AutoMixer:0/Weight:0" },
        { "View_KeyboardInputGain", "LayerIncoming", { { QStringLiteral("_ChInfo"), firstInput } },
            "/Mixing/InputChannel:0/Input:0/Gain:0" },
        { "View_KeyboardOutGain", "LayerIncoming", { { QStringLiteral("_ChInfo"), firstMix } },
            "/Mixing/Mix:0/Output:0/Gain:0" },
        { "View_KeyboardDelayTime", "LayerIncoming",
            { { QStringLiteral("_Unit"), QStringLiteral("ms") },
                { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/Delay:0/Time:0") },
                { QStringLiteral("_ChInfo"), firstInput } },
            "/Mixing/InputChannel:0/Delay:0/Time:0" },
    };
    // The selected channel is set before every open. A row without _ChInfo falls back to the first
    // input, so the trim page runs with firstInput selected and the output gain page with
    // firstMix; no row inherits the selection of the one before.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // The openers of the channel pages open them for the selected channel.
        write(
            "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(row.properties.value("_ChInfo", firstInput).toUInt()));
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        auto* page = qobject_cast<ZEPHRA::View_KeyboardNumeric*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        ASSERT_NE(page->textBox(), nullptr);
        EXPECT_FALSE(page->textBox()->text().isEmpty());
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

        // Far above the range: the maximum is written.
        ModelFramework::IModelData* edited = nullptr;
        // The edited parameter may be bound to either of the page's first two slots, so both are
        // searched by full path and empty slots are skipped. A page bound to the wrong parameter
        // leaves the pointer null and fails at the assertion below.
        for (uint32_t slot = 0; slot < 2 && edited == nullptr; ++slot) {
            ModelFramework::IModelData* bound = page->modelData(slot);
            if (bound != nullptr && QString::fromLatin1(bound->getPath(nullptr)) == QLatin1String(row.edited))
                edited = bound;
        }
        ASSERT_NE(edited, nullptr);
        int32_t error = 0;
        // The limit is asked from the bound parameter itself, so the table needs no range per page
        // and the check follows the model if a range changes.
        const KVariant maximum = edited->getMaximum(&error);
        page->textBox()->setText(QStringLiteral("99999999"));
        EXPECT_EQ(page->executeOk(), 0);
        EXPECT_EQ(edited->getValue(0, nullptr, &error).getInteger(), maximum.getInteger());
        // Puts the default back so that the maximum does not stay in the model for the rows that
        // follow.
        write(row.edited, edited->getDefault(&error));
    }
    // The loop only proved the shared numeric base class; these casts check the concrete class of
    // three of the pages.
    EXPECT_NE(qobject_cast<ZEPHRA::View_KeyboardPFLTrim*>(m_gui.holder(name("View_KeyboardPFLTrim"))->instance()),
        nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardInputGain*>(m_gui.holder(name("View_KeyboardInputGain"))->instance()),
        nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardDelayTime*>(m_gui.holder(name("View_KeyboardDelayTime"))->instance()),
        nullptr);
}

TEST_F(ModelHolderTest, TheWeightIsTypedInTheDecibelsItShows)
{
    const char* const weight = "/Mixing/InputChannel:0/AutoMixer:0/Weight:0";
    const QVariantMap properties { { QStringLiteral("_MMSAddress"), QString::fromLatin1(weight) } };
    // Stored values are hundredths of a decibel, in steps of 50 within the normal range. Typing
    // 5.2 gives 500 and 5.3 gives 550, since 5.5 is nearer; 40 is held at 1500. Below -29.5 the
    // only other value tested is -10000: -50 ends at -2950, while -100 reaches it.
    const struct {
        const char* typed;
        int32_t stored;
        const char* shown;
    } rows[] = {
        { "5", 500, "5.0" }, { "-12.5", -1250, "-12.5" }, { "5.2", 500, "5.0" }, // nearest half decibel
        { "5.3", 550, "5.5" }, { "15", 1500, "15.0" }, { "40", 1500, "15.0" }, // the maximum
        { "-29.5", -2950, "-29.5" }, { "-50", -2950, "-29.5" }, { "-100", -10000, "-100.0" }, // off
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Every row starts from zero, which is what makes the "0.0" check below hold; without this
        // the second row would open showing the 5.0 stored by the first.
        write(weight, KVariant(int16_t { 0 }));
        ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardAutoMixerWeight"), properties), 0);
        auto* page = qobject_cast<ZEPHRA::View_KeyboardNumeric*>(
            m_gui.holder(name("View_KeyboardAutoMixerWeight"))->instance());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->textBox(), nullptr);
        EXPECT_EQ(page->textBox()->text(), QStringLiteral("0.0"));
        page->textBox()->setText(QString::fromLatin1(row.typed));
        EXPECT_EQ(page->executeOk(), 0);
        EXPECT_EQ(m_gui.getParameterValue(name(weight)).getInteger(), row.stored);
        // The page is opened again so that its text comes from the stored value and not from what
        // was typed: after 5.2 it must read 5.0. The page pointer from the first open is used
        // again, which relies on the holder keeping the same instance.
        ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardAutoMixerWeight"), properties), 0);
        EXPECT_EQ(page->textBox()->text(), QString::fromLatin1(row.shown));
    }
    write(weight, KVariant(int16_t { 0 }));
}

TEST_F(ModelHolderTest, TheChannelAttributePageEditsTheSelectedChannelsLabel)
{
    const ZephraChInfo first(ZephraChInfo::kInput, 0);
    const char* const nameParameter = "/Mixing/InputChannel:0/Label:0/Name:0";
    const char* const iconParameter = "/Mixing/InputChannel:0/Label:0/Icon:0";
    // Reads a parameter as text. A value that is not text, or has a null pointer, becomes an empty
    // string, so a comparison with a real name fails instead of reading through null.
    const auto textOf = [this](const char* path) {
        bool isText = false;
        const KVariant value = m_gui.getParameterValue(name(path));
        const char* stored = value.getString(&isText);
        return isText && stored != nullptr ? QString::fromUtf8(stored) : QString();
    };
    // The page is opened below with an empty property map, so the selection written here is what
    // tells it which channel to edit; it has to be in the model before the open.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(first.toId()));
    // Starts from an icon other than the one pressed later, so finding "Snare" at the end proves
    // that the press changed it.
    write(iconParameter, KVariant("Kick", 4));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_KeyboardChAttribute"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), name("LayerIncoming"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardChAttribute"), QVariantMap()), 0);
    EXPECT_EQ(m_gui.layer(name("LayerIncoming")).currentView(), name("View_KeyboardChAttribute"));
    auto* page = qobject_cast<ZEPHRA::View_KeyboardChAttribute*>(holder->instance());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageChannel(), first);
    EXPECT_EQ(page->nameBox()->text(), textOf(nameParameter));
    // Names may be typed through the computer's input methods.
    EXPECT_TRUE(page->nameBox()->lineEdit()->edit().testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(hasSentinelBlock(render(*page)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // What is typed and pressed reaches the model at once.
    const KVariant originalName = m_gui.getParameterValue(name(nameParameter));
    // Unlike the numeric pages, no executeOk() follows: setting the text alone must already have
    // changed the model.
    page->nameBox()->setText(QStringLiteral("Snares"));
    EXPECT_EQ(textOf(nameParameter), QStringLiteral("Snares"));
    // The button is found by its object name, and the same word is expected as the stored icon
    // after the press and release.
    auto* snare = page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Snare"));
    ASSERT_NE(snare, nullptr);
    snare->press(1);
    snare->release(1);
    EXPECT_EQ(textOf(iconParameter), QStringLiteral("Snare"));
    // The channel's name was saved before typing and is put back here; the icon is left as empty
    // text.
    write(nameParameter, originalName);
    write(iconParameter, KVariant("", 0));
}

} // namespace
} // namespace EditorTest
