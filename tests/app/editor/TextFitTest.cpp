#include "EditorTestSupport.h"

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

    // The part of `widget` its ancestors up to `view` leave visible, in the view's coordinates.
    QRect visibleIn(const QWidget& widget, const QWidget& view, const QRect& area)
    {
        QRect shown = QRect(widget.mapTo(&view, area.topLeft()), area.size());
        for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &view;
             parent = parent->parentWidget())
            shown &= QRect(parent->mapTo(&view, QPoint(0, 0)), parent->size());
        return shown & view.rect();
    }

    std::string show(const QRect& rect)
    {
        return "(" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ", " + std::to_string(rect.width())
            + "x" + std::to_string(rect.height()) + ")";
    }

    std::string describe(const QWidget& widget)
    {
        const auto* label = qobject_cast<const UIWidgets::PALabel*>(&widget);
        const QString text = label != nullptr ? label->shownText() : widget.objectName();
        return "\"" + text.toStdString() + "\" (" + widget.metaObject()->className() + ")";
    }

    // The span across the slider's axis in which `image` has visible pixels, with the image
    // `thickness` pixels across and placed `offset` pixels in; empty without image.
    QPair<int, int> visibleSpan(const char* image, bool vertical, int offset, int thickness)
    {
        const QImage picture = image != nullptr
            ? UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(image)).toImage()
            : QImage();
        if (picture.isNull())
            return { 0, -1 };
        const int across = vertical ? picture.width() : picture.height();
        const int along = vertical ? picture.height() : picture.width();
        int first = across;
        int last = -1;
        for (int a = 0; a < across; ++a)
            for (int b = 0; b < along; ++b)
                if (qAlpha(vertical ? picture.pixel(a, b) : picture.pixel(b, a)) > 0) {
                    first = std::min(first, a);
                    last = std::max(last, a);
                }
        const double scale = double(thickness) / across;
        return { offset + int(first * scale), offset + int(last * scale) };
    }

    // Where a control paints in its own coordinates: a slider's groove and knob across its whole
    // length, between the visible edges of their pictures; a dial its rectangle. Empty for other
    // widgets.
    QRect controlFootprint(const UIWidgets::PAWidget& widget)
    {
        if (qobject_cast<const UIWidgets::PADial*>(&widget) != nullptr)
            return widget.rect();
        const auto* slider = qobject_cast<const UIWidgets::PASlider2*>(&widget);
        if (slider == nullptr)
            return QRect();
        const bool vertical = slider->orientation() == UIWidgets::PASlider2::kVertical;
        const int thickness = vertical ? slider->width() : slider->height();
        const int knob = vertical ? slider->knobSize().width() : slider->knobSize().height();
        const QPair<int, int> groove = visibleSpan(slider->groove().background, vertical, 0, thickness);
        // The knob of a handled slider wears its handled face; a focusable console slider frames
        // its knob while it has the focus.
        const auto* console = qobject_cast<const ZEPHRA::Widget_Slider*>(slider);
        const bool framed = console != nullptr && slider->focusPolicy() != Qt::NoFocus
            && (console->kind() == 1 || console->kind() == 5)
            && slider->knobFace().backgroundType != UIWidgets::BackgroundColour;
        QPair<int, int> face(thickness, -1);
        if (slider->isKnobInside())
            for (const char* image : { slider->knobFace().background, slider->knobFace().backgroundWhenHandled,
                     framed ? ":/Common/Slider/sld_knob_focus" : nullptr }) {
                const QPair<int, int> span = visibleSpan(image, vertical, (thickness - knob) / 2, knob);
                if (span.second >= span.first)
                    face = { std::min(face.first, span.first), std::max(face.second, span.second) };
            }
        // A nominal mark stands on the groove at the parameter's nominal position.
        const QPair<int, int> mark = console != nullptr && console->nominalMark()
            ? visibleSpan(vertical ? ":/Common/Slider/sld_nominal_v_bg" : ":/Common/Slider/sld_nominal_h_bg",
                vertical, 0, thickness)
            : QPair<int, int>(0, -1);
        if (mark.second >= mark.first)
            face = { std::min(face.first, mark.first), std::max(face.second, mark.second) };
        const int first = std::min(groove.second >= groove.first ? groove.first : thickness,
            face.second >= face.first ? face.first : thickness);
        const int last = std::max(groove.second, face.second);
        if (last < first)
            return QRect();
        return vertical ? QRect(first, 0, last - first + 1, slider->height())
                        : QRect(0, first, slider->width(), last - first + 1);
    }

    // A drawn text of one view: where it lies and what may stand over it.
    struct ShownText {
        const UIWidgets::PALabel* label;
        QRect text; // in the view, clipped to what the ancestors show
    };

    // Texts two widgets of a view may share on purpose, by the texts (or object names) involved.
    struct IntendedOverlap {
        const char* first;
        const char* second;
    };

    bool isIntended(const std::vector<IntendedOverlap>& intended, const std::string& a, const std::string& b)
    {
        for (const IntendedOverlap& pair : intended) {
            const std::string first = std::string("\"") + pair.first + "\"";
            const std::string second = std::string("\"") + pair.second + "\"";
            if ((a.rfind(first, 0) == 0 && b.rfind(second, 0) == 0) || (a.rfind(second, 0) == 0 && b.rfind(first, 0) == 0))
                return true;
        }
        return false;
    }

    // Every text label the view shows: its text fits its own rectangle in its font, lies where the
    // ancestors show it, and neither another text nor a control stands over it.
    std::vector<std::string> textFaults(const UIWidgets::View& view, const std::vector<IntendedOverlap>& intended)
    {
        std::vector<std::string> faults;
        std::vector<ShownText> texts;
        for (const UIWidgets::PALabel* label : view.findChildren<UIWidgets::PALabel*>()) {
            if (!label->isVisibleTo(&view) || label->shownText().trimmed().isEmpty())
                continue;
            const QRect text = label->shownTextRect();
            const QRect shown = visibleIn(*label, view, text);
            if (shown.isEmpty())
                continue; // scrolled away or on a hidden page
            if (!label->rect().contains(text) || shown.size() != text.size())
                faults.push_back(describe(*label) + " is cut: text " + std::to_string(text.width()) + "x"
                    + std::to_string(text.height()) + " in " + std::to_string(label->width()) + "x"
                    + std::to_string(label->height()));
            texts.push_back({ label, shown });
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const std::string a = describe(*texts[i].label);
                const std::string b = describe(*texts[j].label);
                if (texts[i].text.intersects(texts[j].text) && !isIntended(intended, a, b))
                    faults.push_back(a + " overlaps " + b + ": " + show(texts[i].text) + " and " + show(texts[j].text));
            }
        }
        // A key's face must leave a text beside it at least a pixel of air.
        constexpr int kAir = 1;
        for (const ShownText& text : texts) {
            for (const UIWidgets::PAButton* key : view.findChildren<UIWidgets::PAButton*>()) {
                if (!key->isVisibleTo(&view) || key->isAncestorOf(text.label))
                    continue;
                const QRect face = visibleIn(*key, view, key->rect());
                const std::string a = describe(*text.label);
                const std::string b = "\"" + key->text().toStdString() + "\" (" + key->objectName().toStdString() + ")";
                if (text.text.adjusted(-kAir, -kAir, kAir, kAir).intersects(face) && !isIntended(intended, a, b))
                    faults.push_back(a + " touches the key " + b + ": " + show(text.text) + " and " + show(face));
            }
            for (const UIWidgets::PAWidget* control : view.findChildren<UIWidgets::PAWidget*>()) {
                const QRect footprint = controlFootprint(*control);
                if (footprint.isEmpty() || !control->isVisibleTo(&view))
                    continue;
                const std::string a = describe(*text.label);
                const std::string b = describe(*control);
                if (text.text.intersects(visibleIn(*control, view, footprint)) && !isIntended(intended, a, b))
                    faults.push_back(a + " is crossed by " + b + ": " + show(text.text) + " and "
                        + show(visibleIn(*control, view, footprint)));
            }
        }
        return faults;
    }

    // A key's caption as its face lays it out, in the key's coordinates: beside the face's icon
    // (the icon 15 pixels in, the caption 25 pixels past the icon's width) or by the key's
    // alignment. Empty for a key without a caption.
    QRect captionRect(const UIWidgets::PAButton& key)
    {
        const UIWidgets::ButtonFace* face = key.stateFace(std::max(key.state(), 0));
        const QString& text = key.text();
        if (face == nullptr || text.trimmed().isEmpty() || text.startsWith(QLatin1String(":/")))
            return QRect();
        const auto fontKey = static_cast<uint32_t>(face->style.fontKey);
        if (face->style.image == nullptr || *face->style.image == 0)
            return UIWidgets::textBounds(key.rect(), text, fontKey, key.alignment());
        QRect area = key.rect();
        area.setLeft(UIWidgets::imageSize(QString::fromLatin1(face->style.image)).width() + 25);
        return UIWidgets::textBounds(area, text, fontKey, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    }

    // Where a key's face shows: the drawn pixels of a face picture, else the whole key.
    QRect keyFootprint(const UIWidgets::PAButton& key)
    {
        const UIWidgets::ButtonFace* face = key.stateFace(std::max(key.state(), 0));
        if (face == nullptr || face->style.backgroundType != UIWidgets::BackgroundImage || face->style.background == nullptr)
            return key.rect();
        const QPair<int, int> across = visibleSpan(face->style.background, true, 0, key.width());
        const QPair<int, int> down = visibleSpan(face->style.background, false, 0, key.height());
        if (across.second < across.first || down.second < down.first)
            return QRect();
        return QRect(QPoint(across.first, down.first), QPoint(across.second, down.second));
    }

    // Captions of keys that run under another key's face.
    std::vector<std::string> captionFaults(const UIWidgets::View& view)
    {
        std::vector<std::string> faults;
        const QList<UIWidgets::PAButton*> keys = view.findChildren<UIWidgets::PAButton*>();
        for (const UIWidgets::PAButton* key : keys) {
            const QRect caption = captionRect(*key);
            if (caption.isEmpty() || !key->isVisibleTo(&view))
                continue;
            const QRect shown = visibleIn(*key, view, caption);
            for (const UIWidgets::PAButton* other : keys) {
                if (other == key || !other->isVisibleTo(&view) || other->isAncestorOf(key) || key->isAncestorOf(other))
                    continue;
                const QRect face = visibleIn(*other, view, keyFootprint(*other));
                if (shown.intersects(face))
                    faults.push_back("the caption \"" + key->text().toStdString() + "\" " + show(shown)
                        + " runs under the key " + other->objectName().toStdString() + " " + show(face));
            }
        }
        return faults;
    }

    // Text panels of the view that show an empty box: a label without text on a picture of one
    // colour inside its 8-pixel frame, with nothing of the view lying over it.
    std::vector<std::string> blankBoxes(const UIWidgets::View& view)
    {
        std::vector<std::string> faults;
        for (const UIWidgets::PALabel* label : view.findChildren<UIWidgets::PALabel*>()) {
            const char* image = label->background().source();
            if (!label->isVisibleTo(&view) || !label->shownText().trimmed().isEmpty() || image == nullptr
                || label->background().type() != UIWidgets::BackgroundImage)
                continue;
            const QRect place(label->mapTo(&view, QPoint(0, 0)), label->size());
            bool covered = false;
            for (const QWidget* other : view.findChildren<QWidget*>())
                covered = covered
                    || (other != label && !label->isAncestorOf(other) && !other->isAncestorOf(label)
                        && other->isVisibleTo(&view) && place.intersects(QRect(other->mapTo(&view, QPoint(0, 0)), other->size())));
            const QImage picture = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(image)).toImage();
            if (covered || picture.width() <= 16 || picture.height() <= 16)
                continue;
            bool plain = true;
            for (int y = 8; y < picture.height() - 8 && plain; ++y)
                for (int x = 8; x < picture.width() - 8 && plain; ++x)
                    plain = picture.pixel(x, y) == picture.pixel(8, 8);
            if (plain)
                faults.push_back(std::string(image) + " shows an empty box at " + show(place));
        }
        return faults;
    }

    // Plain pictures (PABase) of the view that lie over one of its keys.
    std::vector<std::string> coveredKeys(const UIWidgets::View& view)
    {
        std::vector<std::string> faults;
        for (const UIWidgets::PABase* picture : view.findChildren<UIWidgets::PABase*>()) {
            const char* image = picture->background().source();
            if (picture->parentWidget() != &view || !picture->isVisibleTo(&view) || image == nullptr || *image == 0)
                continue;
            for (const UIWidgets::PAButton* key : view.findChildren<UIWidgets::PAButton*>()) {
                // A key shown only in part belongs to a page scrolled away.
                const QRect shown = visibleIn(*key, view, key->rect());
                const bool whole = shown == QRect(key->mapTo(&view, QPoint(0, 0)), key->size());
                if (key->isVisibleTo(&view) && whole && shown.intersects(picture->geometry()))
                    faults.push_back(std::string(image) + " lies over the key \"" + key->text().toStdString()
                        + "\": " + show(picture->geometry()) + " and " + show(shown));
            }
        }
        return faults;
    }

    // Strips a scrolling row shows only in part (the next or the previous page) must not show
    // through: what of them lies in the view paints the view's black.
    std::vector<std::string> peekingStrips(UIWidgets::View& view, const QWidget& row, const QWidget& area)
    {
        std::vector<std::string> faults;
        const QImage shot = view.grab().toImage();
        const QRect window = QRect(area.mapTo(&view, QPoint(0, 0)), area.size());
        for (const QObject* child : row.children()) {
            const auto* strip = qobject_cast<const QWidget*>(child);
            if (strip == nullptr || !strip->isVisibleTo(&view))
                continue;
            const QRect place = QRect(strip->mapTo(&view, QPoint(0, 0)), strip->size());
            const QRect shown = place & window & shot.rect();
            if (shown.isEmpty() || shown == place)
                continue;
            int lit = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x)
                    lit += (shot.pixel(x, y) & 0xffffff) != 0 ? 1 : 0;
            if (lit > 0)
                faults.push_back(strip->objectName().toStdString() + " shows " + std::to_string(lit)
                    + " pixels in part at " + show(shown));
        }
        return faults;
    }

    std::string joined(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    class TextFitTest : public ModelRunningFixture {
    protected:
        // Measured in the faces the editor ships, not in the machine's fallback font.
        static void SetUpTestSuite()
        {
            ModelRunningFixture::SetUpTestSuite();
            const QDir folder(QStringLiteral(TZ8_EDITOR_FONT_FOLDER));
            for (const char* file : { "mplus-1c-medium.ttf", "mplus-1c-bold.ttf" })
                ASSERT_GE(QFontDatabase::addApplicationFont(folder.filePath(QLatin1String(file))), 0) << file;
            (void)ZEPHRA::ZephraGUIUtil::registerFonts();
        }
        void write(const char* path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
        }
        UIWidgets::View* open(const char* name, const QVariantMap& properties = {})
        {
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            if (m_gui.doOpenView(QString::fromLatin1(name), properties) != 0)
                return nullptr;
            UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(name));
            if (holder == nullptr || holder->instance() == nullptr)
                return nullptr;
            spin(50);
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            spin(50);
            return holder->instance();
        }
    };

    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

    TEST_F(TextFitTest, TheModulePagesOfAnInputShowEveryTextWhole)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        // The widest texts of their values.
        write("/Mixing/InputChannel:0/Comp:0/Bank:0/Compressor:0/Ratio:0", KVariant(uint8_t(200)));
        write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Threshold:0", KVariant(int32_t(-7200)));
        write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Hold:0", KVariant(uint32_t(5610)));
        const struct {
            const char* view;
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
        auto* view = qobject_cast<ZEPHRA::View_SelChComp*>(open("View_SelChComp"));
        ASSERT_NE(view, nullptr);
        const QWidget* graph = view->curve();
        const auto* panel = view->findChild<QWidget*>(QStringLiteral("BASE_COMPRESSER"));
        ASSERT_NE(graph, nullptr);
        ASSERT_NE(panel, nullptr);
        const QRect graphPlace(graph->mapTo(view, QPoint(0, 0)), graph->size());
        const QRect panelPlace(panel->mapTo(view, QPoint(0, 0)), panel->size());
        EXPECT_FALSE(graphPlace.intersects(panelPlace)) << show(graphPlace) << " and " << show(panelPlace);
    }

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
        for (const auto* widget : view->findChildren<UIWidgets::PAWidget*>()) {
            if (widget->isVisible()
                && (widget->tag() == ZEPHRA::SelChSendLayout::kTitleTag || widget->objectName() == QStringLiteral("L")
                    || widget->objectName() == QStringLiteral("R")))
                over.push_back(widget);
        }
        ASSERT_FALSE(over.empty()) << "no title over the strips";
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
            const QRect place = visibleIn(*base, *view, base->rect());
            const QPoint origin = base->mapTo(view, QPoint(0, 0));
            for (const QWidget* cover : over) {
                const QRect covered = place & QRect(cover->mapTo(view, QPoint(0, 0)), cover->size());
                if (!covered.isEmpty() && drawsIn(covered.translated(-origin)))
                    faults.push_back(describe(*cover) + " covers the strip drawn at " + show(place));
            }
        }
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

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
                spin(50);
                std::vector<std::string> faults = textFaults(*view, {});
                const std::vector<std::string> captions = captionFaults(*view);
                faults.insert(faults.end(), captions.begin(), captions.end());
                EXPECT_TRUE(faults.empty()) << joined(faults);
            }
        }
    }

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
        const QRect line = QFontMetrics(UIWidgets::ResourceCache::instance().font(11)).boundingRect(area, flags, name);
        const QRect glyphs = UIWidgets::textBounds(area, name, 11, flags);
        const int barTop = line.top() + line.height() * 3 / 5 + 2;
        const QPair<int, int> bar = visibleSpan(":/FX/FX_bar_selected", false, barTop, 18);
        ASSERT_LE(bar.first, bar.second) << "the bar shows nothing";
        EXPECT_GT(bar.first, glyphs.bottom()) << "bar rows " << bar.first << "-" << bar.second << ", name "
                                              << glyphs.top() << "-" << glyphs.bottom();
    }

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
        const QImage shot = scene->grab().toImage();
        const int last = shot.height() - 1;
        const QRgb ground = shot.pixel(1, last);
        int text = 0;
        for (int x = 10; x < std::min(shot.width(), 120); ++x)
            text += shot.pixel(x, last) != ground ? 1 : 0;
        EXPECT_EQ(text, 0) << "the number reaches the tab's bottom row in " << text << " pixels";
    }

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
        const QRect shown = visibleIn(*plate, *view, label);
        EXPECT_EQ(shown.size(), label.size()) << "label " << show(label) << " shows " << show(shown);
        // The list's top shade lies over the label's top rows: it darkens them, the text shows through.
        const auto* shade = view->findChild<QWidget*>(QStringLiteral("ShadeTop"));
        ASSERT_NE(shade, nullptr);
        const QRect shaded = shown & shade->geometry();
        ASSERT_FALSE(shaded.isEmpty());
        const QImage shot = view->grab().toImage();
        int lit = 0;
        for (int y = shaded.top(); y <= shaded.bottom(); ++y)
            for (int x = shaded.left(); x <= shaded.right(); ++x)
                lit += (shot.pixel(x, y) & 0xffffff) != 0 ? 1 : 0;
        EXPECT_GT(lit, 0) << "the shade " << show(shade->geometry()) << " hides the label's rows " << show(shaded);
    }

    TEST_F(TextFitTest, TheMasterStripShowsTheSelectedBussNameWhole)
    {
        write("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0", KVariant(int32_t(15))); // the first effect bus
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kFxBus, 0).toId()));
        UIWidgets::View* view = open("View_EditorMasterStrip");
        ASSERT_NE(view, nullptr);
        const QImage shot = view->grab().toImage();
        int plates = 0;
        for (const auto* plate : view->findChildren<ZEPHRA::Widget_EditorChNamePlate*>()) {
            if (!plate->isVisibleTo(view) || plate->kindLabel().isEmpty())
                continue;
            ++plates;
            SCOPED_TRACE(plate->kindLabel().toStdString());
            // The narrow plate centres its kind label in the row under the icon, in font 1.
            const QRect label = UIWidgets::textBounds(
                QRect(0, 32, 50, 12), plate->kindLabel(), 1, Qt::AlignHCenter | Qt::AlignVCenter);
            EXPECT_TRUE(plate->rect().contains(label)) << show(label) << " in " << show(plate->rect());
            const QRect shown = visibleIn(*plate, *view, label);
            EXPECT_EQ(shown.size(), label.size()) << show(label);
            // The selected strip's orange frame must not cross the label.
            int framed = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    framed += pixel.red() > 150 && pixel.red() - pixel.blue() > 80 ? 1 : 0;
                }
            EXPECT_EQ(framed, 0) << "the focus frame covers " << framed << " pixels of " << show(shown);
        }
        EXPECT_EQ(plates, 4);
    }

    // Where the plate's name shows: the pixels that differ from the plate without a name.
    QRect namePixels(ZEPHRA::Widget_ChNamePlate& plate, const std::function<void(const char*)>& name, const char* text)
    {
        name("");
        plate.invalidate();
        const QImage without = plate.grab().toImage();
        name(text);
        plate.invalidate();
        const QImage with = plate.grab().toImage();
        // The name's band of the WithPan plate: 50 pixels down, 26 high.
        QRect shown;
        for (int y = 50; y < std::min(with.height(), 76); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    shown |= QRect(x, y, 1, 1);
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
            ASSERT_EQ(plate->setFocusFlag(true), 0);
            const QRect marked = namePixels(*plate, name, text);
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
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            const QString title = table.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header->isSectionHidden(section) || title.isEmpty())
                continue;
            const QFont font = table.model()->headerData(section, Qt::Horizontal, Qt::FontRole).canConvert<QFont>()
                ? table.model()->headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>()
                : header->font();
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
        const int end = table->columnViewportPosition(last) + table->columnWidth(last);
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
            if (!each->isVisible() || each->model() == nullptr)
                continue;
            const std::vector<std::string> cut = cutHeaders(*each);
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
            if (block.text().trimmed().isEmpty() || block.length() > 84)
                continue;
            ++checked;
            (void)layout->blockBoundingRect(block);
            if (block.layout()->lineCount() != 1)
                wrapped.push_back(block.text().toStdString());
        }
        EXPECT_GT(checked, 100);
        EXPECT_TRUE(wrapped.empty()) << wrapped.size() << " lines wrap, the first: \"" << wrapped.front() << "\"";
        legal.onOK();
    }

} // namespace
} // namespace EditorTest
