/*
 * Draws the pictures of the artwork manifest with real widgets and checks that none of them is
 * missing. ArtLayout turns a picture into a widget record of a fitting kind and owns the texts and
 * property blocks the record points to. The fixture hands the finished record array to the widget
 * factory, looks the built widgets up by generated name, paints each into an image of its own and
 * searches that image for a sentinel colour. The resource cache's list of missing paths is the
 * second check, for pictures whose absence leaves no colour. The last test misspells three names
 * to show that the two checks do report them.
 */
#include "ArtworkTestSupport.h"

#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <QImage>

#include <deque>
#include <string>
#include <vector>

using namespace UIWidgets;
using ZephraArtwork::ArtEntry;
using ZephraArtwork::ArtKind;

namespace {

constexpr int32_t kVertical = 2;
constexpr int32_t kHorizontal = 1;

// Layout records for pictures, each drawn the way the widgets draw its kind; the texts and
// property blocks live as long as the records.
class ArtLayout {
public:
    void background(const std::string& path, QSize size, int32_t type)
    {
        // The record stores the address of this block, so the block must already sit in its final
        // place in the deque when add() is called.
        m_bases.push_back(PABaseProperty { KVariant(), type, keep(path) });
        add(PAWidgetFactory::TypeBase, size, &m_bases.back());
    }
    void label(const std::string& path, QSize size)
    {
        m_labels.push_back(PALabelProperty { false, 0, "#FFFFFF", 0x84, keep(path), KVariant(), BackgroundNone, nullptr });
        add(PAWidgetFactory::TypeLabel, size, &m_labels.back());
    }
    // Groove and value bar, with a knob whose half plus ten is the picture's end.
    void slider(const std::string& path, QSize size, bool vertical, int ends)
    {
        // Solves "half the knob plus ten equals the end" for the knob: an end of 33 gives 2 * 23 =
        // 46, and 46 / 2 + 10 is 33 again. Ends of ten or less give 0 instead of a negative size.
        const int knob = std::max(0, 2 * (ends - 10));
        PASlider2Property block {};
        block.orientation = vertical ? kVertical : kHorizontal;
        block.valueBarType = BackgroundImage;
        block.valueBarImage = keep(path);
        block.grooveType = BackgroundImage;
        block.grooveImage = block.valueBarImage;
        block.knobWidth = vertical ? size.width() : knob;
        block.knobHeight = vertical ? knob : size.height();
        block.stepScale = 1;
        block.knobBackgroundType = BackgroundNone;
        m_sliders.push_back(block);
        add(PAWidgetFactory::TypeSlider, size, &m_sliders.back());
    }
    void meter(const std::string& background, const std::string& level, QSize size)
    {
        PAMeterProperty block {};
        // A square meter counts as vertical; 8 x 198 is vertical too.
        block.orientation = size.height() >= size.width() ? kVertical : kHorizontal;
        block.levelType = BackgroundImage;
        block.levelImage = keep(level);
        block.backgroundType = BackgroundImage;
        block.backgroundImage = keep(background);
        m_meters.push_back(block);
        add(PAWidgetFactory::TypeMeter, size, &m_meters.back());
    }

    // The records with their end record.
    const PAWidgetRecord* records()
    {
        // Call this once, after the last picture has been added. A record added later would land
        // behind the end record, and growing the vector could invalidate the pointer returned
        // here.
        m_records.push_back(PAWidgetRecord { 0, nullptr, 0, 0, 0, 0, { nullptr, nullptr, nullptr }, false, nullptr, 0,
            nullptr, 0, nullptr, nullptr });
        return m_records.data();
    }
    const std::string& nameOf(size_t index) const { return m_names.at(index); }
    size_t size() const { return m_names.size(); }

private:
    const char* keep(const std::string& text)
    {
        // Appending to a deque does not move its elements, so pointers handed out earlier stay
        // valid, even for short strings stored inside the string object.
        m_texts.push_back(text);
        return m_texts.back().c_str();
    }
    void add(uint32_t type, QSize size, const void* block)
    {
        // The number is the count before the push, so names follow the order of the calls: art0,
        // art1 and so on. A meter added next to a background takes a number of its own.
        m_names.push_back("art" + std::to_string(m_names.size()));
        // The record gets a kept copy of the name, because m_names is a vector and may move its
        // strings as it grows.
        m_records.push_back(PAWidgetRecord { type, keep(m_names.back()), 0, 0, size.width(), size.height(),
            { nullptr, nullptr, nullptr }, true, nullptr, 0, nullptr, 0, block, nullptr });
    }

    // Deques for whatever the records point into; vectors are enough for the names, which are
    // looked up by index, and for the records, whose address is taken after the last one is in.
    std::deque<std::string> m_texts;
    std::deque<PABaseProperty> m_bases;
    std::deque<PALabelProperty> m_labels;
    std::deque<PASlider2Property> m_sliders;
    std::deque<PAMeterProperty> m_meters;
    std::vector<std::string> m_names;
    std::vector<PAWidgetRecord> m_records;
};

class ArtworkRenderTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ZephraArtwork::registerArtwork();
        // The cache is one shared instance, so misses left by an earlier test would otherwise
        // appear in this test's list.
        ResourceCache::instance().clearMissingPaths();
        m_root.setDebuggable(false);
    }

    // Builds the layout and renders every widget: the names of those showing a sentinel colour.
    std::vector<std::string> sentinelWidgets(ArtLayout& layout)
    {
        // A failed build does not stop the test here; the loop then names the widgets that are
        // absent.
        EXPECT_EQ(m_factory.build(&m_root, layout.records()), 0);
        std::vector<std::string> found;
        for (size_t i = 0; i < layout.size(); ++i) {
            auto* widget = m_root.findChild<QWidget*>(QString::fromStdString(layout.nameOf(i)));
            if (widget == nullptr) {
                ADD_FAILURE() << "not built: " << layout.nameOf(i);
                continue;
            }
            widget->setEnabled(true); // unbound widgets paint faded; the pictures are the point here
            // Only what the widget paints, on a transparent ground: no blend with a window colour.
            QImage painted(widget->size(), QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::transparent);
            widget->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
            if (hasSentinelColour(painted, true))
                found.push_back(layout.nameOf(i));
        }
        return found;
    }

    PAWidgetFactory m_factory;
    PAWidget m_root;
};

std::string pathOf(const ArtEntry& entry)
{
    return entry.path.toStdString();
}

TEST_F(ArtworkRenderTest, EveryPictureDrawsByItsKindWithoutAMissingImage)
{
    ArtLayout layout;
    std::vector<std::string> paths;
    for (const ArtEntry& entry : manifestEntries()) {
        const std::string path = pathOf(entry);
        switch (entry.kind) {
        case ArtKind::Plain:
        case ArtKind::Tiled:
            layout.background(path, entry.size, BackgroundImage);
            // A meter background also gets a meter with its level picture:
            // ":/Common/Meter/meter_standard_bg" loses three characters and gains "_fg". QImage is
            // asked first, so a background without a level picture is not laid out as a meter with
            // a missing one.
            if (entry.path.contains(QLatin1String("meter")) && entry.path.endsWith(QLatin1String("_bg"))) {
                const QString level = entry.path.left(entry.path.size() - 3) + QStringLiteral("_fg");
                if (!QImage(level).isNull())
                    layout.meter(path, level.toStdString(), entry.size);
            }
            break;
        case ArtKind::PlainNinePatch:
            layout.background(path, entry.size, BackgroundImage);
            // Twice the size forces the patches to stretch, while the line before draws the
            // picture at its own size.
            layout.background(path, entry.size * 2, BackgroundNinePatch);
            break;
        case ArtKind::NinePatch:
            layout.background(path, entry.size, BackgroundNinePatch);
            layout.background(path, entry.size + QSize(40, 40), BackgroundNinePatch);
            break;
        case ArtKind::ThreePatchH:
            // The slider is 60 longer than the picture along its axis, so the middle part must
            // stretch. One knob size serves both ends, hence the larger of the two.
            layout.slider(path, entry.size + QSize(60, 0), false, std::max(entry.left, entry.right));
            break;
        case ArtKind::ThreePatchV:
            layout.slider(path, entry.size + QSize(0, 60), true, std::max(entry.top, entry.bottom));
            break;
        case ArtKind::IconIndexed:
            layout.label(path, entry.size + QSize(20, 20));
            break;
        }
    }
    // Comparing with an empty list, not testing for emptiness, makes a failure print the names.
    EXPECT_EQ(sentinelWidgets(layout), std::vector<std::string>());
    EXPECT_EQ(ResourceCache::instance().missingPaths(), QStringList());
}

// The same check finds a misspelt name: by its colour where the widget shows one, by the miss list always.
TEST_F(ArtworkRenderTest, AMisspeltNameIsFound)
{
    ArtLayout layout;
    layout.background(":/Common/Button/bt_of", QSize(100, 42), BackgroundImage);
    layout.meter(":/Common/Meter/meter_standard_bg", ":/Common/Meter/meter_standard_fgg", QSize(8, 198));
    layout.slider(":/Common/Slider/sld_bar_v_bgg", QSize(44, 240), true, 33);
    // The background is art0, the meter art1 and the slider art2. Just the background shows the
    // colour, so the other two are caught by the miss list below, which is compared in layout
    // order and holds the slider's path once although its block names it twice.
    EXPECT_EQ(sentinelWidgets(layout), std::vector<std::string>({ "art0" }));
    EXPECT_EQ(ResourceCache::instance().missingPaths(),
        QStringList({ QStringLiteral(":/Common/Button/bt_of"), QStringLiteral(":/Common/Meter/meter_standard_fgg"),
            QStringLiteral(":/Common/Slider/sld_bar_v_bgg") }));
}

} // namespace
