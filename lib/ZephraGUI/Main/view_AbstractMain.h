#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/ZephraView.h"

#include <QString>

#include <cstdint>

namespace UIWidgets {
class IGUISystem;
}

namespace ZEPHRA {

// Whether a valid channel has sends (the module bit of value 4).
bool channelHasSendModule(const ZephraChInfo& channel);

// The base of the console views that work on one channel: the view fills the layer it is
// registered for, keeps its channel in step with the console's selected channel (slot 0), takes
// a channel handed over by its opener and, on a bookmark open, closes the layers the bookmark
// leaves behind. GUI thread only.
class View_AbstractMain : public ZephraView {
    Q_OBJECT
public:
    static constexpr uint32_t kSelectedChannelSlot = 0;

    View_AbstractMain(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;

    // The opening comes from a bookmark ("_Reason" "Bookmark").
    static bool isBookmarkOpening(const QVariantMap& properties);
    // "/StaticSetup/Preference:0/HomeKey:0/Mode:0" as stored, through the GUI system's model;
    // false when the GUI system reads no model or the mode does not resolve.
    static bool readStoredHomeKeyMode(const UIWidgets::IGUISystem& gui, int32_t& mode);

    // The channel of the selected-channel slot, when it has model data. 0.
    int32_t refreshChannel();
    // Invalid until the first open or refresh.
    const ZephraChInfo& channel() const { return m_channel; }
    // "#SEL_CH" becomes the address of the view's channel.
    void replaceChannelAddress(QString& parameter) const;

    // The channel context menu of the main screens (copy, paste, default), places 1, 2 and 4;
    // place 6 copies with sends.
    enum ChannelMenuPlace : int { MenuCopy = 1, MenuPaste = 2, MenuDefault = 4, MenuCopyWithSends = 6 };
    enum ChannelCopyKind : int32_t { CopyChannel = 1, CopyChannelWithSends = 2 };
    // The item table of the menu without or with "CH Copy\nwith Sends"; the receiver needs the
    // slots menuCopy(), menuPaste(), menuDefault() and menuCopyWithSend().
    static const ZephraContextMenuRecord* channelMenuTable(bool withSends);
    // Copy, paste and copy with sends leave the menu open (the selected-channel screen's menu).
    void keepMenuOpenOnCopyAndPaste();
    // Whether the copy buffer's channel item may be pasted on the view's channel.
    bool canPasteChannel() const;
    // "CH Paste", with "\nwith Sends" for a pasteable copy with sends.
    QString pasteText() const;
    // Paste text and enabled flags of the menu's places. 0.
    int32_t refreshMenuItems();
    // The item refresh, then the editor's menu panel (or, on the console, the menu view unless
    // `rebuilt`). In the editor 0x80000000 without console GUI system or current view.
    int32_t refreshMenu(bool rebuilt);
    // The menu shown again as refreshMenu does, for views whose entries are their own.
    int32_t presentMenu(bool rebuilt);
    // Copies the view's channel as `kind` and posts the outcome; the copy's result.
    int32_t copyChannel(int32_t kind);
    // Pastes on the view's channel and posts the outcome; the paste's result, 0x80000006 when
    // the buffer does not fit the channel.
    int32_t pasteChannel();
    // Asks to return the view's channel to its defaults, naming the asking view.
    int32_t confirmChannelDefault(const QString& viewName);

private:
    // The fixed size of the layer the view is registered for.
    void fitToLayer();
    void closeBookmarkedLayers();

    ZephraChInfo m_channel;
};

} // namespace ZEPHRA
