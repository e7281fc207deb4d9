#pragma once

#include "ZephraGUI/Service/view_AbstractService.h"

#include <QList>

#include <functional>

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_AutoMixerChBase;
class Widget_FocusableLabel;
class ZephraChInfo;

// "View_ServiceAutoMixer": one strip per automixer channel (inputs 1 to 8 where the mixer type
// has automixers) and the bypass button of each group. GUI thread only.
class View_ServiceAutoMixer : public View_AbstractService {
    Q_OBJECT
public:
    static constexpr int32_t kStripCount = 8;

    View_ServiceAutoMixer(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceAutoMixer() override;

    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // The strips of the channels from input 1 on, as long as the predicate finds an automixer.
    static QList<Widget_AutoMixerChBase*> placeStrips(
        QWidget* parent, const std::function<bool(const ZephraChInfo&)>& hasAutoMixer);
    const QList<Widget_AutoMixerChBase*>& strips() const { return m_strips; }
    const QList<Widget_FocusableLabel*>& weightLabels() const { return m_weightLabels; }

public slots:
    void openKeyboard(ZEPHRA::Widget_FocusableLabel* pLabel);
    void paintGroupButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildStrips();
    void buildBypassButtons();

    QList<Widget_AutoMixerChBase*> m_strips;
    QList<Widget_FocusableLabel*> m_weightLabels;
};

} // namespace ZEPHRA
