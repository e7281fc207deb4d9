#pragma once

#include "ZephraGUI/Main/view_AbstractNavigation.h"

#include <QPoint>
#include <QPropertyAnimation>

#include <climits>
#include <cstdint>

namespace ZEPHRA {

class Widget_ChBar;

// The selected channel's module thumbnails as one channel bar beside the selected-channel screen
// and the module pages. It slides in from the left on opening and out on closing, follows the
// selected channel and module, keeps the open module's thumbnail in sight and hands its scroll
// position and channel to the overview. GUI thread only.
class View_SelChNavigation : public View_AbstractNavigation {
    Q_OBJECT
public:
    // Who opens the bar: a module page, or the selected-channel screen.
    enum VIEWTYPE : int32_t { ModulePage = 0, SelChScreen = 1 };
    Q_ENUM(VIEWTYPE)

    static constexpr int kSlideMs = 400;
    // A content of at most this height fits and cannot scroll.
    static constexpr int32_t kFittingContent = 423;
    static constexpr int kBarX = 7;

    View_SelChNavigation(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // 10 while the bar slides in (opened at its end), else 0.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    // 10 while the bar slides out (closed at its end), else 0.
    int32_t eventClose() override;
    int32_t eventClosed() override;
    int32_t eventNotify(const QVariantMap& properties) override;

    // Builds the bar for the view's channel and `type`, or reuses it; 0x80000000 when it cannot
    // be built or the GUI system is not the console's.
    virtual int32_t showBar(int32_t type, const QVariantMap& properties);

    // The type carried by "ViewType"; 0 when absent or of another type.
    static int32_t viewTypeOf(const QVariantMap& properties);
    static void registerMetaType();

    Widget_ChBar* chBar() const { return m_chBar; }
    int32_t viewType() const { return m_viewType; }
    const QPropertyAnimation& slideAnimation() const { return m_slideAnimation; }

public slots:
    void offsetChanged();
    int32_t updateChBarFocus();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t handOverToOverview();
    bool isChannelViewShown() const;
    bool isBankLocked();

    int32_t m_pendingOffset = INT_MAX;
    Widget_ChBar* m_chBar = nullptr;
    QPropertyAnimation m_slideAnimation;
    QPoint m_slideStart;
    int32_t m_viewType = ModulePage;
};

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::View_SelChNavigation::VIEWTYPE)
