/*
 * Checks what Widget_ChNamePlate shows and which parameters it binds for different channel kinds,
 * sizes and states. Most tests add parameters to a fake collection, build a plate in the fixture's
 * window, then change a value and send its notification by hand to see the plate follow. Texts,
 * colours and slot names are read from the widget, while text position and the colour strip are
 * judged by comparing painted images. The last test leaves the fixture's window aside and builds
 * plates from static record tables through the widget factory.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QTest>

#include <memory>
#include <string>

using ZEPHRA::Widget_ChNamePlate;
using ZEPHRA::ZephraChInfo;

namespace {

// Stems of image names in the Qt resource system. They can resolve only after the artwork has been
// registered, which SetUp does before any plate is made.
const char* const kWithPanStem = ":/Common/ChNamePlate/cnp_withpan";
const char* const kSmallStem = ":/Common/ChNamePlate/cnp_small";
const char* const kExpansionStem = ":/Common/ChNamePlate/cnp_expansion";

// A channel of the kind, numbered 0 when the kind has numbers.
ZephraChInfo channelOf(int32_t kind)
{
    // A kind that does not accept number 0 comes back as another kind; comparing the two detects
    // that.
    const ZephraChInfo numbered(kind, 0);
    return numbered.getKind() == kind ? numbered : ZephraChInfo(kind, -1);
}

// Joins the channel's address name with a parameter suffix that starts with a slash. Tests use it
// both to create parameters and to state expected slot names, so both sides follow the same
// addressing.
std::string pathOf(const ZephraChInfo& channel, const char* suffix)
{
    return channel.getName(ZephraChInfo::kNameAddress) + suffix;
}

class ChNamePlateTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        m_window.resize(300, 200);
        m_window.setModelCollection(&m_model, nullptr);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }

    // The plate belongs to the returned pointer and is also a child of m_window. Tests keep the
    // pointer local, so the plate is gone before the window is destroyed.
    std::unique_ptr<Widget_ChNamePlate> plate(
        const ZephraChInfo& channel, int32_t size, const char* stem = kWithPanStem, int32_t cornerMask = 0)
    {
        auto made = std::make_unique<Widget_ChNamePlate>(
            &m_window, channel, size, cornerMask, 0, 0, QString::fromLatin1(stem), 0);
        made->show();
        return made;
    }
    // The first column, from the left, where the name row differs from the plate without name.
    static int firstTextColumn(const QImage& named, const QImage& unnamed, int nameY, int nameHeight)
    {
        // Columns form the outer loop, so the first difference found is the leftmost one, whatever
        // its row. Both images must have the same size, since they are read at the same
        // coordinates; identical name rows give -1.
        for (int x = 0; x < named.width(); ++x) {
            for (int y = nameY; y < nameY + nameHeight; ++y) {
                if (named.pixel(x, y) != unnamed.pixel(x, y))
                    return x;
            }
        }
        return -1;
    }

    // Declared before the window, so the collection is still alive while the window that points to
    // it is destroyed.
    FakeCollection m_model;
    UIWidgets::PAWidget m_window;
};

TEST_F(ChNamePlateTest, UnboundPlatesShowTheDefaultsOfTheirKind)
{
    // No label parameters exist in this test, so the colour, icon and name come from the plate's
    // own defaults for the kind.
    const struct {
        int32_t kind;
        const char* colour;
        const char* icon;
        const char* name;
    } cases[] = {
        { ZephraChInfo::kMonitor, "Purple", "Blank", "MONITOR" },
        { ZephraChInfo::kUnspecified, "red", "Blank", "Main" },
        { ZephraChInfo::kNone, "", "", "" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        auto target = plate(channelOf(row.kind), Widget_ChNamePlate::WithPan);
        EXPECT_EQ(target->colorName(), QString::fromLatin1(row.colour));
        EXPECT_EQ(target->iconName(), QString::fromLatin1(row.icon));
        EXPECT_EQ(target->nameText(), QString::fromLatin1(row.name));
        // Neither the monitor nor the two without channel move a pan.
        EXPECT_FALSE(target->isPanVisible());
        EXPECT_TRUE(target->panSlider()->parameterName(0).isEmpty());
    }
}

TEST_F(ChNamePlateTest, LabelSlotsFollowTheChannelAndTheTextColourTheSizeAndState)
{
    const ZephraChInfo input(ZephraChInfo::kInput, 4);
    FakeModelData& name = m_model.addParameter(pathOf(input, "/Label:0/Name:0"));
    // Set before the plate is built: the plate must pick up the current name when it binds,
    // without any notification.
    name.value = KVariant("Vocal", 64);
    auto target = plate(input, Widget_ChNamePlate::WithPan);
    EXPECT_EQ(target->nameText(), QStringLiteral("Vocal"));
    EXPECT_EQ(target->parameterName(Widget_ChNamePlate::kColorSlot),
        QString::fromStdString(pathOf(input, "/Label:0/Color:0")));
    EXPECT_EQ(target->panSlider()->parameterName(0), QString::fromStdString(pathOf(input, "/ToStereo:0/Pan:0")));
    EXPECT_TRUE(target->isPanVisible());

    // Handling a plate does not alter its writing: the pressed rows for Small and Expansion expect
    // the same colour as the unpressed ones. With the same WithPan size, kMonitor and kUnspecified
    // get a dimmer grey than an input.
    const struct {
        int32_t size;
        int32_t kind;
        bool pressed;
        const char* colour;
    } colours[] = {
        { Widget_ChNamePlate::Small, ZephraChInfo::kInput, false, "#dfdfdf" },
        { Widget_ChNamePlate::Small, ZephraChInfo::kInput, true, "#dfdfdf" },
        { Widget_ChNamePlate::Normal, ZephraChInfo::kInput, false, "#1c1c1c" },
        // A toggling plate at state 0 shows its dark unlit face: its writing is light there.
        { Widget_ChNamePlate::WithPan, ZephraChInfo::kInput, false, "#dfdfdf" },
        { Widget_ChNamePlate::WithPan, ZephraChInfo::kMonitor, false, "#808080" },
        { Widget_ChNamePlate::WithPan, ZephraChInfo::kUnspecified, false, "#808080" },
        { Widget_ChNamePlate::Expansion, ZephraChInfo::kInput, false, "#dfdfdf" },
        { Widget_ChNamePlate::Expansion, ZephraChInfo::kInput, true, "#dfdfdf" },
    };
    for (const auto& row : colours) {
        SCOPED_TRACE(std::to_string(row.size) + " " + std::to_string(row.kind) + (row.pressed ? " pressed" : ""));
        // Every row uses the same image stem, so differences in colour come from the size and the
        // kind alone.
        auto coloured = plate(channelOf(row.kind), row.size, kExpansionStem);
        if (row.pressed)
            coloured->setHandled(true);
        EXPECT_EQ(coloured->textColor(), QColor(QString::fromLatin1(row.colour)));
    }
    // On the lit face (state 1) the writing turns dark.
    FakeModelData& on = m_model.addParameter("/Test/On:0");
    on.value = KVariant(static_cast<int32_t>(1));
    for (const auto& [size, stem] : { std::make_pair(Widget_ChNamePlate::Small, kSmallStem),
             std::make_pair(Widget_ChNamePlate::WithPan, kExpansionStem),
             std::make_pair(Widget_ChNamePlate::Expansion, kExpansionStem) }) {
        SCOPED_TRACE(size);
        auto lit = plate(input, size, stem);
        // The parameter already holds 1 when it is bound to slot 0, so the plate takes the lit
        // state from the binding itself.
        ASSERT_EQ(lit->setParameterName(QStringLiteral("/Test/On:0"), 0, true), 0);
        EXPECT_EQ(lit->textColor(), QColor(QStringLiteral("#1c1c1c")));
    }
}

TEST_F(ChNamePlateTest, AMixRelationRebindsThePanToTheBalanceAndKeepsTheFocus)
{
    const ZephraChInfo mix(ZephraChInfo::kMix, 2);
    // The relation decides which of the two parameters below the slider is bound to: the pan at
    // first, the balance once it becomes 1.
    FakeModelData& relation = m_model.addParameter(pathOf(mix, "/Signal:0/Relation:0"));
    m_model.addParameter(pathOf(mix, "/ToStereo:0/Pan:0"));
    m_model.addParameter(pathOf(mix, "/Output:0/Balance:0"));
    // Qt gives keyboard focus only to widgets in the active window, so the focus checks below need
    // this.
    m_window.activateWindow();
    auto target = plate(mix, Widget_ChNamePlate::WithPan);
    ASSERT_TRUE(target->isPanVisible());
    EXPECT_EQ(target->panSlider()->parameterName(0), QString::fromStdString(pathOf(mix, "/ToStereo:0/Pan:0")));
    EXPECT_EQ(target->panSlider()->balanceDisplay, 0);
    target->takeFocus();
    // Activation reaches the window through the event loop, so the focus may arrive late and has
    // to be waited for.
    ASSERT_TRUE(spinUntil([&] { return target->hasPlateFocus(); }));
    EXPECT_TRUE(target->focusFlag());

    relation.value = KVariant(static_cast<int32_t>(1));
    // Assigning the value and announcing it are separate steps; the plate reacts to this
    // notification.
    relation.notify(ModelFramework::kReasonValueChanged);
    EXPECT_EQ(target->panSlider()->parameterName(0), QString::fromStdString(pathOf(mix, "/Output:0/Balance:0")));
    EXPECT_EQ(target->panSlider()->balanceDisplay, 1);
    // Rebinding the slider must not cost the user the focus that the plate held before.
    EXPECT_TRUE(target->panSlider()->hasFocus());
}

TEST_F(ChNamePlateTest, AMatrixShowsItsPanOnlyWhileStereo)
{
    const ZephraChInfo matrix(ZephraChInfo::kMatrix, 0);
    FakeModelData& relation = m_model.addParameter(pathOf(matrix, "/Signal:0/Relation:0"));
    // Unlike the mix, which shows its pan from the start, a matrix has no visible pan until its
    // relation becomes 1.
    auto target = plate(matrix, Widget_ChNamePlate::WithPan);
    EXPECT_FALSE(target->isPanVisible());
    relation.value = KVariant(static_cast<int32_t>(1));
    relation.notify(ModelFramework::kReasonValueChanged);
    EXPECT_TRUE(target->isPanVisible());
    EXPECT_EQ(target->panSlider()->balanceDisplay, 1);
    for (int32_t kind : { ZephraChInfo::kDCA, ZephraChInfo::kDAW, ZephraChInfo::kMonitor, ZephraChInfo::kMono,
             ZephraChInfo::kFxBus }) {
        SCOPED_TRACE(kind);
        // The same plate is reassigned while its pan is visible, so the first kind proves that the
        // pan is taken away again. The relation slot must be emptied too, so that the plate is no
        // longer bound to the matrix's relation.
        ASSERT_EQ(target->setChInfo(channelOf(kind)), 0);
        EXPECT_FALSE(target->isPanVisible());
        EXPECT_TRUE(target->parameterName(Widget_ChNamePlate::kRelationSlot).isEmpty());
    }
}

TEST_F(ChNamePlateTest, ALongNameIsShortenedAndDrawnFromTheLeft)
{
    const ZephraChInfo input(ZephraChInfo::kInput, 0);
    FakeModelData& name = m_model.addParameter(pathOf(input, "/Label:0/Name:0"));
    auto target = plate(input, Widget_ChNamePlate::WithPan);
    name.value = KVariant("", 64);
    name.notify(ModelFramework::kReasonValueChanged);
    // Reference picture with an empty name. The later pictures change only the name, so a
    // differing pixel in its row belongs to the text.
    const QImage unnamed = paintedImage(*target);
    name.value = KVariant("A", 64);
    name.notify(ModelFramework::kReasonValueChanged);
    // The name row covers y 50 to 75. The column found for the single letter shows where centred
    // text begins.
    const int centred = firstTextColumn(paintedImage(*target), unnamed, 50, 26);
    name.value = KVariant("Background Vocal Left Side", 64);
    name.notify(ModelFramework::kReasonValueChanged);
    const int shortened = firstTextColumn(paintedImage(*target), unnamed, 50, 26);
    // If no text had been drawn the column would be -1, which fails this check as well as the
    // lower bound of 6 for the long name.
    EXPECT_GT(centred, 30);
    EXPECT_GE(shortened, 6);
    EXPECT_LT(shortened, 12);
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
        paintedImage(*target).save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/plate.png"));
}

TEST_F(ChNamePlateTest, TheSmallPlateWithoutChannelShowsNoColourStrip)
{
    auto none = plate(channelOf(ZephraChInfo::kNone), Widget_ChNamePlate::Small, kSmallStem);
    auto input = plate(ZephraChInfo(ZephraChInfo::kInput, 0), Widget_ChNamePlate::Small, kSmallStem);
    const QImage withoutStrip = paintedImage(*none);
    const QImage withStrip = paintedImage(*input);
    const QRect strip(7, 42, 64, 6);
    // Only the strip's rectangle is compared; differences elsewhere on the two plates would
    // otherwise satisfy the check.
    EXPECT_NE(withoutStrip.copy(strip), withStrip.copy(strip));
    EXPECT_EQ(none->nameText(), QString());
}

TEST_F(ChNamePlateTest, ModeIsFixedAndTheCacheIsRepaintedOnlyWhenStale)
{
    const ZephraChInfo input(ZephraChInfo::kInput, 1);
    FakeModelData& on = m_model.addParameter("/Test/On:0");
    auto target = plate(input, Widget_ChNamePlate::Small, kSmallStem);
    EXPECT_EQ(target->buttonMode(), 0);
    // The size fixes the mode: a Small plate stays at 0 and refuses any attempt at 2, while a
    // Normal plate has 2 from the start.
    EXPECT_EQ(target->setButtonMode(2), UIWidgets::kResultFailed);
    EXPECT_EQ(target->buttonMode(), 0);
    ASSERT_EQ(target->setParameterName(QStringLiteral("/Test/On:0"), 0, true), 0);
    // Painting fills the cache and clears the stale mark; without it the checks below would have
    // no clean starting point.
    paintedImage(*target);
    ASSERT_FALSE(target->isStale());
    // The shown state did not change: nothing to repaint.
    on.notify(ModelFramework::kReasonValueChanged);
    EXPECT_FALSE(target->isStale());
    on.value = KVariant(static_cast<int32_t>(1));
    on.notify(ModelFramework::kReasonValueChanged);
    EXPECT_TRUE(target->isStale());
    EXPECT_EQ(target->setCornerMask(0xF), 0);
    EXPECT_EQ(plate(input, Widget_ChNamePlate::Normal, kSmallStem)->buttonMode(), 2);
}

TEST_F(ChNamePlateTest, TheFactoryBuildsPlatesOfType9AndTheyAreFoundAtAnyDepth)
{
    // The creator is static state of the factory class, shared beyond this test, which is why the
    // last line removes it.
    ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&Widget_ChNamePlate::create);
    // The block starts with kind, number, size and corner mask. Size 7 is deliberately out of
    // range.
    static const ZEPHRA::Widget_ChNamePlateProperty block { ZephraChInfo::kInput, 3, 7, 4, 1, 0, kExpansionStem, 0 };
    // A value-initialised record ends each table. This one hangs below the outer plate as its
    // children and carries no property block, so its plate must fall back to defaults.
    static const ZEPHRA::ZephraWidgetRecord inner[] = {
        { ZEPHRA::ZephraWidgetFactory::ConsoleChNamePlate, "Inner", 0, 5, 6, 1, 1, nullptr, nullptr, nullptr, 1, 0, 0,
            nullptr, nullptr, nullptr, nullptr },
        ZEPHRA::ZephraWidgetRecord {},
    };
    static const ZEPHRA::ZephraWidgetRecord table[] = {
        { ZEPHRA::ZephraWidgetFactory::ConsoleChNamePlate, "Plate", 0, 10, 20, 1, 1, nullptr, nullptr, nullptr, 1, 0,
            0, nullptr, nullptr, &block, inner },
        ZEPHRA::ZephraWidgetRecord {},
    };
    QWidget holder;
    ZEPHRA::ZephraWidgetFactory factory;
    ASSERT_EQ(factory.build(&holder, table), 0);
    QList<Widget_ChNamePlate*> plates;
    // The search descends into the plates it finds and lists the outer plate before the inner one;
    // the indexes below rely on that order.
    ZEPHRA::collectChNamePlates(plates, &holder);
    ASSERT_EQ(plates.size(), 2);
    EXPECT_EQ(plates[0]->pos(), QPoint(10, 20));
    // A size outside 1..4 is the Small plate; popup word 1 chooses the popup images.
    EXPECT_EQ(plates[0]->plateSize(), Widget_ChNamePlate::Small);
    EXPECT_EQ(plates[0]->cornerMask(), 4);
    EXPECT_EQ(plates[0]->chInfo().getNumber(), 3);
    // Without a block the plate is Normal and has no channel, which shows as kind -1.
    EXPECT_EQ(plates[1]->plateSize(), Widget_ChNamePlate::Normal);
    EXPECT_EQ(plates[1]->chInfo().getKind(), -1);
    ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
}

} // namespace
