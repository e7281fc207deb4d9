#pragma once

#include "ZephraGUI/Common/widget_GEQ.h"
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include <QStringList>

#include <cstdint>

namespace ZEPHRA {

class Widget_FocusableLabel;

// The graphic-EQ page of the selected channel ("GEQ"): the full graphic-EQ editor, taking the
// strip position the screen's GEQ panel hands over, with Copy, Paste, Compare and Default of the
// graphic EQ. While a library, entry, service, channel or confirmation view lies over it the
// editor is inactive. Module 4. GUI thread only.
class View_SelChGEQ : public View_AbstractSelCh, public Widget_GEQ::ICallBack {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 4;
    static constexpr int32_t kCopyKind = 11;
    enum Slot : uint32_t { SlotSendsTargetBus = 1, SlotCurrentUser = 2, SlotRTAOffset = 3 };

    View_SelChGEQ(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChGEQ() override;

    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int rtaOffset() override;

    // Shows the channel's graphic EQ, or hides the editor for a channel without one (0x80000000).
    int32_t updateGeq();
    int32_t updateMenu();

    Widget_GEQ* geq() const { return m_geq; }
    const QStringList& overlayViews() const { return m_overlayViews; }

public slots:
    void requestViewOpen(QString viewName);
    void menuCopy();
    void menuPaste();
    void menuCompare();
    void menuDefault();

private:
    void refreshGeq();
    void followOverlay(const QVariantMap& properties);

    Widget_GEQ* m_geq = nullptr;
    bool m_pageNotifications = false;
    int32_t m_sendsTargetBus = 0;
    QStringList m_overlayViews;
    Widget_FocusableLabel* m_rtaOffsetLabel = nullptr;
};

} // namespace ZEPHRA
