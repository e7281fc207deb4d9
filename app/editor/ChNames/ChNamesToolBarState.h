#pragma once

#include <QMetaType>

#include <array>

class QAction;

namespace ZEPHRA {
namespace ChNames {

    // Which of Copy, Paste and Default the current selection allows.
    struct ToolBarActionState {
        bool copy = false;
        bool paste = false;
        bool setDefault = false;

        bool operator==(const ToolBarActionState& other) const
        {
            return copy == other.copy && paste == other.paste && setDefault == other.setDefault;
        }
    };

    // The window's six actions, in this order; the tables find the link actions by their place.
    enum ActionSlot : int {
        kCopyAction = 0,
        kPasteAction = 1,
        kDefaultAction = 2,
        kSelectChannelAction = 3,
        kLinkPreviousAction = 4,
        kLinkNextAction = 5,
        kActionCount = 6,
    };

} // namespace ChNames

using ChNamesActionBlock = std::array<QAction*, ChNames::kActionCount>;

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::ChNames::ToolBarActionState)
