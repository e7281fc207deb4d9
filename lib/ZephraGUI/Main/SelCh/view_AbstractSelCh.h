#pragma once

#include "ZephraGUI/Main/view_AbstractMain.h"

#include <QString>

#include <climits>
#include <cstdint>

namespace ZEPHRA {

// The base of the selected-channel module pages: 696 px right of the navigation bar, which it
// opens or updates on every opening; keeps the selected module in step with the page the user
// works in and, when the selected channel lacks the page's module, moves to the nearest fitting
// page or to the empty page. GUI thread only.
class View_AbstractSelCh : public View_AbstractMain {
    Q_OBJECT
public:
    static constexpr int32_t kNoModule = INT_MAX;
    static constexpr int kWidth = 696;
    static constexpr int kLeft = 104;

    View_AbstractSelCh(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_AbstractSelCh() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    // Slot 0 only goes on: 0x80000000 also while the channel view lies over the module pages, so
    // a derived page skips its own reaction to the channel change.
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    // Re-installs the press filter; the channel refresh of the main view is not run.
    int32_t eventRefresh() override;

    // The module whose page a channel change may bring back; none here.
    virtual int32_t getModule() const;

    int32_t module() const { return m_module; }

protected:
    void setModule(int32_t module) { m_module = module; }

private:
    int32_t openNavigation(const QVariantMap& properties);
    int32_t switchAway(int32_t module, const ZephraChInfo& oldChannel);
    int32_t readOpenModule(int32_t& module);
    int32_t writeOpenModule(int32_t module);
    bool isChannelViewOnTop() const;
    void setPressFilter(bool installed);

    int32_t m_module = kNoModule;
};

} // namespace ZEPHRA
