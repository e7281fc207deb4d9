#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>

class QPainter;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_AbstractModuleThumb;
class Widget_ChNamePlate;

// One console channel as a column of module thumbnails: the channel's modules in a scrolled
// window, the channel name plate fixed below them and, in the overview, the fader tile below the
// modules. It builds the thumbnails, marks (blinks) the open module, hands keyboard focus to
// thumbnails, turns presses into model writes, notifications to the overview and view openings,
// and paints the common bar background behind its thumbnails. GUI thread only.
class Widget_ChBar : public UIWidgets::PAWidget {
    Q_OBJECT
    // Read by thumbnails below the bar that cannot know its class (the gate/ducker background).
    Q_PROPERTY(bool active READ isActive)
public:
    enum BarMode : int32_t { Navigation = 1, Overview = 2, Compact = 3 };

    static constexpr int kWidth = 97;
    static constexpr int kHeight = 418;
    // The fader tile and the fader page at the bottom of an overview bar.
    static constexpr int kFaderHeight = 403;
    // The window the thumbnails are seen through, above the shade and the name plate.
    static constexpr int kThumbWindow = 320;
    static constexpr int kTopMargin = 15;

    Widget_ChBar(QWidget* parent, ZephraChInfo channel, BarMode mode);
    ~Widget_ChBar() override;

    int32_t contentHeight() const;
    // What the bar's own thumbnails need; the overview gives every bar of a row the tallest.
    int32_t naturalContentHeight() const;
    // 0x80000000 without content.
    int32_t setContentHeight(int32_t height);
    int32_t scrollRange() const;
    int32_t placeFaderThumb();
    int32_t setLeftInset(int32_t x);
    int32_t setBarWidth(int32_t width);
    int32_t setCornerFlags(int32_t flags);
    void setBarClickable(bool on);

    int32_t offsetToShowSelection() const;
    int32_t overviewScrollOffset() const;

    int32_t currentModule() const;
    int32_t setCurrentModule(int32_t type);
    int32_t setActive(bool on);
    bool isActive() const { return m_active != 0; }
    int32_t updateThumbs(bool mark);
    int32_t refreshThumbs();
    int32_t refreshIfCompact();
    bool isSelChViewOnTop() const;
    int32_t markModule(int32_t type, uint8_t focusId, bool on);
    int32_t applyFocus(int32_t stripIndex);
    int32_t resetThumbs();
    int32_t updateMeters();

    int32_t notifyChangedFocus(int32_t type);
    int32_t notifyChangedSelectedStrip();
    int32_t openHomeView();

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    const ZephraChInfo& chInfo() const { return m_channel; }
    BarMode mode() const { return m_mode; }
    const QList<Widget_AbstractModuleThumb*>& thumbs() const { return m_thumbs; }
    Widget_ChNamePlate* namePlate() const { return m_namePlate; }
    UIWidgets::PAScrollArea& scrollArea() { return m_scrollArea; }
    int32_t cornerFlags() const { return m_cornerFlags; }

    // Written by the overview: 'a' + the bar's strip index, and whether it is in its alternate
    // mode.
    uint8_t focusId = 0;
    int32_t overviewMode = 0;

signals:
    void offsetChanged();
    void animationFinished(ZEPHRA::Widget_ChBar& chBar);

public slots:
    void setOffsetValue(int32_t value, bool isAnimated);
    void setOffsetValue(int32_t value);
    void paintThumbBackground(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void scrollAnimationFinished();
    void offsetChangedLocal();
    void refreshFocus(uint8_t factor);
    void paintBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void pressedThumb(UIWidgets::PAButton* pButton);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Widget_AbstractModuleThumb* createThumb(QWidget* parent, int32_t type);
    void buildThumbnails(UIWidgets::PAWidget& barBase);
    void buildNamePlate();
    QList<Widget_AbstractModuleThumb*> thumbsBelow() const;
    Widget_AbstractModuleThumb* faderThumb() const;
    bool isFirstPress(Widget_AbstractModuleThumb& thumb);
    void writeSelectedChannel();
    // Sent, not posted, to the overview. 0x80000000 without GUI system.
    int32_t notifyOverview(const QVariantMap& notification);
    void paintBarImage(int y, QPainter& painter);
    int32_t paintCorners(QPainter& painter, int y, int32_t flags);

    ZephraChInfo m_channel;
    uint8_t m_active = 0;
    UIWidgets::PAScrollArea m_scrollArea;
    BarMode m_mode;
    int32_t m_nextY = kHeight;
    int32_t m_leftInset = 0;
    int32_t m_extraWidth = 0;
    int32_t m_cornerFlags = 0;
    QList<Widget_AbstractModuleThumb*> m_thumbs;
    Widget_ChNamePlate* m_namePlate = nullptr;
    UIWidgets::PAWidget* m_barBase = nullptr;
    MMSFUNC::MMSAddress m_moduleAddress;
};

} // namespace ZEPHRA
