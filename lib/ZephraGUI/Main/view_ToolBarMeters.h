#pragma once

#include "ZephraGUI/Main/view_ToolBarLayout.h"

#include <QPixmap>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;
class QRegion;

namespace ZEPHRA {

// The miniature meters of the tool bar's meter key: where each channel's meter stands, which
// meter-pool block each group reads, which of them changed since the last tick, and their
// painting. GUI thread only.
class ToolBarMeters {
public:
    ToolBarMeters();

    // Takes the blocks of the tap points of the input and output point settings (0..2); a group
    // whose setting is outside that keeps its block and the answer is 0x80000000.
    int32_t refreshSources(int32_t inputSetting, int32_t outputSetting);
    int32_t block(int32_t group) const { return m_blocks[static_cast<size_t>(group)]; }
    const std::vector<int32_t>& positions(int32_t group) const { return m_positions[static_cast<size_t>(group)]; }

    // Reads the levels: the places of the key whose picture differs from the last reading's, the
    // whole key when the services state or the drawn groups changed. Allocates nothing once warm.
    QRegion takeChanges(int32_t services, const QRect& key);
    // The meters whose place meets `exposed`, in drawing order.
    void paint(QPainter& painter, const QRegion& exposed) const;

private:
    // What the key shows: the services state, the drawn groups and, for every drawn position, its
    // lit height and over lamp. Beside each byte, where it shows in the key (an empty rectangle
    // for the whole key). Both are filled anew, their storage kept.
    void readPicture(int32_t services, std::vector<uint8_t>& picture, std::vector<QRect>& places) const;
    void paintGroup(QPainter& painter, int32_t group, const QRegion& exposed) const;

    std::array<std::vector<uint16_t>, 2> m_levelTables;
    std::array<int32_t, ToolBarLayout::kMeterGroupCount> m_blocks {};
    std::array<std::vector<int32_t>, ToolBarLayout::kMeterGroupCount> m_positions;
    // Lit, over, unlit and over unlit; mono then stereo of each.
    std::array<QPixmap, 8> m_images;
    // The picture at the last reading that changed it; the tick's own reading and places, kept so
    // that a tick allocates nothing.
    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_reading;
    std::vector<QRect> m_places;
};

} // namespace ZEPHRA
