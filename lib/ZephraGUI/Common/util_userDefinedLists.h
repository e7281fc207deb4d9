#pragma once

#include <QString>

#include <cstdint>

namespace ZEPHRA {

class ZephraChInfo;

// The choice lists of the user-defined controls that follow the current mixer type's channels,
// and the texts the user-defined keys setup view labels each key with. The lists exist from
// buildLists and buildKnobLists (the keys setup view's construction) until freeItemLists (its
// destruction). GUI thread only.

// The channel lists (automixer, single, paired, cue, oscillator), the sends-on-fader targets
// with their mode records, and the monitor-source count. 0, or 0x80000000 when a list could not
// be built or came out at another length than counted (the others are still built).
int32_t buildLists();
// The knob's send targets and its BRIGHTNESS choice count. 0, or 0x80000000 as above.
int32_t buildKnobLists();
// Frees every run-time list and leaves the records that referred to them without choices.
// Harmless when nothing is built.
void freeItemLists();

// "CH 1", "ST IN L", "FX RTN 1L", "STEREO R".
QString channelLabel(const ZephraChInfo& channel);
// The label of a channel standing for its stereo pair: "ST IN", "FX RTN 1", "STEREO".
QString channelPairLabel(const ZephraChInfo& channel);

// Key lookups, over the user-defined keys' vocabulary.
// Empty for an index outside 0..16.
QString functionDisplayName(int32_t index);
// The parameter-2 choice (exact text) of key function f, parameter-1 choice i; -1 for none.
int32_t parameter2Index(int32_t function, int32_t parameter1, const QString& value);
QString parameter2DisplayName(int32_t function, int32_t parameter1, const QString& value);
// The three names of a stored key assignment, each at most 20 bytes of UTF-8. False when the
// function, parameter 1 or (other than for bookmarks) parameter 2 is unknown; the names found
// up to then are filled.
bool describeAssignment(const QString& functionKey, const QString& parameter1Key, const QString& parameter2Value,
    const QString& bookmarkText, QString& functionName, QString& parameter1Name, QString& parameter2Name);
// Names a page-change bookmark: parameter 1 "Bookmark w/<channel>" when it selects a channel,
// parameter 2 the bookmark's title (empty when the text is no bookmark). True.
bool describeBookmark(bool withSel, const QString& parameter2Value, const QString& bookmarkText,
    QString& parameter1Name, QString& parameter2Name);
// The value to look a stored monitor source up by: "ST IN" is stored for "ST IN 1".
QString normaliseMonitorSource(const QString& functionKey, const QString& parameter1Key, const QString& value);

} // namespace ZEPHRA
