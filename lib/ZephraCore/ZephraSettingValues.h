#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

// How the product settings read the texts of "SystemSetting.ini".

// On when the text, upper-cased, is "1", "ON" or "TRUE".
bool isSwitchOn(const std::string& text);
// "FIRMWARE" 1, "FADER_IQC" 2, "EDITOR" 3 (any letter case), anything else 0.
int32_t applicationTypeFromText(const std::string& text);
// "0" or "OFF" 0; "1", "ERRORONLY" or "ON" 1; anything else 2 (any letter case).
int32_t debugOutputLevelFromText(const std::string& text);
// An unsigned decimal; the fallback when the text holds no number.
uint32_t unsignedFromText(const std::string& text, uint32_t fallback);
// A folder value loses one trailing "/".
std::string folderFromText(std::string text);

} // namespace ZEPHRA
