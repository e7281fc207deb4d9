// Texts and figures of the service and setup screens as a user reads them: the meter screen's
// scales and block titles, the captions of selected keys, the effect screen's keys and panels.
#include "TextFitSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/widget_ChLinkSetButton.h"
#include "klib/KVariant.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace EditorTest {
namespace {

    using namespace TextFit;

    // The drawn pixels of a picture in a column band of its width.
    int drawnPixels(const QImage& picture, int fromX, int toX)
    {
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        return drawn;
    }

    double luminance(QRgb rgb)
    {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    }

    double contrast(QRgb a, QRgb b)
    {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // How well a key's writing reads on its face as it paints now: inside its 5-pixel border, the
    // contrast of the pixel that stands out most from the face's own colour (the most frequent one).
    double writingContrast(QWidget& key)
    {
        const QImage shot = key.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inner = shot.rect().adjusted(5, 5, -5, -5);
        QHash<QRgb, int> counts;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb face = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                face = it.key();
            }
        double best = 1.0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, contrast(face, it.key()));
        return best;
    }

    // Where a key paints, in its own coordinates: the pixels it draws over a transparent ground.
    QRect drawnFootprint(UIWidgets::PAButton& key)
    {
        QImage drawn(key.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        key.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect footprint;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0)
                    footprint |= QRect(x, y, 1, 1);
        return footprint;
    }

    // The selected keys of a screen whose writing reads worse than 4.5 : 1 on their face.
    std::vector<std::string> faintSelectedKeys(const QWidget& view)
    {
        std::vector<std::string> faults;
        for (UIWidgets::PAButton* key : view.findChildren<UIWidgets::PAButton*>()) {
            // Keys with a caption, and the channel keys that write the channel's label and name.
            const bool writes = !key->text().trimmed().isEmpty()
                || qobject_cast<const ZEPHRA::Widget_ChLinkSetButton*>(key) != nullptr;
            if (!writes || !key->isVisibleTo(&view) || key->state() < 1 || key->width() < 20 || key->height() < 20)
                continue;
            const double shown = writingContrast(*key);
            if (shown < 4.5)
                faults.push_back("\"" + key->text().toStdString() + "\" (" + key->objectName().toStdString()
                    + ") reads at " + std::to_string(shown) + " : 1");
        }
        return faults;
    }

    // Every page of the meter screen, chosen by its tab: the scale beside the meters carries its
    // level figures (drawn left of its ticks, not a blank column), and the titles of one block
    // stand apart.
    TEST_F(TextFitTest, TheMeterScreenShowsScaleFiguresAndEveryBlockTitleWhole)
    {
        UIWidgets::View* view = open("View_ServiceMeter");
        ASSERT_NE(view, nullptr);
        const QImage scale = UIWidgets::ResourceCache::instance()
                                 .pixmap(QStringLiteral(":/Service/Meter/meter_scale"))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(scale.isNull());
        EXPECT_GT(drawnPixels(scale, 0, scale.width() / 2), 100) << "the scale's left half holds no figures";
        for (const char* page : { "MeterBaseX1", "MeterBaseX3", "MeterBaseX9" }) {
            SCOPED_TRACE(page);
            const int tag = page[10] == '1' ? 104 : page[10] == '3' ? 105 : 106;
            UIWidgets::PAButton* tab = nullptr;
            for (UIWidgets::PAButton* key : view->findChildren<UIWidgets::PAButton*>())
                if (key->tag() == tag)
                    tab = key;
            ASSERT_NE(tab, nullptr);
            QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
            auto* base = view->findChild<QWidget*>(QLatin1String(page));
            ASSERT_NE(base, nullptr);
            ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
                // The tab writes the page; the model's change reaches the view through the facade.
                (void)m_gui.onFacadeDataChanged();
                return base->isVisibleTo(view);
            }));
            int scales = 0;
            std::vector<std::string> faults;
            for (const QObject* child : base->findChildren<QObject*>()) {
                const auto* block = qobject_cast<const UIWidgets::PAButton*>(child);
                if (child->objectName() == QLatin1String("MeterScale"))
                    ++scales;
                if (block == nullptr)
                    continue;
                const QList<UIWidgets::PABase*> titles
                    = block->findChildren<UIWidgets::PABase*>(QStringLiteral("Block Name"), Qt::FindDirectChildrenOnly);
                for (int i = 0; i < titles.size(); ++i)
                    for (int j = i + 1; j < titles.size(); ++j)
                        if (titles[i]->geometry().intersects(titles[j]->geometry()))
                            faults.push_back(std::string(titles[i]->background().source()) + " "
                                + show(titles[i]->geometry()) + " and " + titles[j]->background().source() + " "
                                + show(titles[j]->geometry()));
            }
            EXPECT_GT(scales, 0) << "no scale on the page";
            EXPECT_TRUE(faults.empty()) << joined(faults);
        }
    }

    // The selected tab of the Custom Fader Bank and of Recall Safe, the selected channel keys of
    // CH LINK SET and the effect page's tab read as well as the keys of the other screens.
    TEST_F(TextFitTest, TheWritingOnSelectedKeysReads)
    {
        const QVariantMap firstBus { { QStringLiteral("_SelectedChannel"),
            ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kFxBus, 0).toId() } };
        write("/FX/FX:0/Param:0/PluginName:0", KVariant("RevHDHall", KVariant::kMaxStringSize));
        const struct {
            const char* view;
            QVariantMap properties;
        } screens[] = {
            { "View_SettingFaderBank", {} },
            { "View_SettingRecallSafe", {} },
            { "View_SettingChLinkSet", {} },
            { "View_ServiceFx", firstBus },
        };
        for (const auto& screen : screens) {
            SCOPED_TRACE(screen.view);
            UIWidgets::View* view = open(screen.view, screen.properties);
            ASSERT_NE(view, nullptr);
            // Two channels chosen for a link, as a user presses them.
            int pressed = 0;
            for (ZEPHRA::Widget_ChLinkSetButton* key : view->findChildren<ZEPHRA::Widget_ChLinkSetButton*>()) {
                if (pressed == 2 || !key->isVisibleTo(view))
                    continue;
                QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
                ++pressed;
            }
            int selected = 0;
            for (const UIWidgets::PAButton* key : view->findChildren<UIWidgets::PAButton*>())
                selected += key->isVisibleTo(view) && key->state() >= 1 && !key->text().isEmpty() ? 1 : 0;
            selected += pressed;
            EXPECT_GT(selected, 0) << "no key is selected";
            const std::vector<std::string> faults = faintSelectedKeys(*view);
            EXPECT_TRUE(faults.empty()) << joined(faults);
        }
    }

    // The effect screen of a bus: no key's face lies under another's, and no panel of one colour
    // stands empty where the bus has no send controls.
    TEST_F(TextFitTest, TheEffectScreensKeysStandApartAndNoPanelStandsEmpty)
    {
        const QVariantMap firstBus { { QStringLiteral("_SelectedChannel"),
            ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kFxBus, 0).toId() } };
        write("/FX/FX:0/Param:0/PluginName:0", KVariant("RevHDHall", KVariant::kMaxStringSize));
        UIWidgets::View* view = open("View_ServiceFx", firstBus);
        ASSERT_NE(view, nullptr);
        std::vector<std::string> faults;
        const QList<UIWidgets::PAButton*> keys = view->findChildren<UIWidgets::PAButton*>();
        for (int i = 0; i < keys.size(); ++i) {
            for (int j = i + 1; j < keys.size(); ++j) {
                UIWidgets::PAButton* a = keys[i];
                UIWidgets::PAButton* b = keys[j];
                if (!a->isVisibleTo(view) || !b->isVisibleTo(view) || a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect faceA = visibleIn(*a, *view, drawnFootprint(*a));
                const QRect faceB = visibleIn(*b, *view, drawnFootprint(*b));
                if (faceA.intersects(faceB))
                    faults.push_back(a->objectName().toStdString() + " " + show(faceA) + " and "
                        + b->objectName().toStdString() + " " + show(faceB));
            }
        }
        for (const UIWidgets::PABase* panel : view->findChildren<UIWidgets::PABase*>()) {
            if (!panel->isVisibleTo(view) || panel->background().type() != UIWidgets::BackgroundColour
                || panel->width() < 40 || panel->height() < 40)
                continue;
            bool holds = false;
            for (const QWidget* child : panel->findChildren<QWidget*>())
                holds = holds || child->isVisibleTo(view);
            if (!holds)
                faults.push_back("the empty panel " + panel->objectName().toStdString() + " "
                    + show(QRect(panel->mapTo(view, QPoint(0, 0)), panel->size())));
        }
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

} // namespace
} // namespace EditorTest
