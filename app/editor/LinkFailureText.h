#pragma once

#include "editor/ConsoleShowArrival.h"

#include <cstdint>
#include <string>

namespace ZEPHRA {

// The words a box gives to why the link lost something: the cause of a console's show put back
// ("Sync Error! [Not Completed, Show Kept: <cause>]") and a console file that did not arrive.
namespace LinkFailureText {

constexpr const char* kLinkCut = "Link Cut";
constexpr const char* kConsoleSilent = "Console Not Answering";

// "<file> Refused, No Room", "<file> Not Written" ...: the name as far as the box has room.
std::string fileNotArrived(const std::string& file, int32_t error);
std::string causeOf(const ConsoleShowArrival::Failure& failure);

} // namespace LinkFailureText

} // namespace ZEPHRA
