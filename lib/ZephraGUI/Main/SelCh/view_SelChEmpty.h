#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

namespace ZEPHRA {

// The page shown for a module the selected channel lacks; it keeps that module so that a later
// channel with it brings the module's own page back.
class View_SelChEmpty : public View_AbstractSelCh {
    Q_OBJECT
public:
    View_SelChEmpty(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    bool isBookmarkable() const override;
    int32_t getModule() const override;

    // The module's name of the selected-channel pages; empty outside 0 to 21.
    static QString moduleName(int32_t module);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_preModule = kNoModule;
};

} // namespace ZEPHRA
