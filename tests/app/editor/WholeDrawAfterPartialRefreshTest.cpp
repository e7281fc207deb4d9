// The screen shows after a partial refresh what the editor window's widget tree drawn whole shows
// (children clipped to their parents): a screen opened over another, a popup opened and closed over
// it, the connection popup coming back by itself when the link drops. Controls that the layout
// places past their panel's edge are clipped by that panel in both.
#include "RunningEditor.h"
#include "WholeDrawPicture.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <string>

using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::ZephraClientGUI;

namespace {

const QString kPopupLayer = QStringLiteral("LayerEditorPopup");
// Enough 30 ms ticks for the window's pulses and blinks to refresh their places several times.
constexpr int kRefreshTicks = 40;

// The GUI system's timer ticks: each runs the periodic jobs (pulses, blinks, meters) that refresh
// parts of the window.
class TickCount : public QObject {
public:
    explicit TickCount(QObject& guiSystem)
        : m_guiSystem(guiSystem)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~TickCount() override { QApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_guiSystem && event->type() == QEvent::Timer)
            ++m_count;
        return false;
    }

private:
    QObject& m_guiSystem;
    int m_count = 0;
};

// The view is current on its layer and shown, the overview's fade in over.
bool shows(ZephraClientGUI& gui, const QString& view)
{
    return spinUntil([&] {
        UIWidgets::ViewHolder* holder = gui.holder(view);
        UIWidgets::View* shown = holder != nullptr ? holder->instance() : nullptr;
        const auto* overview = qobject_cast<ZEPHRA::View_Overview*>(shown);
        return gui.layerOfView(view).currentView() == view && shown != nullptr && shown->isVisible()
            && (overview == nullptr || !overview->isFading());
    });
}

bool popupGone(ZephraClientGUI& gui)
{
    return spinUntil([&] { return gui.layer(kPopupLayer).currentView().isEmpty(); });
}

void expectWholeDraw(const EditorTest::WholeDrawPicture& picture, const QString& name)
{
    QString why;
    EXPECT_TRUE(picture.showsWholeDraw(name, why)) << why.toStdString();
}

// Each screen, opened over another (its own area refreshed), under a popup and after the popup
// closed again (the whole window refreshed), at 100, 150 and 200 %. The FX rack's FX1 key and its effect
// header, the overview strips' bars and the PATCH screen's ninth cell reach past their panels.
TEST(WholeDrawAfterPartialRefresh, ScreensAfterTheyOpenAndAfterAPopup)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        const EditorTest::WholeDrawPicture picture(window);
        (void)gui.closeView(QStringLiteral("LayerChView"), QString(), false);
        const QVariantMap firstFxBus { { QStringLiteral("_SelectedChannel"),
            ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kFxBus, 0).toId() } };
        const struct {
            const char* view;
            QVariantMap properties;
        } screens[] = { { "View_ServiceFx", firstFxBus }, { "View_Overview", {} }, { "View_SelChToAUX", {} },
            { "View_SettingPatch", {} } };
        const struct {
            int32_t index;
            float scale;
            const char* name;
        } zooms[] = { { 0, 1.0F, "100" }, { 1, 1.5F, "150" }, { 2, 2.0F, "200" } };
        for (const auto& zoom : zooms) {
            // Refused only for the zoom in force.
            (void)window.setZoom(zoom.index);
            ASSERT_EQ(window.scale(), zoom.scale);
            for (const auto& screen : screens) {
                SCOPED_TRACE(std::string(screen.view) + " at " + zoom.name + " %");
                const QString name = QString::fromLatin1(screen.view);
                const QString shot = name + QLatin1Char('-') + QLatin1String(zoom.name);
                (void)gui.openView(name, screen.properties, true);
                ASSERT_TRUE(shows(gui, name));
                expectWholeDraw(picture, shot + QStringLiteral("-opened"));
                (void)gui.openView(QStringLiteral("View_EditorPopupDisconnect"), {}, true);
                ASSERT_TRUE(shows(gui, QStringLiteral("View_EditorPopupDisconnect")));
                expectWholeDraw(picture, shot + QStringLiteral("-under-a-popup"));
                (void)gui.closeView(kPopupLayer, QString(), true);
                ASSERT_TRUE(popupGone(gui));
                expectWholeDraw(picture, shot + QStringLiteral("-popup-closed"));
                // Screens of the service layer lie under the main one's.
                (void)gui.closeView(gui.layerOfView(name).name(), QString(), false);
            }
        }
    });
}

// The connection popup on opening, and when it comes back by itself after the link dropped, at
// 100, 150 and 200 %.
TEST(WholeDrawAfterPartialRefresh, TheConnectionPopupOpenedAndBackAfterTheLinkDropped)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        const EditorTest::WholeDrawPicture picture(window);
        const QString popup = QStringLiteral("View_EditorPopupConnect");
        const QString panelLayer = QStringLiteral("LayerEditorConnect");
        const QString panel = QStringLiteral("View_EditorConnect");
        for (const int zoom : { 0, 1, 2 }) {
            const QString at = QLatin1Char('-') + QString::number(100 + 50 * zoom);
            SCOPED_TRACE(at.toStdString());
            // Refused only for the zoom in force.
            (void)window.setZoom(zoom);
            ASSERT_EQ(window.scale(), 1.0F + 0.5F * zoom);
            (void)gui.openView(popup, {}, true);
            ASSERT_TRUE(shows(gui, popup));
            expectWholeDraw(picture, QStringLiteral("connect-popup-opened") + at);
            // Linked: the popup closes itself; the link drops and the panel brings it back.
            (void)gui.notifyView({ { QStringLiteral("_EditorState"), 6 } }, kPopupLayer, popup, false);
            ASSERT_TRUE(popupGone(gui));
            (void)gui.notifyView({ { QStringLiteral("_EditorState"), 6 } }, panelLayer, panel, false);
            (void)gui.notifyView({ { QStringLiteral("_EditorState"), 0 } }, panelLayer, panel, false);
            ASSERT_TRUE(shows(gui, popup));
            // Partial refreshes follow: the password box's cursor blinks, focus frames pulse under the popup.
            const TickCount ticks(gui);
            ASSERT_TRUE(spinUntil([&] { return ticks.count() >= kRefreshTicks; }));
            expectWholeDraw(picture, QStringLiteral("connect-popup-back") + at);
            (void)gui.closeView(kPopupLayer, QString(), true);
            ASSERT_TRUE(popupGone(gui));
        }
        (void)window.setZoom(0);
    });
}

} // namespace
