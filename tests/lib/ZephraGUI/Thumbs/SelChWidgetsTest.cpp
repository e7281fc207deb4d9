/*
 * Checks the mute group buttons, the library tile and the parameter label of the selected channel,
 * largely by comparing rendered pictures. An owner widget turns the "#SEL_CH" marker into a
 * channel address, and the fake model of the fixture supplies the values. A typical test changes a
 * value, renders the widget on black and looks at which pixel columns of a band changed. Buttons
 * keep their drawn picture until they are invalidated, so that call has to come between the change
 * and the rendering.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "RecordingGUISystem.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ModuleThumbLibrary.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Common/widget_ParameterLabel.h"

#include <QPainter>

#include <memory>
#include <string>
#include <vector>

using ZEPHRA::Widget_ModuleThumbLibrary;
using ZEPHRA::Widget_MuteGroupButton;
using ZEPHRA::Widget_ParameterLabel;
using ZEPHRA::ZephraChInfo;

namespace {

KVariant text(const char* value)
{
    return KVariant(value, 64);
}

// Stands for the owning screen: "#SEL_CH" becomes input channel 1, as far as nobody below
// replaced it.
class Owner : public UIWidgets::PAWidget {
public:
    // The replacement does nothing when the marker is already gone, so a widget that filled in its
    // own channel keeps it. The result is true in both cases.
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        parameter.replace(QLatin1String("#SEL_CH"), QLatin1String("/Mixing/InputChannel:1"));
        return true;
    }
};

// The columns of `area` where the two pictures differ.
std::vector<int> changedColumns(const QImage& first, const QImage& second, const QRect& area)
{
    // Each differing column is entered once, from left to right, so front() and back() are the
    // outer edges of whatever was drawn and an empty list means no difference. The area has to lie
    // inside both pictures. QRect::right() and bottom() are inclusive, hence the <= in the loops.
    std::vector<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

// What the widget paints over black, without any window background.
QImage renderOnBlack(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool containsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // The colour occurs as soon as fewer pixels differ from it than the area holds. In an area of
    // 60 x 18 = 1080 pixels, a count of 1079 others means one hit.
    return pixelsOtherThan(image, area, colour) < area.width() * area.height();
}

class SelChWidgetsTest : public CommonFixture {
protected:
    // The parameters come first, then the model is given to the owner. Two ratio parameters exist
    // so that a label can move from channel 1 to channel 2, and the title starts as an empty text
    // to stand for no preset.
    SelChWidgetsTest()
    {
        ensureArtwork();
        for (int group = 0; group < 8; ++group)
            m_model.addParameter("/Setup/MuteMaster:" + std::to_string(group) + "/Name:0", 1, uint32_t(group));
        m_model.addParameter("/Mixing/InputChannel:1/Library:0/LastRecallPreset:0/Title:0").value = text("");
        m_model.addParameter("/Mixing/InputChannel:1/Comp:0/Ratio:0");
        m_model.addParameter("/Mixing/InputChannel:2/Comp:0/Ratio:0");
        m_owner.resize(200, 200);
        m_owner.setModelCollection(&m_model, nullptr);
        m_owner.show();
    }
    FakeModelData& param(const std::string& path) { return *m_model.parameter(path); }
    // The caller owns the button although the owner is its parent: deleting a child removes it
    // from its Qt parent, so it is not deleted twice. It has to be released before the fixture
    // goes away.
    std::unique_ptr<Widget_MuteGroupButton> button(int group, int variant, uint32_t corners = 0)
    {
        auto made = std::make_unique<Widget_MuteGroupButton>(&m_owner, group, variant, corners, 0,
            variant == 0 ? QStringLiteral(":/Common/ChNamePlate/cnp_small") : QStringLiteral(":/Common/ChNamePlate/cnp_normal"),
            KVariant(static_cast<int32_t>(1)));
        // A child created after its parent was shown stays hidden until it is shown itself.
        made->show();
        return made;
    }
    // Writes the name for the group the button has at this moment. The fake model does not
    // announce the change, so the button is invalidated to make the rendering draw a new picture.
    QImage withName(Widget_MuteGroupButton& target, const char* name)
    {
        param("/Setup/MuteMaster:" + std::to_string(target.muteGroup()) + "/Name:0").value = text(name);
        target.invalidate();
        return renderOnBlack(target);
    }

    FakeCollection m_model;
    Owner m_owner;
};

TEST_F(SelChWidgetsTest, MuteButtonsNameTheirGroupAndOnlyMuteGroupsShowAName)
{
    // For the mute groups the label counts from one: group 0 is "MUTE1" and group 5 is "MUTE6".
    // Groups 6 and 7 have a name parameter in the fixture too, so their pictures staying equal
    // shows that the name is ignored and not just absent.
    const struct {
        int group;
        const char* label;
        bool showsName;
    } rows[] = { { 0, "MUTE1", true }, { 5, "MUTE6", true }, { 6, "Mute Safe", false }, { 7, "", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.group);
        EXPECT_EQ(Widget_MuteGroupButton::groupLabel(row.group), QString::fromLatin1(row.label));
        auto muteButton = button(row.group, 0);
        EXPECT_EQ(muteButton->size(), QSize(78, 53));
        const QImage unnamed = withName(*muteButton, "");
        const QImage named = withName(*muteButton, "Band");
        EXPECT_EQ(unnamed == named, !row.showsName);

    }
    auto popup = button(2, 1);
    EXPECT_EQ(popup->size(), QSize(88, 76));
    EXPECT_EQ(popup->buttonMode(), 2);
    EXPECT_EQ(popup->stateCount(), 1);
    EXPECT_EQ(button(2, 0)->stateCount(), 2);
}

TEST_F(SelChWidgetsTest, ChangingTheGroupRebindsTheNameAtOnce)
{
    auto muteButton = button(2, 0);
    int32_t error = 0;
    ASSERT_NE(muteButton->modelData(Widget_MuteGroupButton::kNameSlot), nullptr);
    EXPECT_STREQ(muteButton->modelData(Widget_MuteGroupButton::kNameSlot)->getPath(&error), "/Setup/MuteMaster:2/Name:0");
    // The name is set before the button moves to the group, so the first picture drawn afterwards
    // can already use it.
    param("/Setup/MuteMaster:4/Name:0").value = text("Drums");
    muteButton->setMuteGroup(4);
    // Read without spinning the event loop: the slot has to be rebound inside setMuteGroup().
    EXPECT_STREQ(muteButton->modelData(Widget_MuteGroupButton::kNameSlot)->getPath(&error), "/Setup/MuteMaster:4/Name:0");
    EXPECT_TRUE(muteButton->isDirty());
    renderOnBlack(*muteButton);
    EXPECT_FALSE(muteButton->isDirty()) << "a paint redraws the dirty picture once";
    EXPECT_EQ(muteButton->lastDrawnState(), 0);
}

TEST_F(SelChWidgetsTest, ANameThatDoesNotFitIsShortenedAndLeftAligned)
{
    auto muteButton = button(1, 0);
    const QImage blank = withName(*muteButton, "");
    // Covers the full width of the 78 pixel button in the rows of the name. Comparing with the
    // blank picture leaves just the ink of the name, without the frame or the label.
    const QRect nameBand(0, 19, 78, 22);
    const std::vector<int> shortName = changedColumns(blank, withName(*muteButton, "Vox"), nameBand);
    const std::vector<int> longName
        = changedColumns(blank, withName(*muteButton, "Background vocals and choir"), nameBand);
    ASSERT_FALSE(shortName.empty());
    ASSERT_FALSE(longName.empty());
    // Centred: as far from both edges; shortened: from the left inset on.
    EXPECT_NEAR(shortName.front() - 0, 77 - shortName.back(), 3);
    EXPECT_LE(longName.front(), 9);
    // The button ends at column 77, so a last column of 71 or less keeps at least six columns free
    // on the right.
    EXPECT_LE(longName.back(), 78 - 7);
}

TEST_F(SelChWidgetsTest, TextColoursFollowTheVariantAndTheState)
{
    const QColor light(QStringLiteral("#dfdfdf"));
    const QColor dark(QStringLiteral("#1c1c1c"));
    const QRect labelBand(7, 4, 60, 18);
    auto off = button(0, 0);
    EXPECT_TRUE(containsColour(renderOnBlack(*off), labelBand, light));
    EXPECT_FALSE(containsColour(renderOnBlack(*off), labelBand, dark));
    // Detaches the button from the state in the model, so that the state set by hand is the one
    // drawn.
    off->setUseModelState(false);
    ASSERT_EQ(off->setState(1, false), 0);
    off->invalidate();
    EXPECT_TRUE(containsColour(renderOnBlack(*off), labelBand, dark));
    auto popup = button(0, 1);
    // The label sits lower on the larger popup button, so another rectangle is searched. Here the
    // text is dark without any change of state.
    EXPECT_TRUE(containsColour(renderOnBlack(*popup), QRect(6, 19, 70, 24), dark));
}

TEST_F(SelChWidgetsTest, CornerFlagsDrawOnlyTheirQuartersOfTheRoundFrame)
{
    // The temporary button lives until the end of the statement, and the picture is returned by
    // value, so it may be used after the button is gone.
    const QImage plain = renderOnBlack(*button(0, 0, 0));
    const QImage rounded = renderOnBlack(
        *button(0, 0, Widget_MuteGroupButton::kTopLeft | Widget_MuteGroupButton::kBottomRight));
    // The quarters divide the 78 x 53 button without gap or overlap: 39 + 39 columns, and 26 + 27
    // rows because the height is odd. The two corners without a flag have to match the plain
    // picture pixel for pixel.
    const struct {
        QRect quarter;
        bool changed;
    } rows[] = { { QRect(0, 0, 39, 26), true }, { QRect(39, 0, 39, 26), false }, { QRect(0, 26, 39, 27), false },
        { QRect(39, 26, 39, 27), true } };
    for (const auto& row : rows)
        EXPECT_EQ(changedColumns(plain, rounded, row.quarter).empty(), !row.changed) << row.quarter.x() << row.quarter.y();
}

// Answers the panel keys it is sent.
class KeyRecorder : public RecordingGUISystem {
public:
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override
    {
        // Stores the id and reports the event as handled.
        pressed.push_back(event->panelId().value());
        return true;
    }
    std::vector<int32_t> pressed;
};

TEST_F(SelChWidgetsTest, TheLibraryTilePressesTheLibraryKeyOfTheGUISystem)
{
    Widget_ModuleThumbLibrary library(&m_owner);
    EXPECT_EQ(library.objectName(), QStringLiteral("Widget_ModuleThumbLibrary"));
    EXPECT_FALSE(library.acceptsFocus());
    EXPECT_EQ(library.openModule(), static_cast<int32_t>(0x80000000)) << "no GUI system";
    {
        // Constructing the recorder is enough for openModule() to find a GUI system. The inner
        // scope ends it before the tile is destroyed.
        KeyRecorder guiSystem;
        EXPECT_EQ(library.openModule(), 0);
        EXPECT_TRUE(guiSystem.pressed.empty()) << "posted, not sent";
        EXPECT_TRUE(spinUntil([&] { return !guiSystem.pressed.empty(); }));
        // The whole list is compared, so a second press or another key would fail.
        EXPECT_EQ(guiSystem.pressed, std::vector<int32_t> { 0x50000 });
    }
}

TEST_F(SelChWidgetsTest, TheLibraryTitleIsElidedIntoItsBox)
{
    Widget_ModuleThumbLibrary library(&m_owner);
    library.setGeometry(0, 0, 97, 62);
    const QString titlePath = QStringLiteral("/Mixing/InputChannel:1/Library:0/LastRecallPreset:0/Title:0");
    int32_t error = 0;
    ASSERT_NE(library.modelData(Widget_ModuleThumbLibrary::kTitleSlot), nullptr);
    // The tile was given no channel, so the channel 1 in this path comes from the owner.
    EXPECT_EQ(QString::fromLatin1(library.modelData(Widget_ModuleThumbLibrary::kTitleSlot)->getPath(&error)), titlePath);
    const QImage empty = renderOnBlack(library);
    param(titlePath.toStdString()).value = text("Kick");
    // There is no invalidate() here, unlike with the mute buttons: the tile has to read the title
    // anew when it is rendered.
    const QImage shortTitle = renderOnBlack(library);
    param(titlePath.toStdString()).value = text("A very long preset title that never fits");
    const QImage longTitle = renderOnBlack(library);

    const QRect band(0, 48, 97, 14);
    EXPECT_FALSE(changedColumns(empty, shortTitle, band).empty()) << "no preset shows the dashes";
    const std::vector<int> columns = changedColumns(empty, longTitle, band);
    ASSERT_FALSE(columns.empty());
    // The title has to stay within columns 6 to 86 of the 97 pixel tile, however long it is.
    EXPECT_GE(columns.front(), 6);
    EXPECT_LE(columns.back(), 6 + 80);
}

TEST_F(SelChWidgetsTest, AParameterLabelFollowsItsChannelAndIsDimmedUnbound)
{
    auto* label = new Widget_ParameterLabel(&m_owner);
    label->setGeometry(0, 0, 54, 39);
    label->setText(QStringLiteral("RATIO"));
    EXPECT_EQ(label->objectName(), QStringLiteral("Widget_ParameterLabel"));
    label->setParameterName(QStringLiteral("#SEL_CH/Comp:0/Ratio:0"), 0, false);
    int32_t error = 0;
    // No channel of its own: the owner's.
    ASSERT_NE(label->modelData(0), nullptr);
    EXPECT_STREQ(label->modelData(0)->getPath(&error), "/Mixing/InputChannel:1/Comp:0/Ratio:0");
    // With a channel of its own the label fills in the marker before the owner sees the address,
    // so the binding moves to channel 2 although the owner still stands for channel 1.
    EXPECT_EQ(label->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 2)), 0);
    EXPECT_STREQ(label->modelData(0)->getPath(&error), "/Mixing/InputChannel:2/Comp:0/Ratio:0");

    // The caption's brightest pixel: full "#bebebe" bound, 30 % of it unbound.
    const auto brightestCaption = [&] {
        // Smoothed letters have many half-covered pixels, so the brightest one is what tells the
        // full text colour. The colour is a grey, so red alone is enough.
        const QImage image = renderOnBlack(*label);
        int brightest = 0;
        for (int y = 3; y < 15; ++y)
            for (int x = 2; x < 52; ++x)
                brightest = std::max(brightest, qRed(image.pixel(x, y)));
        return brightest;
    };
    EXPECT_EQ(brightestCaption(), 0xbe);
    // No such parameter is registered in the fixture, so the label loses its binding.
    label->setParameterName(QStringLiteral("#SEL_CH/Comp:0/Missing:0"), 0, false);
    ASSERT_EQ(label->modelData(0), nullptr);
    // 0xbe is 190 and 30 % of it is 57, so values from 55 to 59 pass.
    EXPECT_NEAR(brightestCaption(), 0.3 * 0xbe, 2);
}

} // namespace
