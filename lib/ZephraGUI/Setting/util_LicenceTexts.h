#pragma once

namespace ZEPHRA {

// The licences of the software the program ships, one text per component, ended by null. Lines
// end with a line feed; "##--" starts a separator line, "##* " a heading. Every line is shorter
// than 256 bytes.
extern const char* const kLicenceTexts[];

} // namespace ZEPHRA
