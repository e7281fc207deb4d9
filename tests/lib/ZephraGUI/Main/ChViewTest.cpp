/*
 * Drives the channel view through a real GUI system and checks what the widgets show, which model
 * paths they bind to and which other views they open. The fixture attaches the GUI to a recording
 * thread, registers the view holders and sets a starting channel and module. A typical test opens
 * the view, writes a value to the model by path, calls deliver() so the change reaches the
 * widgets, and then inspects them by tag or module code. Clicks go the other way: the test presses
 * a widget and reads the model or the layer's current view.
 */
#include "ConsoleGUITestSupport.h"
#include "ConsoleScreen.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbAUX.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/view_ChView.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "wmsg/WarningManager.h"

#include <QPointer>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_ChView;
    using ZEPHRA::ZephraChInfo;
    namespace Layout = ZEPHRA::ChViewLayout;

    // Holds the selected channel as the number ZephraChInfo::toId() gives, not as a bare index.
    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    // Module numbers here run one below the thumbnail codes in the expected lists: the EQ is
    // module 3 but code 4, and the input is module 0 but code 1.
    const char* const kModule = "/ConsoleStatus/GUI:0/Module:0";
    // The index counts from zero and is the same number the model paths use, so this channel lives
    // under "/Mixing/InputChannel:3".
    const ZephraChInfo kInput3(ZephraChInfo::kInput, 3);

    // Builds the real view under test, whereas the other holders of the fixture are recording
    // ones. The layer and view names must match the strings that open() and the closeView() calls
    // use.
    class ChViewHolder : public UIWidgets::ViewHolder {
    public:
        ChViewHolder()
            : UIWidgets::ViewHolder(nullptr, "LayerChView", "View_ChView", true)
        {
        }
        UIWidgets::View* createView(QWidget* parent) override { return new View_ChView(&viewInfo(), parent); }
    };

    // A derived destructor runs before its base's, so the system is already marked as closing when
    // the ZephraGUISystem part is torn down.
    class ChViewGUI : public ZEPHRA::ZephraGUISystem {
    public:
        ~ChViewGUI() override { setClosing(); }
    };

    // Keeps the order of the list, so comparing the result with an expected vector checks the
    // sequence of the thumbnails as well as which ones exist.
    std::vector<int32_t> codesOf(const QList<ZEPHRA::Widget_AbstractModuleThumb*>& thumbs)
    {
        std::vector<int32_t> codes;
        for (const auto* thumb : thumbs)
            codes.push_back(thumb->tag());
        return codes;
    }

    // Starts every test on input 3 with the EQ module selected and fader bank 0. A test that needs
    // another start overwrites the model value before it calls open().
    class ChViewTest : public ConsoleGUIFixture {
    protected:
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            // Has to precede the first open(), because the view's name plate is made through this
            // creator.
            ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
            // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a
            // half-connected GUI.
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            WMSG::WarningManager::getInstance()->addCallback(&m_warnings);
            // The list type is spelled out because the elements are pointers to different holder
            // classes, and a bare braced list could not deduce a common type.
            for (UIWidgets::ViewHolder* holder : std::initializer_list<UIWidgets::ViewHolder*> {
                     &m_holder, &m_eq, &m_selChView, &m_attribute, &m_recallSafe, &m_confirmDefault })
                ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
            // Bank 0 is a deliberate start: bank 6 makes the view close itself, as a later test
            // checks.
            write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(0)));
            write(kSelected, KVariant(kInput3.toId()));
            write(kModule, KVariant(int32_t(3)));
        }
        // The creator was installed through a static call and would outlive this fixture, so it is
        // reset here.
        void TearDown() override { ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr); }
        // Released by the caller.
        ModelFramework::IModelData* data(const char* path)
        {
            // Starts as null so that a lookup which finds nothing yields null, which write() and
            // read() both test for.
            ModelFramework::IModelData* found = nullptr;
            m_gui.modelCoreCollection().getModelDataByPath(&found, path, uint32_t(std::strlen(path)));
            return found;
        }
        // The ASSERT leaves this helper but not the calling test, which carries on with the old
        // model value after the failure is recorded. A negative result from setValue() counts as
        // an error. The KVariant is passed on with the integer type the caller chose.
        void write(const std::string& path, const KVariant& value)
        {
            ModelFramework::IModelData* target = data(path.c_str());
            ASSERT_NE(target, nullptr) << path;
            EXPECT_GE(target->setValue(value, 0), 0) << path;
            target->release();
        }
        // Gives -1 for a path without model data, so a mistyped path fails a comparison with a
        // module number such as 0, 3 or 17 instead of crashing.
        int64_t read(const std::string& path)
        {
            ModelFramework::IModelData* source = data(path.c_str());
            if (source == nullptr)
                return -1;
            int32_t error = 0;
            const int64_t value = source->getValue(0, nullptr, &error).getInteger();
            source->release();
            return value;
        }
        // Lets the GUI tick hand the model's changes to the views.
        void deliver()
        {
            m_gui.onFacadeDataChanged();
            TestConsoleGUI::spin(40);
        }
        // Passes the channel as its id in the open properties. The result is null if no view was
        // created or it has another type, so callers check it before use. EXPECT is needed here
        // because the ASSERT macros cannot be used in a function that returns a value.
        View_ChView* open(const ZephraChInfo& channel = kInput3)
        {
            EXPECT_EQ(m_gui.openView(QStringLiteral("View_ChView"),
                          { { QStringLiteral("_SelectedChannel"), channel.toId() } }, false),
                0);
            TestConsoleGUI::spin(20);
            return qobject_cast<View_ChView*>(m_holder.instance());
        }
        // Changes the selection in the model and leaves the view to follow, the same route a
        // selection made elsewhere would take.
        void select(const ZephraChInfo& channel)
        {
            write(kSelected, KVariant(channel.toId()));
            deliver();
        }
        static UIWidgets::PAWidget* tagged(View_ChView& view, int32_t tag) { return view.findChildByTag(tag, -1); }
        // A missing widget counts as not shown, so a false result does not tell a hidden widget
        // from an absent one. isVisibleTo() asks whether the widget would appear if the view did,
        // so the answer does not depend on the window really being on screen.
        static bool shown(View_ChView& view, int32_t tag)
        {
            UIWidgets::PAWidget* widget = tagged(view, tag);
            return widget != nullptr && widget->isVisibleTo(&view);
        }
        // Looks at model slot 0 and gives an empty string for a null widget or an unbound slot, so
        // a comparison with a real path then fails cleanly.
        static QString boundPath(const UIWidgets::PAWidget* widget)
        {
            int32_t error = 0;
            return widget != nullptr && widget->modelData(0) != nullptr
                ? QString::fromLatin1(widget->modelData(0)->getPath(&error))
                : QString();
        }

        // Members are destroyed in reverse order of declaration. The warning recorder, thread and
        // logger therefore outlive m_gui, which was given pointers to the last two, while the
        // screen and the holders go before it. Keep this order when adding members.
        WarningKeys m_warnings;
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        ChViewGUI m_gui;
        ConsoleScreen m_screen { m_gui };
        ChViewHolder m_holder;
        // These stand for the views that the channel view's controls open. Their layer and view
        // names have to match what the view asks for, and the recorded openProperties show what it
        // passed along.
        RecordingHolder m_eq { "LayerMain", "View_SelChEQ", false };
        RecordingHolder m_selChView { "LayerMain", "View_SelChView", false };
        RecordingHolder m_attribute { "LayerIncoming", "View_KeyboardChAttribute", false };
        RecordingHolder m_recallSafe { "LayerService", "View_SettingRecallSafe", false };
        RecordingHolder m_confirmDefault { "LayerConfirmation", "View_ConfirmReturnDefaultChSetting", false };
    };

    TEST_F(ChViewTest, AnInputShowsItsModulesHeadersMetersAndFaderSection)
    {
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), QStringLiteral("View_ChView"));
        EXPECT_EQ(view->size(), QSize(800, 434));
        QString title;
        view->title(title);
        EXPECT_EQ(title, QStringLiteral("CH VIEW"));
        EXPECT_EQ(view->channel(), kInput3);
        // The codes are listed in display order: the main row first, then the side column from top
        // to bottom.
        EXPECT_EQ(codesOf(view->mainThumbs()), (std::vector<int32_t> { 1, 4, 7, 8, 19 }));
        EXPECT_EQ(codesOf(view->sideThumbs()), (std::vector<int32_t> { 10, 11, 13, 17 }));
        EXPECT_NE(qobject_cast<ZEPHRA::Widget_ModuleThumbAUX*>(view->thumb(Layout::CodeAux)), nullptr);
        EXPECT_EQ(view->thumb(Layout::CodeInput)->objectName(), QStringLiteral("InputHA"));

        // The main row: containers from x 30, one pixel apart, thumbnails 100 high at y 40.
        const ZEPHRA::Widget_AbstractModuleThumb* input = view->thumb(Layout::CodeInput);
        const ZEPHRA::Widget_AbstractModuleThumb* eq = view->thumb(Layout::CodeEQ);
        // The container is 140 high and the thumbnail starts 40 down, so its 100 pixels reach
        // exactly to the container's bottom.
        EXPECT_EQ(input->parentWidget()->geometry(), QRect(30, 200, 97, 140));
        EXPECT_EQ(input->geometry(), QRect(0, 40, 97, 100));
        // The second container starts at 128: the first one's left edge 30, its width 97 and the
        // one-pixel gap.
        EXPECT_EQ(eq->parentWidget()->x(), 30 + 97 + 1);
        EXPECT_EQ(input->thumbStyle(), ZEPHRA::ThumbChView);
        EXPECT_EQ(input->frameCorners(), 1);
        EXPECT_EQ(view->thumb(Layout::CodeDelay)->frameCorners(), 2);
        // The side column from y 65, style 0.
        EXPECT_EQ(view->thumb(Layout::CodeFx1)->pos(), QPoint(680, 65));
        // The second side thumbnail sits at y 137, which is 65 plus a height of 62 and a gap of
        // 10.
        EXPECT_EQ(view->thumb(Layout::CodeFx2)->pos(), QPoint(680, 65 + 62 + 10));
        EXPECT_EQ(view->thumb(Layout::CodeAux)->thumbStyle(), ZEPHRA::ThumbChannelBar);

        // Headers centred over their thumbnails, the buttons 3 higher; never ASSIGN or InsFX.
        const QRect eqContainer = eq->parentWidget()->geometry();
        ASSERT_TRUE(shown(*view, Layout::TagHeaderEQ));
        // The EQ container starts at x 128. Integer division gives 48 for half the thumbnail and
        // 38 for half the 76-wide header, so the header lands at x 138.
        EXPECT_EQ(tagged(*view, Layout::TagHeaderEQ)->pos(), QPoint(eqContainer.x() + 97 / 2 - 76 / 2, 197));
        EXPECT_EQ(tagged(*view, Layout::TagHeaderHA)->y(), 200);
        for (int32_t tag :
            { Layout::TagHeaderHA, Layout::TagHeaderDyn1, Layout::TagHeaderDyn2, Layout::TagHeaderDelay })
            EXPECT_TRUE(shown(*view, tag)) << tag;
        for (int32_t tag : { Layout::TagHeaderAssign, Layout::TagHeaderInsFx, Layout::TagHeaderFrom,
                 Layout::TagHeaderGEQ, Layout::TagHeaderFx })
            EXPECT_FALSE(shown(*view, tag)) << tag;
        for (int32_t tag = Layout::TagFirstDirectOut; tag <= Layout::TagLastDirectOut; ++tag)
            EXPECT_FALSE(shown(*view, tag)) << tag;
        // The patch label names the input's patch point.
        EXPECT_FALSE(view->patchLabel()->text().isEmpty());
        EXPECT_NE(view->patchLabel()->text(), QStringLiteral("HA"));

        // One small meter per metered module, on the container's right edge.
        ASSERT_EQ(view->thumbMeters().size(), 5);
        const ZEPHRA::Widget_Meter* first = view->thumbMeters().front();
        EXPECT_EQ(first->tag(), 136);
        EXPECT_EQ(first->accessor().meterGroup(), 0);
        EXPECT_EQ(first->accessor().meterPoint(), 2);
        // The meter position is the channel's zero-based index within its group, here input 3.
        EXPECT_EQ(first->accessor().position(), 3);
        // Centred on the edge; the bar from y 240 down (the over lamp sits above it).
        EXPECT_EQ(first->x(), 30 + 97 - 3);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence 297 for a bar of 58 rows starting at 240.
        EXPECT_EQ(first->geometry().bottom(), 240 + 58 - 1);
        EXPECT_EQ(view->thumbMeters().at(1)->accessor().meterPoint(), 6);
        ASSERT_NE(tagged(*view, 238), nullptr);
        // The widget is 15 wide and starts at 120, so its middle column is 127, the container's
        // right edge.
        EXPECT_EQ(tagged(*view, 238)->geometry(), QRect(30 + 97 - 7, 222, 15, 104));
        // A single channel: the mono channel meter and the label at 559.
        EXPECT_TRUE(shown(*view, Layout::TagMeterMono));
        EXPECT_FALSE(shown(*view, Layout::TagMeterLeft));
        EXPECT_EQ(tagged(*view, Layout::TagMeterLabel)->pos(), QPoint(559, 174));
        EXPECT_TRUE(shown(*view, Layout::TagMuteSafe));
        ASSERT_NE(view->faderOnKey(), nullptr);
        EXPECT_EQ(view->faderOnKey()->geometry(), QRect(574, 71, 67, 42));
        EXPECT_EQ(boundPath(view->levelSlider()), QStringLiteral("/Mixing/InputChannel:3/Fader:0/Level:0"));
        EXPECT_EQ(boundPath(view->panSlider()), QStringLiteral("/Mixing/InputChannel:3/ToStereo:0/Pan:0"));
        // Module 3 is the EQ: it blinks.
        EXPECT_TRUE(eq->isBlinking());
        EXPECT_FALSE(input->isBlinking());
    }

    // Walks a single open view through six channels, and each row changes the kind from the one
    // before, so the view has to rebuild its modules every time. The last row returns to the
    // channel it was opened with, which shows that nothing of the other kinds is left behind.
    TEST_F(ChViewTest, TheModulesAndControlsFollowTheChannelKind)
    {
        const struct {
            ZephraChInfo channel;
            std::vector<int32_t> main;
            std::vector<int32_t> side;
            // Counts the meters beside the main thumbnails. It usually equals the length of main,
            // but the stereo bus has four modules and five meters.
            int thumbMeters;
            bool muteSafe;
            bool pan;
            // Null for kinds without an FX header. Bus index 1 is shown as "FX2" because the label
            // counts from one.
            const char* fxHeader;
        } rows[] = {
            { ZephraChInfo(ZephraChInfo::kMix, 1), { 3, 4, 5, 8, 19 }, { 16, 13 }, 5, false, true, nullptr },
            { ZephraChInfo(ZephraChInfo::kMatrix, 0), { 3, 4, 8, 19 }, { 16 }, 4, false, false, nullptr },
            { ZephraChInfo(ZephraChInfo::kFxBus, 1), { 3, 9 }, {}, 2, false, false, "FX2" },
            // The stereo EQ has an extra meter on its left edge.
            { ZephraChInfo(ZephraChInfo::kStereo, 0), { 4, 5, 8, 19 }, { 16, 13 }, 5, false, true, nullptr },
            { ZephraChInfo(ZephraChInfo::kFxReturn, 0), { 1, 4, 7, 8, 19 }, { 10, 11, 13, 17 }, 5, true, true,
                nullptr },
            { kInput3, { 1, 4, 7, 8, 19 }, { 10, 11, 13, 17 }, 5, true, true, nullptr },
        };
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug));
            select(row.channel);
            // Stops at the first channel the view did not follow, as the remaining checks would
            // then describe the wrong channel.
            ASSERT_EQ(view->channel(), row.channel);
            EXPECT_EQ(view->builtKind(), row.channel.getKind());
            EXPECT_EQ(codesOf(view->mainThumbs()), row.main);
            EXPECT_EQ(codesOf(view->sideThumbs()), row.side);
            EXPECT_EQ(view->thumbMeters().size(), row.thumbMeters);
            EXPECT_EQ(shown(*view, Layout::TagMuteSafe), row.muteSafe);
            EXPECT_EQ(shown(*view, Layout::TagPan), row.pan);
            if (row.fxHeader != nullptr) {
                auto* header = qobject_cast<UIWidgets::PALabel*>(tagged(*view, Layout::TagHeaderFx));
                ASSERT_NE(header, nullptr);
                EXPECT_TRUE(header->isVisibleTo(view));
                EXPECT_EQ(header->text(), QString::fromLatin1(row.fxHeader));
                // The FX bus meter comes last in the list and uses its own group, with the bus
                // index as position.
                EXPECT_EQ(view->thumbMeters().back()->accessor().meterGroup(), 16);
                EXPECT_EQ(view->thumbMeters().back()->accessor().position(), row.channel.getNumber());
            }
            for (ZEPHRA::Widget_AbstractModuleThumb* thumb : view->mainThumbs())
                EXPECT_EQ(thumb->chInfo(), row.channel);
            // Kinds without an AUX thumbnail get null here and skip the height check. Mix and
            // stereo use the half-height form, 63 instead of 126.
            if (ZEPHRA::Widget_AbstractModuleThumb* aux = view->thumb(Layout::CodeAux)) {
                const bool compact
                    = row.channel.getKind() == ZephraChInfo::kMix || row.channel.getKind() == ZephraChInfo::kStereo;
                EXPECT_EQ(aux->height(), compact ? 63 : 126);
            }
        }
        // The stereo bus's extra EQ meter: group 6, point 4, on the first container's left edge.
        select(ZephraChInfo(ZephraChInfo::kStereo, 0));
        const ZEPHRA::Widget_Meter* extra = view->thumbMeters().front();
        EXPECT_EQ(extra->accessor().meterGroup(), 6);
        EXPECT_EQ(extra->accessor().meterPoint(), 4);
        // The meter is centred on its edge like the others, so it starts 3 left of the container's
        // x 30, at 27.
        EXPECT_EQ(extra->x(), 30 - 3);

        // A stereo input is a pair: the lower channel's meter on the left, the label moved left.
        const ZephraChInfo right(ZephraChInfo::kStereoInput, 1);
        select(right);
        ASSERT_TRUE(view->isStereoPair());
        EXPECT_FALSE(shown(*view, Layout::TagMeterMono));
        ASSERT_TRUE(shown(*view, Layout::TagMeterLeft));
        ASSERT_TRUE(shown(*view, Layout::TagMeterRight));
        const auto* left = qobject_cast<ZEPHRA::Widget_Meter*>(tagged(*view, Layout::TagMeterLeft));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->accessor().position(), 0);
        EXPECT_EQ(left->accessor().meterGroup(), 1);
        EXPECT_EQ(qobject_cast<ZEPHRA::Widget_Meter*>(tagged(*view, Layout::TagMeterRight))->accessor().position(), 1);
        EXPECT_EQ(tagged(*view, Layout::TagMeterLabel)->pos(), QPoint(550, 174));
    }

    // The first press selects a module and leaves the view open. A second press on the thumbnail
    // that is already selected closes the view and opens the module's own one.
    TEST_F(ChViewTest, ASecondPressOnTheSelectedThumbnailClosesTheViewAndOpensItsModule)
    {
        // Moves the selection off the EQ that SetUp chose. Otherwise the first click would already
        // count as the second press.
        write(kModule, KVariant(int32_t(0)));
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        ZEPHRA::Widget_AbstractModuleThumb* eq = view->thumb(Layout::CodeEQ);
        ASSERT_NE(eq, nullptr);
        EXPECT_FALSE(eq->isBlinking());
        QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        deliver();
        EXPECT_EQ(read(kModule), 3);
        EXPECT_TRUE(eq->isBlinking());
        EXPECT_EQ(m_gui.layer(QStringLiteral("LayerChView")).currentView(), QStringLiteral("View_ChView"));

        QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        // Polls the layer, because the change of views may need several turns of the event loop.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([this] {
            return m_gui.layer(QStringLiteral("LayerMain")).currentView() == QStringLiteral("View_SelChEQ");
        }));
        EXPECT_TRUE(m_gui.layer(QStringLiteral("LayerChView")).currentView().isEmpty());
        // The pressed module stays selected after the close, matching the EQ view that is now
        // open.
        EXPECT_EQ(read(kModule), 3);
    }

    TEST_F(ChViewTest, ASelectedModuleWithoutThumbnailSelectsTheFirst)
    {
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        // The output module: an input has no output thumbnail.
        write(kModule, KVariant(int32_t(15)));
        deliver();
        // The view writes module 0 back to the model. The second deliver() then carries that write
        // to the thumbnails, so the blinking can be checked.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return read(kModule) == 0; }));
        deliver();
        EXPECT_TRUE(view->thumb(Layout::CodeInput)->isBlinking());
        EXPECT_FALSE(view->thumb(Layout::CodeEQ)->isBlinking());
    }

    // Stepping moves by index within a kind and crosses to the neighbouring kind at its ends. Back
    // from the first input leads to the last FX bus, and forward from the last mix leads to
    // stereo, with the monitor skipped.
    TEST_F(ChViewTest, TheChannelKeysStepAcrossKindsPastTheMonitor)
    {
        // The last index is taken from the channel count, so the test does not depend on how many
        // mixes or FX buses there are.
        const ZephraChInfo lastMix(ZephraChInfo::kMix, ZephraChInfo::getMixChCount() - 1);
        const ZephraChInfo stereo(ZephraChInfo::kStereo, 0);
        const ZephraChInfo lastFxBus(ZephraChInfo::kFxBus, ZephraChInfo::getFxBusChCount() - 1);
        const struct {
            ZephraChInfo from;
            bool next;
            ZephraChInfo to;
        } rows[] = { { lastMix, true, stereo }, { stereo, false, lastMix }, { kInput3, true, ZephraChInfo(3, 4) },
            { ZephraChInfo(ZephraChInfo::kInput, 0), false, lastFxBus },
            { ZephraChInfo(ZephraChInfo::kMonitor, 0), true, stereo } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.from.getName(ZephraChInfo::kNameDebug));
            const ZephraChInfo to = View_ChView::steppedChannel(row.from, row.next);
            EXPECT_EQ(to, row.to) << to.getName(ZephraChInfo::kNameDebug);
            EXPECT_NE(to.getKind(), ZephraChInfo::kMonitor);
        }

        View_ChView* view = open(lastMix);
        ASSERT_NE(view, nullptr);
        auto* next = view->findChild<UIWidgets::PAButton*>(QStringLiteral("ChInc"));
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        // The click writes the selection to the model at once, so it can be read before deliver().
        // The view itself changes channel only afterwards. The cast brings the int64_t from read()
        // to the unsigned type of the id.
        EXPECT_EQ(static_cast<uint32_t>(read(kSelected)), stereo.toId());
        deliver();
        EXPECT_EQ(view->channel(), stereo);
    }

    // The same slider changes its binding when the Relation value changes: 0 binds it to the pan
    // towards stereo, 1 to the output balance. Going back to 0 checks that the switch works in
    // both directions.
    TEST_F(ChViewTest, AMixPansUntilItIsAStereoPairAndThenBalances)
    {
        const ZephraChInfo mix(ZephraChInfo::kMix, 1);
        View_ChView* view = open(mix);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(boundPath(view->panSlider()), QStringLiteral("/Mixing/Mix:1/ToStereo:0/Pan:0"));
        EXPECT_EQ(view->panSlider()->balanceDisplay, 0);
        write("/Mixing/Mix:1/Signal:0/Relation:0", KVariant(uint8_t(1)));
        deliver();
        EXPECT_EQ(boundPath(view->panSlider()), QStringLiteral("/Mixing/Mix:1/Output:0/Balance:0"));
        EXPECT_EQ(view->panSlider()->balanceDisplay, 1);
        write("/Mixing/Mix:1/Signal:0/Relation:0", KVariant(uint8_t(0)));
        deliver();
        EXPECT_EQ(boundPath(view->panSlider()), QStringLiteral("/Mixing/Mix:1/ToStereo:0/Pan:0"));
    }

    // While the channel's fading On is 1, the level slider is bound to the fading level instead of
    // the fader. A move must then write both, or the fader would keep its old value once the fade
    // ends and the binding returns.
    TEST_F(ChViewTest, AMoveDuringAFadeChangesTheFadingTargetAndTheFaderTogether)
    {
        const std::string fader = "/Mixing/InputChannel:3/Fader:0/Level:0";
        const std::string fading = "/ConsoleStatus/Fading:0/InputChannel:3/Level:0";
        // The two levels start apart, at -1000 and -500, so finding them equal after the turn
        // proves that both were written.
        write(fader, KVariant(int16_t(-1000)));
        write(fading, KVariant(int16_t(-500)));
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isFadingLevelBound());
        write("/ConsoleStatus/Fading:0/InputChannel:3/On:0", KVariant(uint8_t(1)));
        deliver();
        ASSERT_TRUE(view->isFadingLevelBound());
        EXPECT_EQ(boundPath(view->levelSlider()), QString::fromStdString(fading));
        UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
        EXPECT_TRUE(view->levelSlider()->panelEncoderEvent(&turn));
        EXPECT_GT(read(fading), -500);
        EXPECT_EQ(read(fader), read(fading));

        write("/ConsoleStatus/Fading:0/InputChannel:3/On:0", KVariant(uint8_t(0)));
        deliver();
        EXPECT_FALSE(view->isFadingLevelBound());
        EXPECT_EQ(boundPath(view->levelSlider()), QString::fromStdString(fader));
        write(fader, KVariant(int16_t(-32768)));
        write(fading, KVariant(int16_t(-32768)));
    }

    // Opening replaces the selected module with that of the main view below, and closing sets it
    // again whatever was chosen in between.
    TEST_F(ChViewTest, OpeningTakesTheMainViewsModuleAndClosingGivesItBack)
    {
        ASSERT_EQ(m_gui.openView(QStringLiteral("View_SelChEQ"), QVariantMap(), false), 0);
        // Module 7 differs from the EQ's 3, so reading 3 after open() shows that the view took it
        // from View_SelChEQ and did not just keep the old value.
        write(kModule, KVariant(int32_t(7)));
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(read(kModule), 3);
        EXPECT_TRUE(view->thumb(Layout::CodeEQ)->isBlinking());
        write(kModule, KVariant(int32_t(6)));
        deliver();
        // The meter tick must run only while the view is open. The view object is still used after
        // closeView(), so closing hides it without deleting it.
        EXPECT_TRUE(view->isMeterTickRunning());
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerChView"), QStringLiteral("View_ChView"), false), 0);
        EXPECT_EQ(read(kModule), 3);
        EXPECT_FALSE(view->isMeterTickRunning());

        // Over the selected-channel screen the CH VIEW's own module comes back.
        ASSERT_EQ(m_gui.openView(QStringLiteral("View_SelChView"), QVariantMap(), false), 0);
        ASSERT_NE(open(), nullptr);
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerChView"), QStringLiteral("View_ChView"), false), 0);
        // The result depends on the main view underneath: 3 over the EQ view, 17 over
        // View_SelChView.
        EXPECT_EQ(read(kModule), 17);
    }

    TEST_F(ChViewTest, TheRecallSafeKeyShowsOffChosenTargetsOrEverything)
    {
        const std::string safe = "/Setup/RecallSafe:0/PZ:0/InputChannel:3/";
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        UIWidgets::PAWidget* key = tagged(*view, Layout::TagRecallSafe);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(boundPath(key), QString::fromStdString(safe + "SafeOn:0"));
        const struct {
            uint8_t on;
            uint32_t target;
            int32_t face;
        } rows[] = { { 0, 1, 0 }, { 1, 1, 2 }, { 1, 0, 1 }, { 0, 0, 0 } };
        // SafeOn decides first: at 0 the face is 0 whatever the target is. With SafeOn at 1, a
        // target of 0 gives face 1 and a non-zero target gives face 2.
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(row.on) + " " + std::to_string(row.target));
            write(safe + "SafeOn:0", KVariant(row.on));
            write(safe + "Target:0", KVariant(row.target));
            deliver();
            EXPECT_EQ(View_ChView::recallSafeFace(*key), row.face);
        }
        write(safe + "SafeOn:0", KVariant(uint8_t(0)));
        write(safe + "Target:0", KVariant(uint8_t(0)));
    }

    TEST_F(ChViewTest, ThePatchLabelNamesThePatchPointAndShowsNetworkPointsOnTheirMixerType)
    {
        const std::string source = "/Mixing/InputChannel:3/Patch:0/Source:0";
        // Kept so that the input's own patch point can be written back at the end of the test.
        const int64_t original = read(source);
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        const ZEPHRA::PatchValue network(0, 12, 0, 0, 2);
        write(source, KVariant(network.toId()));
        deliver();
        EXPECT_EQ(view->patchLabel()->text(),
            QString::fromStdString(ZEPHRA::PatchInfo(network.toId()).getName(ZEPHRA::PatchInfo::kNameLabel)));
        EXPECT_NE(view->patchLabel()->text(), QStringLiteral("??"));
        // This mixer type has the network ports: white, not struck out.
        ASSERT_EQ(ZephraChInfo::getMixerType(), 6);
        EXPECT_EQ(view->patchLabel()->textColor(), QColor(Qt::white));
        EXPECT_FALSE(view->patchLabel()->strikeOut());
        write(source, KVariant(static_cast<uint32_t>(original)));
    }

    // The view closes itself in response to the bank value alone, without a call to closeView().
    TEST_F(ChViewTest, FaderBankSixClosesTheView)
    {
        ASSERT_NE(open(), nullptr);
        ASSERT_EQ(m_gui.layer(QStringLiteral("LayerChView")).currentView(), QStringLiteral("View_ChView"));
        write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(6)));
        deliver();
        EXPECT_TRUE(TestConsoleGUI::spinUntil(
            [this] { return m_gui.layer(QStringLiteral("LayerChView")).currentView().isEmpty(); }));
    }

    TEST_F(ChViewTest, TheControlsOpenTheirViewsAndTheMenuFitsTheChannel)
    {
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        // "CH Copy\nwith Sends" only for a channel with sends.
        EXPECT_EQ(
            view->contextMenu().item(View_ChView::MenuCopyWithSends) != nullptr, ZEPHRA::channelHasSendModule(kInput3));
        auto* pencil = qobject_cast<UIWidgets::PAButton*>(tagged(*view, Layout::TagPencil));
        ASSERT_NE(pencil, nullptr);
        QTest::mouseClick(pencil, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(
            m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), QStringLiteral("View_KeyboardChAttribute"));
        // Closes the keyboard view again. If it stayed open, the click on the name plate would
        // pass without having done anything.
        m_gui.closeView(QStringLiteral("LayerIncoming"), QString(), false);
        // The name plate acts as the pencil.
        UIWidgets::PAWidget* plate = tagged(*view, Layout::TagNamePlate);
        ASSERT_NE(plate, nullptr);
        QTest::mouseClick(plate, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(
            m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), QStringLiteral("View_KeyboardChAttribute"));

        auto* jump = qobject_cast<UIWidgets::PAButton*>(tagged(*view, Layout::TagRecallSafeJump));
        ASSERT_NE(jump, nullptr);
        QTest::mouseClick(jump, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return m_recallSafe.view() != nullptr; }));
        // The channel travels as a ZephraChInfo inside a QVariant, not as an id, so the type must
        // be declared to Qt's meta-type system for value() to return it.
        EXPECT_EQ(m_recallSafe.view()->openProperties.value(QStringLiteral("_ChInfo")).value<ZephraChInfo>(), kInput3);

        const ZephraChInfo matrix(ZephraChInfo::kMatrix, 0);
        // Makes sure the matrix and the input differ in having sends, so the two menu checks cover
        // both the present and the missing item.
        ASSERT_NE(ZEPHRA::channelHasSendModule(matrix), ZEPHRA::channelHasSendModule(kInput3));
        select(matrix);
        EXPECT_EQ(
            view->contextMenu().item(View_ChView::MenuCopyWithSends) != nullptr, ZEPHRA::channelHasSendModule(matrix));
    }

    TEST_F(ChViewTest, TheEditorsMenuCommandsCopyAndPasteAndThePasteRebuildsTheView)
    {
        View_ChView* view = open();
        ASSERT_NE(view, nullptr);
        const QVariantMap copy { { QStringLiteral("_NotificationType"), QStringLiteral("_MenuCommand") },
            { QStringLiteral("_CommandType"), QStringLiteral("_Copy") } };
        // The map is copied by value, so changing the command in paste and cut leaves copy as it
        // was.
        QVariantMap paste = copy;
        paste[QStringLiteral("_CommandType")] = QStringLiteral("_Paste");
        QVariantMap cut = copy;
        cut[QStringLiteral("_CommandType")] = QStringLiteral("_Cut");
        view->eventNotify(copy);
        // Cut has to be ignored: the key list checked below must hold exactly two entries, for
        // copy and paste.
        view->eventNotify(cut);
        select(ZephraChInfo(ZephraChInfo::kInput, 4));
        // A QPointer turns null when its object is destroyed. It is taken after select(), so a
        // null later shows that the paste deleted this thumbnail and not the change of channel.
        const QPointer<ZEPHRA::Widget_AbstractModuleThumb> before = view->mainThumbs().front();
        view->eventNotify(paste);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= 2; }));
        const std::vector<std::string> keys = m_warnings.keys();
        ASSERT_EQ(keys.size(), 2U);
        EXPECT_EQ(keys[0], "WMID_MENU_COPY");
        // Either key is accepted, because a paste may be reported as complete or as partial.
        EXPECT_TRUE(keys[1] == "WMID_MENU_PASTE" || keys[1] == "WMID_MENU_CH_PASTE_PARTIALLY") << keys[1];
        // Rebuilt: the thumbnails are new.
        EXPECT_TRUE(before.isNull());
        EXPECT_EQ(view->mainThumbs().size(), 5);

        // Default asks for confirmation, naming the view and the channel.
        view->menuDefault();
        // Waits for the view and stops the test if it never comes, since the next line
        // dereferences it.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([this] { return m_confirmDefault.view() != nullptr; }));
        const QVariantMap& properties = m_confirmDefault.view()->openProperties;
        EXPECT_EQ(properties.value(QStringLiteral("_ViewName")).toString(), QStringLiteral("View_ChView"));
        EXPECT_EQ(
            properties.value(QStringLiteral("_ChInfoData")).toUInt(), ZephraChInfo(ZephraChInfo::kInput, 4).toId());
        EXPECT_EQ(properties.value(QStringLiteral("_CopyType")).toInt(), 1);
    }

} // namespace
} // namespace ConsoleGUITest
