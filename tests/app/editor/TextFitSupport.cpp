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
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPair>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace EditorTest {
namespace TextFit {

    namespace {

        // A drawn text of one view: where it lies and what may stand over it.
        struct ShownText {
            const UIWidgets::PALabel* label;
            QRect text; // in the view, clipped to what the ancestors show
        };

        bool isIntended(const std::vector<IntendedOverlap>& intended, const std::string& a, const std::string& b)
        {
            for (const IntendedOverlap& pair : intended) {
                const std::string first = std::string("\"") + pair.first + "\"";
                const std::string second = std::string("\"") + pair.second + "\"";
                if ((a.rfind(first, 0) == 0 && b.rfind(second, 0) == 0)
                    || (a.rfind(second, 0) == 0 && b.rfind(first, 0) == 0))
                    return true;
            }
            return false;
        }

    } // namespace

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
            ? visibleSpan(vertical ? ":/Common/Slider/sld_nominal_v_bg" : ":/Common/Slider/sld_nominal_h_bg", vertical,
                0, thickness)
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
        if (face == nullptr || face->style.backgroundType != UIWidgets::BackgroundImage
            || face->style.background == nullptr)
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
                        && other->isVisibleTo(&view)
                        && place.intersects(QRect(other->mapTo(&view, QPoint(0, 0)), other->size())));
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

} // namespace TextFit

void TextFitTest::SetUpTestSuite()
{
    ModelRunningFixture::SetUpTestSuite();
    const QDir folder(QStringLiteral(TZ8_EDITOR_FONT_FOLDER));
    for (const char* file : { "mplus-1c-medium.ttf", "mplus-1c-bold.ttf" })
        ASSERT_GE(QFontDatabase::addApplicationFont(folder.filePath(QLatin1String(file))), 0) << file;
    (void)ZEPHRA::ZephraGUIUtil::registerFonts();
    // The faces of the names and the texts that follow the language, as the editor registers them.
    (void)ZEPHRA::ZephraGUIUtil::applyHelpLanguageFonts();
}

void TextFitTest::write(const char* path, const KVariant& value)
{
    ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
}

UIWidgets::View* TextFitTest::open(const char* name, const QVariantMap& properties)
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

} // namespace EditorTest
