#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {
class Widget_ChNamePlate;
class Widget_EditorChStrip;
class ZephraChInfo;
class ZephraClientGUI;
} // namespace ZEPHRA

namespace UIWidgets {
class PAButton;
}

// The selected channel and its CH VIEW as the user reaches them: a click on the name plate of a
// strip not selected yet selects the strip and focuses its pan; a click on the selected strip's
// plate opens its CH VIEW.
namespace EditorTest {

extern const char* const kSelectedChannel;

// The ON parameter of input channel `number` (0-based).
QString onPath(int32_t number);
// The editor's visible strip of input channel `channel` (0-based); null when none shows.
ZEPHRA::Widget_EditorChStrip* editorStrip(int32_t channel);
ZEPHRA::ZephraChInfo selectedChannel(ZEPHRA::ZephraClientGUI& gui);
bool chViewShown(ZEPHRA::ZephraClientGUI& gui);
bool chViewClosed(ZEPHRA::ZephraClientGUI& gui);
// CH VIEW's ×; null when CH VIEW has none.
UIWidgets::PAButton* chViewClose(ZEPHRA::ZephraClientGUI& gui);
// One click on the selected channel's name plate opens its CH VIEW; its × closes it again.
void clickOpensChViewThenClose(ZEPHRA::ZephraClientGUI& gui, ZEPHRA::Widget_ChNamePlate& plate);

} // namespace EditorTest
