/*
 * Lays out the meter strips of the x1, x3 and x9 pages and turns the meter pool's bytes into
 * pixels. The strips are built once from constant tables and handed out by reference. readLevels()
 * fetches a strip's bytes, pictureOf() reduces them to what they paint, changedArea() compares two
 * such pictures to find what to repaint, and paintStrip() draws one with the images from
 * loadPageImages(). meterArea() and stripArea() have to cover what paintStrip() draws, so a
 * coordinate changed in one place must be changed in the other.
 */
#include "ZephraGUI/Service/util_MeterStrips.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "meterpool/MeterGroup.h"

#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace MeterScreen {

    namespace {
        // The top code that can have a held line; 127 is kLevelOver and lights the over lamp
        // instead.
        constexpr int32_t kLastLevel = 126;
        constexpr int32_t kNameFont = 2;
        constexpr int32_t kLabelFont = 1;
        // The marker's line is at 227 for fader position 0 and at 78 (227 - 149) for position 155,
        // so with its reach it stays within rows 73 to 231.
        constexpr int32_t kMarkerBottom = 227;
        constexpr int32_t kMarkerTravel = 149;
        // The fader marker reaches this far above and below its line, and one pixel to each side.
        constexpr int32_t kMarkerReach = 5;
        // The held peak is a line this high above its level.
        constexpr int32_t kHeldLine = 2;
        // The channel name of the x1 page: rotated, left of the strip, its foot at this height.
        constexpr int32_t kNameWidth = 17;
        constexpr int32_t kNameFoot = 225;

        // The held line of that height above the bar's foot.
        QRect heldLine(const Strip& strip, int32_t held)
        {
            // The line sits on top of a bar of the same height: held 10 gives rows 218 and 219,
            // while a bar of 10 covers 220 to 229. A full 155 puts it at rows 73 and 74, above
            // kBarTop, which meterArea() allows for.
            return QRect(strip.x, kBarBottom - kHeldLine - held, strip.width, kHeldLine);
        }

        // As long as the bar but five pixels higher, rows 70 to 224, since its foot is at 225 and
        // not at 230.
        QRect nameArea(const Strip& strip)
        {
            return QRect(strip.x - kNameWidth, kNameFoot - kBarLength, kNameWidth, kBarLength);
        }

        // One channel (or one half of a stereo pair) of a block.
        struct Channel {
            int32_t meterGroup;
            int32_t position;
            // kind and index are carried into the Strip unchanged; the pool is read by meterGroup
            // and position.
            int32_t kind;
            int32_t index;
            bool mono;
            // The label of the pair or channel; empty for a right half.
            const char* label;
        };

        // Per page: where the strips of each form sit and how they look.
        struct PageForm {
            // In each two-element array, index 0 is the mono form and index 1 one half of a stereo
            // pair, the same order as in PageImages.
            int32_t width[2];
            int32_t meterType[2];
            int32_t sigmaY[2];
            int32_t overY[2];
            // The lamp images of the x1 and x9 pages are as wide as a mono strip: a stereo half's
            // lamp reaches into the gap beside it.
            int32_t lampWidth[2];
            int32_t lampHeight;
            // Label rectangle and colour bar relative to the strip's x, per form.
            QRect label;
            QRect colourBar[2];
            bool labels;
            // True makes the right half of a pair a head as well, with its own colour bar;
            // otherwise the left half's bar spans the pair.
            bool rightHalfIsHead;
        };

        // Rows follow the Page values, so a new page needs a row here, in kBackgrounds and in the
        // prefixes of loadPageImages(). On x1 the colour bar starts at x - 7 and is 30 wide: a
        // pair at 242 and 254 gets one bar from 235 to 264, under both halves.
        const PageForm kForms[PageCount] = {
            { { 16, 8 }, { 13, 14 }, { 41, 41 }, { 62, 62 }, { 16, 16 }, 9, QRect(-10, 234, 34, 12),
                { QRect(-7, 247, 30, 4), QRect(-7, 247, 30, 4) }, true, false },
            { { 8, 4 }, { 15, 16 }, { 41, 42 }, { 62, 63 }, { 8, 4 }, 9, QRect(-8, 234, 24, 12),
                { QRect(-6, 247, 20, 4), QRect(-6, 247, 20, 4) }, true, false },
            { { 6, 3 }, { 17, 18 }, { 44, 44 }, { 65, 65 }, { 6, 6 }, 3, QRect(),
                { QRect(-1, 234, 8, 4), QRect(-1, 234, 5, 4) }, false, true },
        };

        // Position and index both count up from first, while labels is read from its own start:
        // input 8 takes labels[0], which is "9". labels needs at least count entries.
        std::vector<Channel> monoRun(int32_t group, int32_t first, int32_t kind, int32_t count, const char* const* labels)
        {
            std::vector<Channel> run;
            for (int32_t k = 0; k < count; ++k)
                run.push_back({ group, first + k, kind, first + k, true, labels[k] });
            return run;
        }

        // The order must match blockXs(), because buildStrips() pairs the two lists by index
        // alone. A stereo pair is two entries in a row, left then right, and the empty label marks
        // the right half. The matrices close block 5 on x1 and x3 but have block 6 to themselves
        // on x9.
        std::vector<Channel> blockChannels(int32_t page, int32_t block)
        {
            static const char* const kInputs1[] = { "1", "2", "3", "4", "5", "6", "7", "8" };
            static const char* const kInputs9[] = { "9", "10", "11", "12", "13", "14", "15", "16" };
            static const char* const kNumbers[] = { "1", "2", "3", "4", "5", "6" };
            const bool matricesInStereoBlock = page != PageX9;
            switch (block) {
            case 0:
                return monoRun(GroupInput, 0, 3, 8, kInputs1);
            case 1:
                return monoRun(GroupInput, 8, 3, 8, kInputs9);
            case 2:
                return { { GroupStereoInput, 0, 5, 0, false, "1" }, { GroupStereoInput, 1, 5, 1, false, "" },
                    { GroupFxReturn, 0, 6, 0, false, "1" }, { GroupFxReturn, 1, 6, 1, false, "" },
                    { GroupFxReturn, 2, 6, 2, false, "2" }, { GroupFxReturn, 3, 6, 3, false, "" } };
            case 3:
                return monoRun(GroupFxBus, 0, 15, 2, kNumbers);
            case 4:
                return monoRun(GroupMix, 0, 9, 6, kNumbers);
            case 5: {
                std::vector<Channel> run { { GroupStereo, 0, 13, 0, false, "ST" }, { GroupStereo, 1, 13, 1, false, "" } };
                if (matricesInStereoBlock) {
                    const std::vector<Channel> matrices = monoRun(GroupMatrix, 0, 14, 2, kNumbers);
                    run.insert(run.end(), matrices.begin(), matrices.end());
                }
                return run;
            }
            case 6:
                return matricesInStereoBlock ? std::vector<Channel>() : monoRun(GroupMatrix, 0, 14, 2, kNumbers);
            default:
                return {};
            }
        }

        // The x of each strip of a block, in the order of blockChannels.
        std::vector<int32_t> blockXs(int32_t page, int32_t block)
        {
            auto stepped = [](int32_t first, int32_t step, int32_t count) {
                std::vector<int32_t> xs;
                for (int32_t k = 0; k < count; ++k)
                    xs.push_back(first + step * k);
                return xs;
            };
            // The x1 page puts input k of a block at 92 + 76 * k, so the eighth stands at 624. The
            // empty last list on x1 and x3 matches the empty block 6 of blockChannels(). block is
            // used as an index unchecked, so it must be within 0 to 6, as it is when strips()
            // builds its table.
            switch (page) {
            case PageX1: {
                const std::vector<int32_t> xs[kBlockCount] = { stepped(92, 76, 8), stepped(92, 76, 8),
                    { 242, 254, 394, 406, 470, 482 }, { 320, 396 }, stepped(168, 76, 6), { 166, 178, 549, 625 }, {} };
                return xs[block];
            }
            case PageX3: {
                const std::vector<int32_t> xs[kBlockCount] = { stepped(15, 26, 8), stepped(15, 26, 8),
                    { 66, 72, 118, 124, 144, 150 }, { 93, 119 }, stepped(41, 26, 6), { 41, 47, 145, 171 }, {} };
                return xs[block];
            }
            default: {
                const std::vector<int32_t> xs[kBlockCount] = { stepped(8, 12, 8), stepped(8, 12, 8),
                    { 19, 24, 55, 60, 79, 84 }, { 20, 32 }, stepped(20, 12, 6), { 19, 24 }, { 20, 32 } };
                return xs[block];
            }
            }
        }

        std::vector<Strip> buildStrips(int32_t page, int32_t block)
        {
            const PageForm& form = kForms[page];
            const std::vector<Channel> channels = blockChannels(page, block);
            const std::vector<int32_t> xs = blockXs(page, block);
            std::vector<Strip> built;
            // Stops at the shorter list, so a channel without an x is left out.
            for (size_t k = 0; k < channels.size() && k < xs.size(); ++k) {
                const Channel& channel = channels[k];
                const int32_t f = channel.mono ? 0 : 1;
                const int32_t x = xs[k];
                const int32_t width = form.width[f];
                // A head carries the colour bar and texts of its channel. On x1 and x3 the left
                // half, known by its label, does this for the pair; on x9 each half is a head.
                const bool head = channel.mono || channel.label[0] != '\0' || form.rightHalfIsHead;
                // The table's label and colour bar are relative to the strip, so they are shifted
                // by x here. On x9 labelRect stays a null QRect, as that page draws no labels.
                built.push_back({ channel.meterGroup, channel.position, channel.mono, form.meterType[f], x, width,
                    QRect(x, form.sigmaY[f], form.lampWidth[f], form.lampHeight),
                    QRect(x, form.overY[f], form.lampWidth[f], form.lampHeight), head, channel.kind, channel.index,
                    QString::fromLatin1(channel.label), form.labels ? form.label.translated(x, 0) : QRect(),
                    form.colourBar[f].translated(x, 0) });
            }
            return built;
        }

        // Mixes each colour component in integers: step 0 gives from, step equal to steps gives
        // to, and steps must not be 0. From 87 to 180 at step 20 of 40 gives 87 + 93 * 20 / 40 =
        // 133, with the fraction dropped.
        QRgb blend(QRgb from, QRgb to, int32_t step, int32_t steps)
        {
            auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
            return qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
        }

        // Names without the resource path, which blockBackground() puts in front. Block 6 has an
        // entry on x1 and x3 too, although it holds no strips there.
        const char* const kBackgrounds[PageCount][kBlockCount] = {
            { "meter_x1_input_aux_bg", "meter_x1_input_aux_bg", "meter_x1_stinfx_bg", "meter_x1_input_mtrx_bg",
                "meter_x1_mix_bg", "meter_x1_st_matrix_bg", "meter_x1_input_mtrx_bg" },
            { "meter_x3_input_aux_bg", "meter_x3_input_aux_bg", "meter_x3_input_mix_bg", "meter_x3_input_mix_bg",
                "meter_x3_input_mix_bg", "meter_x3_st_mtrx_bg", "meter_x3_input_mtrx_bg" },
            { "meter_x9_input_aux_bg", "meter_x9_input_aux_bg", "meter_x9_stinfx_bg", "meter_x9_fx_mtrx_bg",
                "meter_x9_input_aux_bg", "meter_x9_stsubmon_bg", "meter_x9_fx_mtrx_bg" },
        };

        QPixmap meterImage(const QString& name)
        {
            return UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/Service/Meter/") + name);
        }
    } // namespace

    const std::vector<Strip>& strips(int32_t page, int32_t block)
    {
        static const std::vector<Strip> kNone;
        // Built on the first call and kept until the program ends, so the returned references stay
        // valid and later calls cost just a lookup.
        static const auto kAll = [] {
            std::array<std::array<std::vector<Strip>, kBlockCount>, PageCount> all;
            for (int32_t p = 0; p < PageCount; ++p) {
                for (int32_t b = 0; b < kBlockCount; ++b)
                    all[static_cast<size_t>(p)][static_cast<size_t>(b)] = buildStrips(p, b);
            }
            return all;
        }();
        // Values such as PageNone or kNoBlock land here and get the shared empty list, so callers
        // can loop over the result without a check of their own.
        if (page < 0 || page >= PageCount || block < 0 || block >= kBlockCount)
            return kNone;
        return kAll[static_cast<size_t>(page)][static_cast<size_t>(block)];
    }

    bool isInputBlock(int32_t block)
    {
        return block >= 0 && block <= 2;
    }

    int32_t meterPointOf(int32_t meterGroup, int32_t block, int32_t inputPoint, int32_t outputPoint)
    {
        constexpr int32_t kPreFader = 19;
        constexpr int32_t kPreEq = 4;
        if (meterGroup == GroupMonitor)
            return kPreFader;
        // This exception has to come before the block rule: the GroupFxBus strips are in block 3,
        // an output block, which would otherwise return outputPoint unchanged.
        if (meterGroup == GroupFxBus && outputPoint == kPreEq)
            return kPreFader;
        return isInputBlock(block) ? inputPoint : outputPoint;
    }

    // Our own ramps between the fixed anchors: the greens brighten to a yellow-green, the ambers
    // and the orange-reds warm slightly towards full scale.
    QColor levelColour(int32_t code)
    {
        // Codes up to 65 share one green, 66 to 105 blend to yellow-green, 106 to 122 are amber
        // and 123 to 126 orange-red. Each ramp's offset and step count let its last code reach the
        // end colour exactly: 105 - 65 is 40 of 40, 122 - 106 is 16 of 16. Code 85 is halfway up
        // the first ramp and gives (133, 167, 32).
        const int32_t c = std::clamp(code, 0, kLastLevel);
        if (c <= 65)
            return QColor(0x578622);
        if (c <= 105)
            return QColor(blend(0x578622, 0xB4C81E, c - 65, 40));
        if (c <= 122)
            return QColor(blend(0xD29A0D, 0xE6B81E, c - 106, 16));
        return QColor(blend(0xD9570D, 0xEE3A14, c - 123, 3));
    }

    int32_t barHeight(int32_t meterType, int32_t code)
    {
        const MeterStyle& style = Widget_Meter::meterStyle(meterType);
        // An empty table must return before tableLength - 1, which would wrap around for an
        // unsigned 0, and a negative code before the cast that would make it huge.
        if (style.levelTable == nullptr || style.tableLength == 0 || code < 0)
            return 0;
        const uint32_t entry = std::min(static_cast<uint32_t>(code), style.tableLength - 1);
        // paintStrip() relies on a height within 0 to 155 when it splits the bar images.
        return std::clamp(static_cast<int32_t>(style.levelTable[entry]), 0, kBarLength);
    }

    PageImages loadPageImages(int32_t page)
    {
        static const char* const kPrefix[PageCount] = { "meter_x1_", "meter_x3_", "meter_x9_" };
        // Clamping keeps the array index in range: PageNone (4) loads the x9 images and a negative
        // page the x1 images.
        const QString prefix = QString::fromLatin1(kPrefix[std::clamp(page, 0, PageCount - 1)]);
        PageImages images;
        images.barLit = { meterImage(prefix + "lvlmtr_mono_value"), meterImage(prefix + "lvlmtr_st_value") };
        images.barUnlit = { meterImage(prefix + "lvlmtr_mono_base"), meterImage(prefix + "lvlmtr_st_base") };
        // The x3 page has separate mono and stereo lamp images to match its two lamp widths, 8 and
        // 4. The others have one image for both forms, stored twice so that paintStrip() can index
        // by form on any page.
        if (page == PageX3) {
            images.overLit = { meterImage(prefix + "over_mono_on"), meterImage(prefix + "over_st_on") };
            images.overUnlit = { meterImage(prefix + "over_mono_base"), meterImage(prefix + "over_st_base") };
            images.sigmaLit = { meterImage(prefix + "sigma_mono_on"), meterImage(prefix + "sigma_st_on") };
            images.sigmaUnlit = { meterImage(prefix + "sigma_mono_base"), meterImage(prefix + "sigma_st_base") };
        } else {
            images.overLit.fill(meterImage(prefix + "over_on"));
            images.overUnlit.fill(meterImage(prefix + "over_base"));
            images.sigmaLit.fill(meterImage(prefix + "sigma_on"));
            images.sigmaUnlit.fill(meterImage(prefix + "sigma_base"));
        }
        return images;
    }

    QString blockBackground(int32_t page, int32_t block)
    {
        // A page or block outside the table gives an empty string.
        if (page < 0 || page >= PageCount || block < 0 || block >= kBlockCount)
            return QString();
        return QStringLiteral(":/Service/Meter/") + QLatin1String(kBackgrounds[page][block]);
    }

    StripLevels readLevels(const Strip& strip, int32_t meterPoint)
    {
        StripLevels levels;
        ZephraMeterPool& pool = ZephraMeterPool::getInstance();
        // Group and meter point together select the pool entry. kNoCategory means there is none,
        // and both bytes then keep their 0.
        const int32_t index = ZephraMeterPool::getMeterIndex(strip.meterGroup, meterPoint);
        const METERPOOL::MeterGroup* group
            = index == ZephraMeterPool::kNoCategory ? nullptr : pool.group(static_cast<uint32_t>(index));
        // The sign is checked before the cast, because a negative position would turn into a huge
        // unsigned one.
        if (group != nullptr && strip.position >= 0 && static_cast<uint32_t>(strip.position) < group->count()) {
            levels.level = group->level(static_cast<uint32_t>(strip.position));
            levels.held = group->peak(static_cast<uint32_t>(strip.position));
        }
        // Asked by group and position without the meter point, so the lamp does not depend on the
        // chosen point and is read even when no level was found.
        levels.sigma = pool.isOver(strip.meterGroup, strip.position);
        return levels;
    }

    StripPicture pictureOf(const Strip& strip, const StripLevels& levels)
    {
        StripPicture picture;
        picture.bar = barHeight(strip.meterType, levels.level);
        picture.sigma = levels.sigma;
        // Either byte at 127 lights the lamp, so a held peak keeps it on after the level itself
        // has dropped.
        picture.over = levels.level >= kLevelOver || levels.held >= kLevelOver;
        // A held 127 shows as the over lamp, without a line. The colour is set only when the line
        // has a height; otherwise it stays 0, so held codes that draw no line compare equal and
        // cause no repaint.
        if (levels.held >= 1 && levels.held < kLevelOver) {
            picture.held = barHeight(strip.meterType, levels.held);
            if (picture.held > 0)
                picture.heldColour = levelColour(levels.held).rgb();
        }
        return picture;
    }

    QRegion changedArea(const Strip& strip, const StripPicture& before, const StripPicture& after)
    {
        QRegion changed;
        // Just the rows between the two heights differ: from 40 to 60 these are rows 170 to 189,
        // while the rows below stay lit.
        if (before.bar != after.bar) {
            const int32_t low = std::min(before.bar, after.bar);
            const int32_t high = std::max(before.bar, after.bar);
            changed += QRect(strip.x, kBarBottom - high, strip.width, high - low);
        }
        if (before.held != after.held || before.heldColour != after.heldColour) {
            // The old line has to be erased and the new one drawn, so both places count; a height
            // of 0 means no line. If just the colour changed, the same place is added twice, which
            // a region merges into one.
            for (const int32_t held : { before.held, after.held }) {
                if (held > 0)
                    changed += heldLine(strip, held);
            }
        }
        if (before.sigma != after.sigma)
            changed += strip.sigma;
        if (before.over != after.over)
            changed += strip.over;
        return changed;
    }

    QRect meterArea(const Strip& strip)
    {
        // Starts two rows above the bar, at 73, because the held line of a full-height peak lies
        // there.
        return QRect(strip.x, kBarTop - kHeldLine, strip.width, kBarLength + kHeldLine) | strip.sigma | strip.over;
    }

    QRect stripArea(int32_t page, const Strip& strip)
    {
        // Covers the marker's whole travel and not its present place, so the area stays right when
        // the fader moves. Like the painted marker, it is one pixel wider than the strip on each
        // side.
        const QRect marker(strip.x - 1, kMarkerBottom - kMarkerTravel - kMarkerReach, strip.width + 2,
            kMarkerTravel + 2 * kMarkerReach);
        QRect area = meterArea(strip) | marker;
        if (strip.head) {
            // A null labelRect, as on x9, adds nothing to the union.
            area |= strip.colourBar | strip.labelRect;
            if (page == PageX1)
                area |= nameArea(strip);
        }
        return area;
    }

    void paintStrip(QPainter& painter, int32_t page, const Strip& strip, const PageImages& images,
        const StripPicture& picture, const ChannelLook* look)
    {
        const size_t form = strip.mono ? 0 : 1;
        // The bar is cut from two full-length images at the same row, so the lit and unlit parts
        // meet without a gap. With d = 40 the unlit image gives its rows 0 to 114 at y 75, and the
        // lit one its rows 115 to 154 at y 190. At 0 or 155 one part would be empty and is
        // skipped.
        const int32_t d = picture.bar;
        if (d < kBarLength)
            painter.drawPixmap(QPoint(strip.x, kBarTop), images.barUnlit[form], QRect(0, 0, strip.width, kBarLength - d));
        if (d != 0)
            painter.drawPixmap(QPoint(strip.x, kBarBottom - d), images.barLit[form],
                QRect(0, kBarLength - d, strip.width, d));
        painter.drawPixmap(strip.sigma.topLeft(), picture.sigma ? images.sigmaLit[form] : images.sigmaUnlit[form]);
        painter.drawPixmap(strip.over.topLeft(), picture.over ? images.overLit[form] : images.overUnlit[form]);
        if (picture.held > 0)
            painter.fillRect(heldLine(strip, picture.held), QColor(picture.heldColour));
        // Without a look just the meter is painted. The fader marker crosses the bar, so a repaint
        // that passes null draws the bar over the marker's rows and does not put the marker back.
        if (look == nullptr)
            return;
        if (strip.head) {
            painter.fillRect(strip.colourBar, look->colour);
            if (page != PageX9)
                UIWidgets::paintText(painter, strip.labelRect, strip.label, kLabelFont, Qt::white, Qt::AlignCenter, -1,
                    nullptr, false);
            if (page == PageX1 && !look->name.isEmpty()) {
                painter.save();
                // bottomLeft() is the last row inside the rectangle, hence the extra 1 to reach
                // its lower edge. After the turn by -90 degrees x runs up the screen and y to the
                // right, so a rectangle 155 wide and 17 high fills the name area exactly.
                painter.translate(nameArea(strip).bottomLeft() + QPoint(0, 1));
                painter.rotate(-90);
                UIWidgets::paintText(painter, QRect(0, 0, kBarLength, kNameWidth), look->name, kNameFont, Qt::white,
                    Qt::AlignLeft | Qt::AlignVCenter, -1, nullptr, false);
                painter.restore();
            }
        }
        // Strips that are not heads get here too, so both halves of a pair carry a marker.
        if (!look->faderRead)
            return;
        // Scales a position of 0 to 155 onto 149 rows: 100 gives 100 * 149 / 155 = 96, so y is
        // 131. Dividing first would give 0 for each position below 155.
        const int32_t y = kMarkerBottom - look->faderPosition * kMarkerTravel / kBarLength;
        // The nominal marker uses the full reach, y - 5 to y + 4; the other takes y - 3 to y + 2
        // and so also stays inside stripArea().
        if (look->atNominal) {
            painter.fillRect(QRect(strip.x - 1, y - kMarkerReach, strip.width + 2, 2 * kMarkerReach), Qt::white);
            painter.fillRect(QRect(strip.x - 1, y, strip.width + 2, 1), Qt::black);
        } else {
            painter.fillRect(QRect(strip.x - 1, y - 3, strip.width + 2, 6), QColor(0xcccccc));
            // save() and restore() confine the opacity to this one line; without them the strips
            // painted next would be faint as well.
            painter.save();
            painter.setOpacity(0.3);
            painter.fillRect(QRect(strip.x - 1, y, strip.width + 2, 1), Qt::black);
            painter.restore();
        }
    }

} // namespace MeterScreen

} // namespace ZEPHRA
