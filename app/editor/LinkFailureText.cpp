#include "editor/LinkFailureText.h"

#include "comctrl/Core/comctrl_FileTransferer.h"

namespace ZEPHRA {

namespace LinkFailureText {

namespace {

    // What a box's "[%1]" leaves for a file name beside the words around it.
    constexpr size_t kShownNameLength = 40;
    // The transferer's errors a box tells apart: a full folder or disk, and a file over its size.
    constexpr int32_t kNoRoom = static_cast<int32_t>(0x80002009u);
    constexpr int32_t kTooLarge = static_cast<int32_t>(0x80002006u);

    std::string shownName(const std::string& file)
    {
        std::string shown = file.size() > kShownNameLength ? file.substr(0, kShownNameLength - 3) + "..." : file;
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        }
        return shown;
    }

    const char* why(const std::string& file, int32_t error)
    {
        if (!ComControl::isPlainTransferName(file.c_str()))
            return "Refused, Odd Name";
        switch (error) {
        case kNoRoom:
            return "Refused, No Room";
        case kTooLarge:
            return "Refused, Too Large";
        case 0:
            return "Broken Off";
        default:
            return "Not Written";
        }
    }

} // namespace

std::string fileNotArrived(const std::string& file, int32_t error)
{
    return shownName(file) + " " + why(file, error);
}

std::string causeOf(const ConsoleShowArrival::Failure& failure)
{
    using Kind = ConsoleShowArrival::Failure::Kind;
    switch (failure.kind) {
    case Kind::kFileNotArrived:
        return fileNotArrived(failure.file, failure.error);
    case Kind::kConsoleSilent:
        return kConsoleSilent;
    case Kind::kNone:
        break;
    }
    return kLinkCut;
}

} // namespace LinkFailureText

} // namespace ZEPHRA
