/*
 * Opens the editor's screens, dialogs and tool windows and checks that what they show is whole: no
 * text cut, covered or running under a picture, no column title too narrow. A typical test writes
 * the console state the screen depends on, opens the view by name, and hands it to measuring
 * helpers that return one line per fault, so an empty list is a pass and a failure prints the
 * lines joined. Where rectangles cannot settle the question, the test grabs the widget into an
 * image and counts pixels. ASSERT guards the pointers and spans that later lines need, while
 * EXPECT lets the remaining pages or texts be checked after a fault.
 */
#include "TextFitSupport.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PADial.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"
#include "ZephraGUI/Common/view_FxSelectType.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_CompCurve.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"
#include "ZephraGUI/Service/view_ServiceFx.h"
#include "ZephraGUI/Setting/widget_RecallSafeCell.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorLegalDlg.h"
#include "editor/widget_EditorChNamePlate.h"
#include "klib/KVariant.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPair>
#include <QStyle>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <functional>

#include <string>
#include <vector>

using ZEPHRA::ZephraChInfo;

namespace EditorTest {
namespace {

    using namespace TextFit;

    // The selection and the long values go into the model before the loop, so every page is opened
    // with them in place. A page that cannot be opened ends the test, but a page with faults does
    // not keep the following pages from being measured.
    TEST_F(TextFitTest, TheModulePagesOfAnInputShowEveryTextWhole)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        // The widest texts of their values.
        write("/Mixing/InputChannel:0/Comp:0/Bank:0/Compressor:0/Ratio:0", KVariant(uint8_t(200)));
        write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Threshold:0", KVariant(int32_t(-7200)));
        write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Hold:0", KVariant(uint32_t(5610)));
        const struct {
            const char* view;
            // Pairs of texts that may overlap on this page. The lists are all empty, so textFaults
            // reports any overlap it finds; a pair belongs here only when the two texts share a
            // place on purpose.
            std::vector<IntendedOverlap> intended;
        } pages[] = {
            { "View_SelChGate", {} },
            { "View_SelChComp", {} },
            { "View_SelChInput", {} },
            { "View_SelChEQ", {} },
            { "View_SelChDelay", {} },
            { "View_SelChToAUX", {} },
        };
        for (const auto& page : pages) {
            // The helpers' fault lines describe widgets, not pages, so the trace is what tells
            // which page a failure belongs to.
            SCOPED_TRACE(page.view);
            UIWidgets::View* view = open(page.view);
            ASSERT_NE(view, nullptr);
            const std::vector<std::string> faults = textFaults(*view, page.intended);
            EXPECT_TRUE(faults.empty()) << joined(faults);
        }
    }

    // The black panel behind the compressor's controls leaves the transfer graph whole.
    TEST_F(TextFitTest, TheCompressorPanelLeavesItsGraphWhole)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        // qobject_cast gives null for a null pointer as well as for another class, so the one
        // assertion below covers both a view that did not open and a view of the wrong type.
        auto* view = qobject_cast<ZEPHRA::View_SelChComp*>(open("View_SelChComp"));
        ASSERT_NE(view, nullptr);
        const QWidget* graph = view->curve();
        const auto* panel = view->findChild<QWidget*>(QStringLiteral("BASE_COMPRESSER"));
        ASSERT_NE(graph, nullptr);
        ASSERT_NE(panel, nullptr);
        // The two widgets may have different parents, so their own positions are not comparable.
        // mapTo brings both corners into the view's coordinates first.
        const QRect graphPlace(graph->mapTo(view, QPoint(0, 0)), graph->size());
        const QRect panelPlace(panel->mapTo(view, QPoint(0, 0)), panel->size());
        // Touching is allowed: a panel of width 100 at x 0 covers columns 0 to 99 and does not
        // intersect a graph that starts at x 100. One shared pixel is enough to fail.
        EXPECT_FALSE(graphPlace.intersects(panelPlace)) << show(graphPlace) << " and " << show(panelPlace);
    }

    // Joins two checks of the scrolling row into one fault list: plain pictures lying over keys,
    // and strips that are only partly scrolled into view yet show through. The row and its scroll
    // area are found by object name, so renaming either in the view stops the test at the
    // assertions.
    TEST_F(TextFitTest, TheSendToRowKeepsItsCaptionAndItsNextPageApart)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        UIWidgets::View* view = open("View_SelChToAUX");
        ASSERT_NE(view, nullptr);
        const auto* area = view->findChild<QWidget*>(QStringLiteral("SCROLL_AREA"));
        const auto* row = view->findChild<QWidget*>(QStringLiteral("BASE_CONTENT"));
        ASSERT_NE(area, nullptr);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> faults = coveredKeys(*view);
        const std::vector<std::string> peeking = peekingStrips(*view, *row, *area);
        faults.insert(faults.end(), peeking.begin(), peeking.end());
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

    // The page's title (and its L/R keys where it has them) stand over the strips' top band: the
    // strip picture draws nothing there, so no strip looks cut by them.
    TEST_F(TextFitTest, TheSendPagesTitleAndKeysCoverNoPartOfAStrip)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        UIWidgets::View* view = open("View_SelChToAUX");
        ASSERT_NE(view, nullptr);
        const QImage strip = UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/Send/send_bg")).toImage();
        ASSERT_FALSE(strip.isNull());
        std::vector<const QWidget*> over;
        // Collects whatever may stand over the strips: the title by its tag, the L and R keys by
        // object name. Hidden ones are left out, since they cover nothing.
        for (const auto* widget : view->findChildren<UIWidgets::PAWidget*>()) {
            if (widget->isVisible()
                && (widget->tag() == ZEPHRA::SelChSendLayout::kTitleTag || widget->objectName() == QStringLiteral("L")
                    || widget->objectName() == QStringLiteral("R")))
                over.push_back(widget);
        }
        // Without this the test would pass with nothing checked, because the loop over the covers
        // would have no turns.
        ASSERT_FALSE(over.empty()) << "no title over the strips";
        // Takes an area in the picture's own pixels and tells whether any of them is not fully
        // transparent. QRect's bottom() and right() are the last row and column inside the
        // rectangle, hence the <= in both loops.
        const auto drawsIn = [&strip](const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qAlpha(strip.pixel(x, y)) != 0)
                        return true;
                }
            }
            return false;
        };
        std::vector<std::string> faults;
        for (const auto* base : view->findChildren<ZEPHRA::toauxNativePABase*>()) {
            if (!base->isVisible())
                continue;
            // Only the part of the strip that its ancestors leave visible counts; a cover over a
            // part that is scrolled away hides nothing.
            const QRect place = visibleIn(*base, *view, base->rect());
            // The strip's real corner, which may lie outside the visible part. With the corner at
            // x -30, a cover starting at x 0 meets the strip at picture column 30; measuring from
            // the visible part's left edge would look at column 0 instead. The lookup takes the
            // picture as painted unscaled from this corner.
            const QPoint origin = base->mapTo(view, QPoint(0, 0));
            for (const QWidget* cover : over) {
                const QRect covered = place & QRect(cover->mapTo(view, QPoint(0, 0)), cover->size());
                // The empty check comes first, so the picture is searched only where cover and
                // strip really meet.
                if (!covered.isEmpty() && drawsIn(covered.translated(-origin)))
                    faults.push_back(describe(*cover) + " covers the strip drawn at " + show(place));
            }
        }
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

    // Walks through the pages of two effect types. The type's name is written before the view
    // opens, and the effect page is fetched again for each type because the view is opened anew.
    TEST_F(TextFitTest, EveryPageOfTheEffectsShowsEveryTextWhole)
    {
        const QVariantMap firstBus { { QStringLiteral("_SelectedChannel"),
            ZephraChInfo(ZephraChInfo::kFxBus, 0).toId() } };
        for (const char* type : { "RevHDHall", "MonoDelay" }) {
            SCOPED_TRACE(type);
            write("/FX/FX:0/Param:0/PluginName:0", KVariant(type, KVariant::kMaxStringSize));
            UIWidgets::View* view = open("View_ServiceFx", firstBus);
            ASSERT_NE(view, nullptr);
            auto* service = qobject_cast<ZEPHRA::View_ServiceFx*>(view);
            ASSERT_NE(service, nullptr);
            ZEPHRA::Widget_Fx* effect = service->effectPage();
            ASSERT_NE(effect, nullptr);
            for (int32_t page = 0; page < effect->pageCount(); ++page) {
                SCOPED_TRACE(page);
                ASSERT_EQ(effect->setPage(page), 0);
                // Lets the event loop run after the page change, so that the measurements below
                // see the new page rather than the one before it.
                spin(50);
                std::vector<std::string> faults = textFaults(*view, {});
                // textFaults looks at labels and captionFaults at the captions of keys, so both
                // are needed to cover the texts of an effect page.
                const std::vector<std::string> captions = captionFaults(*view);
                faults.insert(faults.end(), captions.begin(), captions.end());
                EXPECT_TRUE(faults.empty()) << joined(faults);
            }
        }
    }

    // Recomputes the picker's layout from the same font, area and picture instead of reading it
    // from the widget. The figures here have to follow the picker's painter: if that changes its
    // font, offset or bar placement, this test must change with it.
    TEST_F(TextFitTest, TheEffectTypePickersBarLiesUnderTheChosenName)
    {
        write("/FX/FX:0/Param:0/PluginName:0", KVariant("RevHDHall", KVariant::kMaxStringSize));
        const QVariantMap firstEffect { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0U },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo(3, 1)) } };
        UIWidgets::View* view = open("View_FxSelectType", firstEffect);
        ASSERT_NE(view, nullptr);
        const UIWidgets::PAButton* chosen = nullptr;
        for (const UIWidgets::PAButton* button : view->findChildren<UIWidgets::PAButton*>())
            if (button->tag() == ZEPHRA::View_FxSelectType::kFirstTypeTag)
                chosen = button;
        ASSERT_NE(chosen, nullptr);
        // The name as the picker lays it out (font 11, centred from 65 pixels down) and the bar
        // placed by the name's line box.
        const QRect area = chosen->rect().adjusted(0, 65, 0, 0);
        const QString name = ZEPHRA::ZephraGUIUtil::effectTypeName(0);
        const int flags = Qt::AlignHCenter | Qt::AlignTop;
        // Two measures of the same text: this line box decides where the bar goes, while the
        // bounds on the next line are what the bar must stay clear of.
        const QRect line = QFontMetrics(UIWidgets::ResourceCache::instance().font(11)).boundingRect(area, flags, name);
        const QRect glyphs = UIWidgets::textBounds(area, name, 11, flags);
        // Whole-number arithmetic, multiplying before dividing. A line box with top 65 and height
        // 18 gives 18 * 3 / 5 = 10, so the bar's picture starts at 65 + 10 + 2 = 77.
        const int barTop = line.top() + line.height() * 3 / 5 + 2;
        // The rows in which the bar's picture has visible pixels, placed at barTop and 18 pixels
        // high. With barTop 77 they lie within 77 to 94; transparent rows at the picture's top
        // move the first one down, and that is the room the name may use.
        const QPair<int, int> bar = visibleSpan(":/FX/FX_bar_selected", false, barTop, 18);
        // A span whose first row is past its last is empty. An empty span must stop the test here,
        // since comparing its first row with the name would mean nothing.
        ASSERT_LE(bar.first, bar.second) << "the bar shows nothing";
        EXPECT_GT(bar.first, glyphs.bottom()) << "bar rows " << bar.first << "-" << bar.second << ", name "
                                              << glyphs.top() << "-" << glyphs.bottom();
    }

    // One table drives several screens, with the properties each is opened with. The service
    // monitor is listed twice, the second time on another tab page; both carry the same trace
    // name, so the fault lines have to tell them apart.
    TEST_F(TextFitTest, TheServiceAndSetupScreensShowEveryTextWhole)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        const QVariantMap firstEffect { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0U },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo(3, 1)) } };
        const struct {
            const char* view;
            QVariantMap properties;
            std::vector<IntendedOverlap> intended;
        } screens[] = {
            { "View_ToolBar", {}, {} },
            { "View_ServiceMonitor", {}, {} },
            { "View_ServiceMonitor", { { QStringLiteral("_TabPage"), 5 } }, {} },
            { "View_SettingRecallSafe", {}, {} },
            { "View_FxSelectType", firstEffect, {} },
            { "View_EditorMasterStrip", {}, {} },
        };
        for (const auto& screen : screens) {
            SCOPED_TRACE(screen.view);
            UIWidgets::View* view = open(screen.view, screen.properties);
            ASSERT_NE(view, nullptr);
            const std::vector<std::string> faults = textFaults(*view, screen.intended);
            EXPECT_TRUE(faults.empty()) << joined(faults);
        }
    }

    // The tool bar's scene number ("A01") in its large face ends above the tab's bottom edge.
    TEST_F(TextFitTest, TheSceneNumberStandsWholeInItsTab)
    {
        UIWidgets::View* view = open("View_ToolBar");
        ASSERT_NE(view, nullptr);
        auto* scene = view->findChild<QWidget*>(QStringLiteral("Scene"));
        ASSERT_NE(scene, nullptr);
        // Grabs the tab alone, so the image's last row is the tab's bottom edge wherever the tab
        // stands in the tool bar.
        const QImage shot = scene->grab().toImage();
        const int last = shot.height() - 1;
        // The background colour is read from the row under test, near its left end and outside the
        // columns counted below. This relies on the row having one plain colour where no text
        // reaches it.
        const QRgb ground = shot.pixel(1, last);
        int text = 0;
        // Counts columns 10 to 119, or up to the tab's right edge when it is narrower. Any colour
        // other than the background counts as text, so a border or gradient in these columns would
        // fail the test too.
        for (int x = 10; x < std::min(shot.width(), 120); ++x)
            text += shot.pixel(x, last) != ground ? 1 : 0;
        EXPECT_EQ(text, 0) << "the number reaches the tab's bottom row in " << text << " pixels";
    }

    // Adds the search for empty text panels to the usual text check; a panel with nothing in it
    // has no text that textFaults could complain about.
    TEST_F(TextFitTest, TheChannelLinkScreenShowsNoEmptyBox)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        UIWidgets::View* view = open("View_SettingChLink");
        ASSERT_NE(view, nullptr);
        std::vector<std::string> faults = textFaults(*view, {});
        const std::vector<std::string> blank = blankBoxes(*view);
        faults.insert(faults.end(), blank.begin(), blank.end());
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

    TEST_F(TextFitTest, TheRecallSafeListShowsItsFirstRowWhole)
    {
        UIWidgets::View* view = open("View_SettingRecallSafe");
        ASSERT_NE(view, nullptr);
        const ZEPHRA::Widget_RecallSafeCell* first = nullptr;
        for (const auto* cell : view->findChildren<ZEPHRA::Widget_RecallSafeCell*>())
            if (cell->row() == 0)
                first = cell;
        ASSERT_NE(first, nullptr);
        const ZEPHRA::Widget_RecallSafeCell::WidgetChID* plate = first->plate();
        ASSERT_NE(plate, nullptr);
        // The plate's label as its painter lays it out, and what of it the list shows.
        const QRect label = UIWidgets::textBounds(
            QRect(2, 3, plate->width(), 46), plate->labelText(), 6, Qt::AlignLeft | Qt::AlignTop);
        ASSERT_FALSE(label.isEmpty());
        // The result is in the view's coordinates while the label is in the plate's, so only the
        // sizes are compared below. A list that clips even one row or column of the label makes
        // the shown size smaller.
        const QRect shown = visibleIn(*plate, *view, label);
        EXPECT_EQ(shown.size(), label.size()) << "label " << show(label) << " shows " << show(shown);
        // The list's top shade lies over the label's top rows: it darkens them, the text shows through.
        const auto* shade = view->findChild<QWidget*>(QStringLiteral("ShadeTop"));
        ASSERT_NE(shade, nullptr);
        // geometry() is relative to the shade's parent, so this intersection relies on that parent
        // sharing the view's origin.
        const QRect shaded = shown & shade->geometry();
        ASSERT_FALSE(shaded.isEmpty());
        const QImage shot = view->grab().toImage();
        int lit = 0;
        for (int y = shaded.top(); y <= shaded.bottom(); ++y)
            for (int x = shaded.left(); x <= shaded.right(); ++x)
                lit += (shot.pixel(x, y) & 0xffffff) != 0 ? 1 : 0;
        // The mask in the sum drops the alpha byte, leaving black as the only colour that does not
        // count. One brighter pixel is enough: the shade may dim the label's rows but not black
        // them out.
        EXPECT_GT(lit, 0) << "the shade " << show(shade->geometry()) << " hides the label's rows " << show(shaded);
    }

    TEST_F(TextFitTest, TheMasterStripShowsTheSelectedBussNameWhole)
    {
        write("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0", KVariant(int32_t(15))); // the first effect bus
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kFxBus, 0).toId()));
        UIWidgets::View* view = open("View_EditorMasterStrip");
        ASSERT_NE(view, nullptr);
        // One picture of the whole strip serves all plates. It includes whatever is painted over
        // them, such as the focus frame, which a grab of a single plate could miss.
        const QImage shot = view->grab().toImage();
        int plates = 0;
        for (const auto* plate : view->findChildren<ZEPHRA::Widget_EditorChNamePlate*>()) {
            // Plates without a kind label have nothing to measure and are not counted in the total
            // checked at the end.
            if (!plate->isVisibleTo(view) || plate->kindLabel().isEmpty())
                continue;
            ++plates;
            SCOPED_TRACE(plate->kindLabel().toStdString());
            // The narrow plate centres its kind label in the row under the icon, in font 1.
            const QRect label = UIWidgets::textBounds(
                QRect(0, 32, 50, 12), plate->kindLabel(), 1, Qt::AlignHCenter | Qt::AlignVCenter);
            // Two separate conditions: the label must fit inside the plate itself, and the plate's
            // ancestors must not clip it.
            EXPECT_TRUE(plate->rect().contains(label)) << show(label) << " in " << show(plate->rect());
            const QRect shown = visibleIn(*plate, *view, label);
            EXPECT_EQ(shown.size(), label.size()) << show(label);
            // The selected strip's orange frame must not cross the label.
            int framed = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    // Counts a pixel as orange when red is strong and well above blue. (255, 140,
                    // 0) counts, as 255 > 150 and 255 - 0 > 80; white does not, because its red
                    // and blue are equal.
                    framed += pixel.red() > 150 && pixel.red() - pixel.blue() > 80 ? 1 : 0;
                }
            EXPECT_EQ(framed, 0) << "the focus frame covers " << framed << " pixels of " << show(shown);
        }
        // Pins the number of labelled plates, so the test cannot pass because the loop skipped
        // them. A strip laid out with more or fewer of them needs this figure changed.
        EXPECT_EQ(plates, 4);
    }

    // Where the plate's name shows: the pixels that differ from the plate without a name.
    QRect namePixels(ZEPHRA::Widget_ChNamePlate& plate, const std::function<void(const char*)>& name, const char* text)
    {
        // Takes the picture without a name first, then the one with it, so that everything else on
        // the plate cancels out in the comparison. The plate is left showing `text`, and its other
        // state must not change between the two grabs.
        name("");
        plate.invalidate();
        const QImage without = plate.grab().toImage();
        name(text);
        plate.invalidate();
        const QImage with = plate.grab().toImage();
        // The name's band of the WithPan plate: 50 pixels down, 26 high.
        QRect shown;
        // Compares rows 50 to 75 only, so a change elsewhere on the plate is not taken for the
        // name.
        for (int y = 50; y < std::min(with.height(), 76); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    shown |= QRect(x, y, 1, 1);
        // The smallest rectangle around the differing pixels: (12, 55) and (30, 60) give columns
        // 12 to 30 and rows 55 to 60. It stays empty when the name changed nothing, so callers
        // must check for that.
        return shown;
    }

    // The focused tile of a bank carries the jump mark: its name stays whole beside it.
    TEST_F(TextFitTest, TheOverviewsJumpMarkLeavesTheFirstTilesNameWhole)
    {
        UIWidgets::View* view = open("View_Overview");
        ASSERT_NE(view, nullptr);
        ZEPHRA::Widget_ChNamePlate* plate = nullptr;
        for (auto* each : view->findChildren<ZEPHRA::Widget_ChNamePlate*>())
            if (each->chInfo() == ZephraChInfo(ZephraChInfo::kInput, 0))
                plate = each;
        ASSERT_NE(plate, nullptr);
        // Sets the channel's name by way of the model, as the plate reads it from there. The GUI
        // is then told of the change and given time to update; a grab taken sooner could still
        // show the old name.
        const auto name = [this](const char* text) {
            write("/Mixing/InputChannel:0/Label:0/Name:0", KVariant(text, static_cast<uint32_t>(std::strlen(text))));
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            spin(20);
        };
        // Where the mark's picture shows.
        const QPair<int, int> mark = visibleSpan(":/Common/Button/bt_jump_off", true, 68, 26);
        ASSERT_LE(mark.first, mark.second);
        for (const char* text : { "Kick", "Vox" }) {
            SCOPED_TRACE(text);
            // The focus is set before both grabs of namePixels, so the mark is in both pictures
            // and does not show up as part of the name.
            ASSERT_EQ(plate->setFocusFlag(true), 0);
            const QRect marked = namePixels(*plate, name, text);
            // An empty rectangle's right edge lies left of any mark, so without this check a name
            // that is not drawn would pass the comparison below.
            EXPECT_FALSE(marked.isEmpty());
            EXPECT_LT(marked.right(), mark.first) << "the name " << show(marked) << " runs under the mark from x "
                                                  << mark.first;
        }
        ASSERT_EQ(plate->setFocusFlag(false), 0);
    }

    // Header sections of a table whose title does not fit: "Co.." for "Comment".
    std::vector<std::string> cutHeaders(const QTableView& table)
    {
        std::vector<std::string> faults;
        const QHeaderView* header = table.horizontalHeader();
        // The style's header margin applies on both sides of a title, hence the factor 2.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            const QString title = table.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->isSectionHidden(section) || title.isEmpty())
                continue;
            // A model may give a column its own font through FontRole, and the header paints the
            // title in it. Measuring in the header's font instead would give the wrong width for
            // such a column.
            const QFont font = table.model()->headerData(section, Qt::Horizontal, Qt::FontRole).canConvert<QFont>()
                ? table.model()->headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>()
                : header->font();
            // A title 48 pixels wide with a margin of 4 on each side needs 56: a section of 56
            // passes, one of 55 is reported.
            const int needed = QFontMetrics(font).horizontalAdvance(title) + margins;
            if (header->sectionSize(section) < needed)
                faults.push_back("\"" + title.toStdString() + "\" in " + std::to_string(header->sectionSize(section))
                    + " pixels, needs " + std::to_string(needed));
        }
        return faults;
    }

    // The tool windows open with every column title whole: the Ch Names colour columns and
    // their "OFF", the manager's console pane with its "Comment".
    TEST_F(TextFitTest, TheToolWindowsOpenWithEveryColumnTitleWhole)
    {
        ZEPHRA::ZephraClientWindow& window = *m_gui.mainWindow();
        window.onMenuChNames();
        ZEPHRA::ZephraEditorChNamesWnd* names = nullptr;
        // The window is looked up by type among the application's top-level widgets, so it must
        // exist by the time onMenuChNames() returns.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ZEPHRA::ZephraEditorChNamesWnd*>(top))
                names = found;
        ASSERT_NE(names, nullptr);
        spin(50);
        ZEPHRA::ZephraEditorChNamesTableView* table = names->inputPage()->mainTable();
        std::vector<std::string> faults = cutHeaders(*table);
        // It opens wide enough for its columns, as far as the screen allows, and where it is that
        // wide the last column ends inside the table's viewport.
        EXPECT_GE(names->width(), std::min(names->fittingWidth(), names->maximumWidth()));
        const int last = table->model()->columnCount() - 1;
        // The position is already relative to the viewport, so the sum is the first x past the
        // last column and compares directly with the viewport's width: a column at 620, 80 wide,
        // ends at 700 and just fits a viewport of 700.
        const int end = table->columnViewportPosition(last) + table->columnWidth(last);
        // The last column is held to the viewport only when the window reached its fitting width.
        // On a screen too small for that, the columns may run on and be scrolled to.
        if (names->width() >= names->fittingWidth() && end > table->viewport()->width())
            faults.push_back("the columns end at " + std::to_string(end) + " in a viewport of "
                + std::to_string(table->viewport()->width()));
        names->close();

        window.onMenuSceneLibManager();
        ZEPHRA::ZephraEditorLibrarySceneManagerWnd* manager = window.libSceneManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return manager->isVisible(); }));
        spin(50);
        for (const QTableView* each : manager->findChildren<QTableView*>()) {
            // cutHeaders uses the model without a check, so tables without one must be skipped
            // here. Hidden panes are left out because they are not what the window opens with.
            if (!each->isVisible() || each->model() == nullptr)
                continue;
            const std::vector<std::string> cut = cutHeaders(*each);
            // The manager may hold several tables, so the table's object name goes in front of the
            // fault.
            for (const std::string& fault : cut)
                faults.push_back(each->objectName().toStdString() + ": " + fault);
        }
        manager->close();
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

    // The licences are set in 80 columns: the Legal dialog opens wide enough to keep each such
    // line on one line ("====" and "GNU" do not wrap onto lines of their own).
    TEST_F(TextFitTest, TheLegalDialogKeepsItsEightyColumnLinesWhole)
    {
        ZEPHRA::ZephraEditorLegalDlg legal(nullptr);
        legal.show();
        spin(50);
        QTextDocument* document = legal.textBox()->document();
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        int checked = 0;
        std::vector<std::string> wrapped;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // A block's length includes its closing separator: a line of 80 characters has length
            // 81 and is checked, and up to 83 characters pass the limit. Longer blocks are running
            // text that may wrap.
            if (block.text().trimmed().isEmpty() || block.length() > 84)
                continue;
            ++checked;
            (void)layout->blockBoundingRect(block);
            // Text documents are laid out lazily, and a block not yet laid out has no lines.
            // Asking for the bounding rectangle just above forces the layout; without it such a
            // block would have 0 lines and be reported as wrapped.
            if (block.layout()->lineCount() != 1)
                wrapped.push_back(block.text().toStdString());
        }
        // Guards against an empty or barely filled text box, in which no line could wrap and the
        // next check would pass.
        EXPECT_GT(checked, 100);
        // The streamed values are evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(wrapped.empty()) << wrapped.size() << " lines wrap, the first: \"" << wrapped.front() << "\"";
        legal.onOK();
    }

} // namespace
} // namespace EditorTest
