// Texts and figures of the service and setup screens as a user reads them: the meter screen's
// scales and block titles, the captions of selected keys, the effect screen's keys and panels.
#include "TextFitSupport.h"

#include "lib/UI/GUISystem/Contrast.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Setting/widget_ChLinkSetButton.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <algorithm>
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

    // How well a key's writing reads on its face as it paints now, inside its 5-pixel border.
    double writingContrast(QWidget& key)
    {
        const QImage shot = key.grab().toImage();
        return ::writingContrast(shot.copy(shot.rect().adjusted(5, 5, -5, -5)));
    }

    // Whether a scale picture writes a figure (more than a tick's pixels) within 4 rows of `y`.
    bool figureNear(const QImage& scale, int y)
    {
        int drawn = 0;
        for (int row = std::max(0, y - 4); row <= std::min(scale.height() - 1, y + 4); ++row)
            for (int x = 0; x < scale.width(); ++x)
                drawn += qAlpha(scale.pixel(x, row)) > 0 ? 1 : 0;
        return drawn > 8;
    }

    QImage scalePicture(const UIWidgets::PABase& scale)
    {
        return UIWidgets::ResourceCache::instance()
            .pixmap(QString::fromUtf8(scale.background().source()))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    // The meter a scale stands beside: the shown one inside it, else the shown one whose centre lies
    // nearest the scale's.
    const ZEPHRA::Widget_Meter* meterBeside(const UIWidgets::View& view, const QWidget& scale)
    {
        const QPoint centre = scale.mapTo(&view, scale.rect().center());
        const ZEPHRA::Widget_Meter* nearest = nullptr;
        int distance = 0;
        for (const ZEPHRA::Widget_Meter* meter : view.findChildren<ZEPHRA::Widget_Meter*>()) {
            if (!meter->isVisibleTo(&view))
                continue;
            if (scale.isAncestorOf(meter))
                return meter;
            const int away = (meter->mapTo(&view, meter->rect().center()) - centre).manhattanLength();
            if (nearest == nullptr || away < distance) {
                nearest = meter;
                distance = away;
            }
        }
        return nearest;
    }

    // While it lives, name plates are made as the editor's start-up installs them.
    struct PlateCreator {
        PlateCreator() { ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create); }
        ~PlateCreator() { ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr); }
    };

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

    // The Custom Fader Bank on its MIXER MAIN tab: every source plate writes its channel's name
    // whole ("Playback", "FX1 RTN", "Matrix 1", "MONITOR"), and the "MAIN" label under the Main
    // plate stands whole in its panel.
    TEST_F(TextFitTest, TheCustomFaderBankShowsEveryNameAndItsMainLabelWhole)
    {
        const PlateCreator creator;
        write("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0", KVariant(0U));
        UIWidgets::View* view = open("View_SettingFaderBank");
        ASSERT_NE(view, nullptr);
        std::vector<std::string> faults = textFaults(*view, {});
        int plates = 0;
        for (const ZEPHRA::Widget_ChNamePlate* plate : view->findChildren<ZEPHRA::Widget_ChNamePlate*>()) {
            if (plate->objectName() != QLatin1String("CHANNEL_BUTTON"))
                continue;
            ++plates;
            if (plate->shownName().endsWith(QLatin1String("..")))
                faults.push_back("\"" + plate->shownName().toStdString() + "\" for \"" + plate->nameText().toStdString() + "\"");
        }
        EXPECT_GT(plates, 0);
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

    // The level scales of the module views and the selected-channel screen carry a figure where
    // the meter beside them lights that level (0 to -60 dB; a reduction of 0 to 20 dB on the
    // gain-reduction meters, whose bars hang from the top), and the overview's fader scale one where
    // the knob stands at that level.
    TEST_F(TextFitTest, EveryLevelScaleCarriesItsFiguresWhereTheBarOrKnobReachesThem)
    {
        write(kSelected, KVariant(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0).toId()));
        // The home key opens the selected-channel screen.
        write("/StaticSetup/Preference:0/HomeKey:0/Mode:0", KVariant(uint32_t(3)));
        std::vector<std::string> faults;
        int scales = 0;
        for (const char* page : { "View_SelChComp", "View_SelChGate", "View_SelChEQ", "View_SelChView" }) {
            UIWidgets::View* view = open(page);
            ASSERT_NE(view, nullptr) << page;
            for (const UIWidgets::PABase* scale : view->findChildren<UIWidgets::PABase*>()) {
                const QString source = QString::fromUtf8(scale->background().source());
                const bool levelScale = source.endsWith(QLatin1String("meter_selch_standard_text_scale"))
                    || source.endsWith(QLatin1String("meter_gr_text_scale"));
                if (!levelScale || !scale->isVisibleTo(view))
                    continue;
                ++scales;
                const ZEPHRA::Widget_Meter* meter = meterBeside(*view, *scale);
                ASSERT_NE(meter, nullptr) << source.toStdString();
                const QRect bar = meter->meterRect(meter->rect());
                // A bar that fills from the top is a gain-reduction bar: 126 is no reduction.
                const bool hanging = meter->levelRect(bar, 100).top() == bar.top();
                const QImage picture = scalePicture(*scale);
                // The figures each kind of scale writes: levels below 0 dB, reductions.
                const std::vector<int> marks = hanging ? std::vector<int> { 0, 6, 10, 20 }
                                                       : std::vector<int> { 0, 6, 12, 18, 30, 60 };
                for (int decibels : marks) {
                    const QRect lit = meter->levelRect(bar, uint32_t(126 - decibels));
                    const int end = hanging ? bar.top() + lit.height() : bar.bottom() + 1 - lit.height();
                    const int y = meter->mapTo(view, QPoint(0, end)).y() - scale->mapTo(view, QPoint(0, 0)).y();
                    if (!figureNear(picture, y))
                        faults.push_back(std::string(page) + " " + source.toStdString() + ": no figure for "
                            + std::to_string(decibels) + " dB at y " + std::to_string(y));
                }
            }
        }
        EXPECT_GE(scales, 5);

        const char* const level = "/Mixing/InputChannel:0/Fader:0/Level:0";
        write("/StaticSetup/Preference:0/HomeKey:0/Mode:0", KVariant(uint32_t(4)));
        UIWidgets::View* view = open("View_Overview");
        ASSERT_NE(view, nullptr);
        auto* slider = view->findChild<UIWidgets::PASlider2*>(QStringLiteral("SliderFader"));
        ASSERT_NE(slider, nullptr);
        const UIWidgets::PABase* scale = nullptr;
        for (const UIWidgets::PABase* each : slider->parentWidget()->findChildren<UIWidgets::PABase*>())
            if (QString::fromUtf8(each->background().source()).endsWith(QLatin1String("fader_text_scale")))
                scale = each;
        ASSERT_NE(scale, nullptr);
        const QImage picture = scalePicture(*scale);
        for (int16_t hundredths : { 1000, 500, 0, -500, -1000, -2000, -3000, -4000, -6000, -32768 }) {
            const int before = slider->knobPoint().y();
            write(level, KVariant(hundredths));
            ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
                (void)m_gui.onFacadeDataChanged();
                return slider->knobPoint().y() != before;
            })) << hundredths;
            const int y = slider->mapTo(view, slider->knobPoint()).y() - scale->mapTo(view, QPoint(0, 0)).y();
            if (!figureNear(picture, y))
                faults.push_back("fader: no figure for " + std::to_string(hundredths) + " at y " + std::to_string(y));
        }
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }

} // namespace
} // namespace EditorTest
