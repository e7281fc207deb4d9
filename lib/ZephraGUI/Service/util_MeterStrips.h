#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace ZEPHRA {

// The meter screen's pages, blocks and strips: where each channel's meter sits on the x1, x3 and
// x9 pages and how one strip is drawn from the meter pool's bytes.
namespace MeterScreen {

    enum Page : int32_t { PageX1 = 0, PageX3 = 1, PageX9 = 2, PageCount = 3, PageNone = 4 };
    constexpr int32_t kBlockCount = 7;
    constexpr int32_t kFirstBlockTag = 116;
    constexpr int32_t kNoBlock = 123;
    constexpr int32_t kBarTop = 75;
    constexpr int32_t kBarBottom = 230;
    constexpr int32_t kBarLength = 155;
    constexpr int32_t kLevelOver = 127;

    // Meter groups the strips read.
    enum MeterGroup : int32_t {
        GroupInput = 0,
        GroupStereoInput = 1,
        GroupFxReturn = 2,
        GroupMix = 3,
        GroupMatrix = 4,
        GroupFxBus = 5,
        GroupStereo = 6,
        GroupMonitor = 7,
    };

    struct Strip {
        int32_t meterGroup;
        int32_t position;
        bool mono;
        int32_t meterType;
        int32_t x;
        int32_t width;
        // Where the lamps' images lie.
        QRect sigma;
        QRect over;
        bool head;
        int32_t kind;
        int32_t index;
        QString label;
        QRect labelRect;
        QRect colourBar;
    };

    // The strips of a block on a page, left to right; empty outside the tables.
    const std::vector<Strip>& strips(int32_t page, int32_t block);
    // Blocks 0..2 meter the input side, 3..6 the output side.
    bool isInputBlock(int32_t block);
    // The point a strip of that group shows for the chosen input and output points.
    int32_t meterPointOf(int32_t meterGroup, int32_t block, int32_t inputPoint, int32_t outputPoint);
    // The held-peak colour of a level code 0..126 (the nearest end outside).
    QColor levelColour(int32_t code);
    // The bar height of a level code for a meter type: the last entry beyond the table, 0
    // without one.
    int32_t barHeight(int32_t meterType, int32_t code);

    // The bar, lamp and lit images of one page, in a mono and a stereo form.
    struct PageImages {
        std::array<QPixmap, 2> barLit;
        std::array<QPixmap, 2> barUnlit;
        std::array<QPixmap, 2> overLit;
        std::array<QPixmap, 2> overUnlit;
        std::array<QPixmap, 2> sigmaLit;
        std::array<QPixmap, 2> sigmaUnlit;
    };
    PageImages loadPageImages(int32_t page);
    // The block backgrounds of a page.
    QString blockBackground(int32_t page, int32_t block);

    // What a strip paints besides its meter: the channel's colour, name and fader marker.
    struct ChannelLook {
        QColor colour;
        QString name;
        // The marker is drawn only when the fader was read.
        bool faderRead = false;
        int32_t faderPosition = 0;
        bool atNominal = false;

        bool operator==(const ChannelLook& other) const
        {
            return colour == other.colour && name == other.name && faderRead == other.faderRead
                && faderPosition == other.faderPosition && atNominal == other.atNominal;
        }
        bool operator!=(const ChannelLook& other) const { return !(*this == other); }
    };

    // The level and held bytes of a strip's position for a meter point (0 where the pool has
    // none).
    struct StripLevels {
        uint8_t level = 0;
        uint8_t held = 0;
        bool sigma = false;
    };
    StripLevels readLevels(const Strip& strip, int32_t meterPoint);

    // What a strip's levels paint: the lit bar's height, the lamps, and the held line's height
    // above the bar's foot (0 for none) and colour. Many level bytes paint the same picture: all
    // below the first lit level light nothing, and neighbouring levels often the same rows.
    struct StripPicture {
        int32_t bar = 0;
        bool sigma = false;
        bool over = false;
        int32_t held = 0;
        QRgb heldColour = 0;

        bool operator==(const StripPicture& other) const
        {
            return bar == other.bar && sigma == other.sigma && over == other.over && held == other.held
                && heldColour == other.heldColour;
        }
        bool operator!=(const StripPicture& other) const { return !(*this == other); }
    };
    StripPicture pictureOf(const Strip& strip, const StripLevels& levels);
    // Where a strip's meter differs between two pictures: the bar's rows between the two heights,
    // both held lines when the line moved or changed colour, and each lamp that changed.
    QRegion changedArea(const Strip& strip, const StripPicture& before, const StripPicture& after);

    // Where a strip's levels show on its block background: the bar with its held peak and the
    // lamps.
    QRect meterArea(const Strip& strip);
    // Where paintStrip may paint on a page: the meter, colour bar, texts and fader marker.
    QRect stripArea(int32_t page, const Strip& strip);

    // Paints one strip (the picture of its levels, colour bar, texts, marker) onto its block
    // background.
    void paintStrip(QPainter& painter, int32_t page, const Strip& strip, const PageImages& images,
        const StripPicture& picture, const ChannelLook* look);

} // namespace MeterScreen

} // namespace ZEPHRA
