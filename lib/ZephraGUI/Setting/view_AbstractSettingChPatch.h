#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QList>

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace ModelFramework {
class IModelData;
}

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_AbstractPlate;
class Widget_ChNamePlate;
class Widget_SettingPatchScrollAreaCore;

// The frame the two channel patch screens share: the console's selected channel on "CenterPlate"
// with its stepping buttons, the hand-over to the other side's screen when a channel of that side
// gets selected, the remote fader bank closing the screen, and the meter timer. A screen says
// which channels are its own and shows the channel. GUI thread only.
class View_AbstractSettingChPatch : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr uint32_t kSelectedChannelSlot = 1;
    static constexpr uint32_t kUserSlot = 2;
    static constexpr uint32_t kBankSlot = 3;
    static constexpr int32_t kRemoteBank = 6;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    bool hasContextMenu() const override;
    int32_t setDefaultFocus() override;

    const ZephraChInfo& channel() const { return m_channel; }
    Widget_ChNamePlate* centerPlate() const { return m_centerPlate; }
    bool isMeterTimerRunning() const { return m_timer != 0; }

public slots:
    void releasedIncDecButton(UIWidgets::PAButton* pButton);

protected:
    // The tags of the shared children and the x of the arrow between channel and patch.
    struct Frame {
        int32_t centerTag;
        int32_t decTag;
        int32_t incTag;
        int32_t arrowTag;
        int32_t arrowX;
    };

    View_AbstractSettingChPatch(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // Builds the shared children and the screen's own records (`own`, may be null), binds the
    // three slots and draws the line and shade above the grid. 0; 0x80000000 when a child is
    // missing.
    int32_t buildFrame(const Frame& frame, const ZephraWidgetRecord* own);
    // The grid placed under the channel, its plates confirmed by the screen. 0; 0x80000000 for
    // none.
    int32_t placeGrid(Widget_SettingPatchScrollAreaCore* grid);
    Widget_SettingPatchScrollAreaCore* grid() const { return m_grid; }
    int32_t mixerType() const { return m_mixerType; }
    QString channelLabel() const;
    // Opens "View_ConfirmChangePatchSelect" (posted) with the mode and the properties given.
    int32_t openPatchConfirmation(const QString& mode, QVariantMap properties, const QString& title,
        const QString& message);
    // Asks (posted) to return the shown channel's patch of the side ("Input", "Output") to its
    // default; nothing without "CenterPlate".
    int32_t confirmDefaultPatch(const QString& side);
    // Opens (posted) the other side's screen on the channel, returning to `returnView`.
    int32_t handOver(const QString& viewName, const QString& returnView, const ZephraChInfo& channel);
    // "CenterPlate" shows m_channel.
    void showCenterPlate();
    // A side plate: its lit state never writes the off-value -1 into the packed patch, and the
    // meter timer repaints it.
    void addSidePlate(Widget_AbstractPlate* plate);

    // The channels the screen shows (opening steps to one of these).
    virtual bool isOwnSide(const ZephraChInfo& channel) const = 0;
    // Where the stepping buttons stop.
    virtual bool isStepTarget(const ZephraChInfo& channel) const = 0;
    // What an invalid selection becomes.
    virtual ZephraChInfo firstChannel() const = 0;
    // A channel the other screen shows: hand over to it (posted).
    virtual void openOtherSide(const ZephraChInfo& channel) = 0;
    // Shows m_channel: plates, grid, menu.
    virtual void showChannel() = 0;
    virtual void updateMenu() = 0;

    void timerEvent(QTimerEvent* event) override;

private:
    void takeChannelOnOpen(const QVariantMap& properties);
    void followSelectedChannel(ModelFramework::IModelData* data);
    // Steps forward to one of the screen's own channels; the first channel when a step changes
    // nothing before.
    void stepToOwnSide();
    void writeChannel();

    ZephraChInfo m_channel;
    Widget_ChNamePlate* m_centerPlate = nullptr;
    Widget_SettingPatchScrollAreaCore* m_grid = nullptr;
    QList<Widget_AbstractPlate*> m_sidePlates;
    int32_t m_mixerType = 0;
    int m_timer = 0;
};

} // namespace ZEPHRA
