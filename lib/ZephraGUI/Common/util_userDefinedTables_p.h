#pragma once

// The static assignment tables behind Util_userDefinedCore and the run-time lists; not for views.

#include "ZephraGUI/Common/util_userDefinedCore.h"

#include <deque>
#include <vector>

namespace ZEPHRA {

struct UserDefinedFunction {
    UserDefinedChoice item;
    UserDefinedChoiceList* parameter1 = nullptr;
    // One record per parameter-1 choice, or null.
    UserDefinedChoiceList* const* parameter2 = nullptr;
};

struct UserDefinedVocabulary {
    std::vector<UserDefinedFunction> functions;
    bool hasBookmarkWithSel = false;
};

// A choice with both texts cut to their fields on a UTF-8 character boundary.
UserDefinedChoice makeChoice(const QString& key, const QString& displayName);
// The text cut to at most `bytes` bytes of UTF-8, never inside a character.
QString boundedUtf8(const QString& text, int bytes);
// The display names of the list's items, in order.
QStringList displayNames(const UserDefinedChoiceList& list);

// All records. Those filled at run time start without items and with a count of 0.
struct UserDefinedTables {
    UserDefinedTables();
    UserDefinedTables(const UserDefinedTables&) = delete;
    UserDefinedTables& operator=(const UserDefinedTables&) = delete;

    UserDefinedChoiceList none;
    UserDefinedChoiceList effects;
    UserDefinedChoiceList eqBands;
    UserDefinedChoiceList monitorSources;
    UserDefinedChoiceList recorderTransport;
    UserDefinedChoiceList sceneNumbers;
    UserDefinedChoiceList dawTransport;
    UserDefinedChoiceList automixerGroups;

    UserDefinedChoiceList automixerChannels;
    UserDefinedChoiceList singleChannels;
    UserDefinedChoiceList pairedChannels;
    UserDefinedChoiceList cueChannels;
    UserDefinedChoiceList oscillatorChannels;
    UserDefinedChoiceList knobSendTargets;

    UserDefinedVocabulary keys;
    UserDefinedVocabulary knobs;
    UserDefinedVocabulary footSwitch;

    // The keys' SENDS ON FADER: targets as parameter 1, one mode record per target.
    UserDefinedFunction* sendsOnFader = nullptr;
    UserDefinedChoiceList* knobBrightness = nullptr;

    // Storage of the fixed items and records; a deque keeps their addresses.
    std::deque<std::vector<UserDefinedChoice>> itemStore;
    std::deque<UserDefinedChoiceList> parameter1Store;
    std::deque<std::vector<UserDefinedChoiceList*>> parameter2Store;
};

UserDefinedTables& userDefinedTables();

} // namespace ZEPHRA
