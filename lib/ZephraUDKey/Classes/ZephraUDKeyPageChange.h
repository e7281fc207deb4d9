#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraUDKey/ZephraUDKey.h"

#include <QString>

#include <memory>

namespace ZEPHRA {

// The "PAGE CHANGE" keys: they work through the console GUI system. While the restricted user
// (index 1) is logged in their short presses do nothing. GUI thread only.
namespace UDKeyPageChange {
    // "UserAccount/CurrentUserIndex" reads 1.
    bool isRestrictedUser();
    // The views whose bookmark concerns a channel although they show no module.
    bool isChannelView(const QString& viewName);
}

// "BOOKMARK" (0) and "BOOKMARK SEL" (1): a hold stores the top view's bookmark in the key's
// Option (with the selected channel in Parameter2 for SEL), a short press opens it again.
class ZephraUDKeyBookmark : public ZephraUDKey {
public:
    ZephraUDKeyBookmark(const UIWidgets::PanelId& panelId, int32_t subMode);

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onHold() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;

private:
    int32_t takeBookmark();
    int32_t openBookmark();
    // Parameter2's text for the bookmark just made: the selected channel's id, or the default.
    std::string channelTextFor(const QString& bookmark, bool& ok);
    QString optionText();

    MMSFUNC::MMSAddress m_selectedChannel;
    MMSFUNC::MMSAddress m_module;
    bool m_withSelectedChannel;
    bool m_held = false;
};

// "MENU": opens the context menu over the current view, or closes it.
class ZephraUDKeyMenu : public ZephraUDKey {
public:
    ZephraUDKeyMenu(const UIWidgets::PanelId& panelId, int32_t subMode);
    ~ZephraUDKeyMenu() override;

    int32_t initialize() override;
    int32_t onPress() override;
    int32_t refreshLED() override;

private:
    // The open and close are posted: the LED is refreshed once they have run.
    void refreshLEDLater();

    std::shared_ptr<ZephraUDKeyMenu*> m_self;
};

// "CLOSE POPUP": closes the topmost popup of the console screen.
class ZephraUDKeyClosePopup : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;

    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
};

} // namespace ZEPHRA
