/*
 * Gives service and setup screens their common frame: a fixed-size widget with background, nozzle
 * and close button, plus the housekeeping on neighbouring layers when a view opens or closes.
 * Opening runs eventOpen(), which stores the return path and marks the tool-bar tab, then
 * eventOpened(), which shows or hides the button; eventClose() undoes the tab mark and the
 * button's connections. The return path is a stack of view names: returnPath() pushes this view
 * for the next one, and onCloseButtonReleased() pops the last name and hands the rest on.
 */
#include "ZephraGUI/Service/view_AbstractService.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    const char* const kServicesTab = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
    constexpr uint32_t kTabWriteOption = 34;
    // Indexed by service tab. Tabs 0 and 3 hold -1, so they get a background without a nozzle.
    constexpr int32_t kNozzleX[View_AbstractService::kTabCount] = { -1, 127, 387, -1, 606, 656, 706, 756 };

    const QString kRightButton = QStringLiteral("RightButton");
    const QString kLayerService = QStringLiteral("LayerService");
    const QString kLayerLibrary = QStringLiteral("LayerLibrary");

    // Both tables are static because the record keeps a pointer to the button property. The empty
    // record ends the table, and the name must stay equal to kRightButton or closeButton() finds
    // nothing.
    const ZephraWidgetRecord* closeButtonLayout()
    {
        static const UIWidgets::PAButtonProperty button { 0, false, nullptr, 0x84, 1,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Setting/Background/stt_btn_close", ":/Setting/Background/stt_btn_close_handled" },
                {} },
            0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeButton, "RightButton", 0, 739, 11, 50, 54, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &button, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_AbstractService::View_AbstractService(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    // A layer the course does not lay out leaves the size to the opening.
    const QSize layerSize = viewInfo != nullptr ? guiSystem().layer(viewInfo->layerName()).rect().size() : QSize();
    if (!layerSize.isEmpty())
        setFixedSize(layerSize);
    // Derived views set their own name after this; returnPath() hands that name out as the view to
    // reopen.
    setObjectName(QStringLiteral("View_AbstractService"));
    ZephraWidgetFactory factory;
    if (factory.build(this, closeButtonLayout()) != UIWidgets::kResultOk)
        K_DBGBRK();
}

UIWidgets::PAButton* View_AbstractService::closeButton() const
{
    // Looks at direct children only, so a button of the same name inside a nested widget is not
    // taken for the close button.
    return findChild<UIWidgets::PAButton*>(kRightButton, Qt::FindDirectChildrenOnly);
}

QString View_AbstractService::ownLayerName() const
{
    return viewInfo() != nullptr ? viewInfo()->layerName() : QString();
}

int32_t View_AbstractService::nozzleX(int32_t tab)
{
    // Tab 2 gives 387; tab 3 gives -1 from the table, and tab 8 gives -1 because it lies past the
    // end.
    return tab >= 0 && tab < kTabCount ? kNozzleX[tab] : -1;
}

bool View_AbstractService::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    return ZephraView::evaluateParameterAddress(widget, parameter);
}

int32_t View_AbstractService::modelValueChanged(uint32_t, ModelFramework::IModelData*)
{
    update();
    return UIWidgets::kResultOk;
}

void View_AbstractService::writeServiceTab(int32_t tab)
{
    ModelFramework::TempModelData data;
    // Without a bound model node the tab mark is skipped silently; opening and closing go on.
    if (bindTempModelData(data, QString::fromLatin1(kServicesTab)) != UIWidgets::kResultOk || data.get() == nullptr)
        return;
    data.setValue(KVariant(tab), kTabWriteOption);
}

int32_t View_AbstractService::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setGeometry(rect);
    // Emptied first, so a view opened again without "_RightButton" does not walk back along the
    // path of its previous opening.
    m_returnPath.clear();
    if (UIWidgets::PAButton* button = closeButton()) {
        const QVariant path = properties.value(QStringLiteral("_RightButton"));
        // A single name becomes a one-step path; a list is taken whole, with the nearest view
        // last. Other types leave the path empty.
        if (path.userType() == QMetaType::QString)
            m_returnPath = QStringList { path.toString() };
        else if (path.userType() == QMetaType::QStringList)
            m_returnPath = path.toStringList();
        // The unique connection keeps a second opening without a close in between from running the
        // slot twice per release.
        connect(button, &UIWidgets::PAButton::released, this, &View_AbstractService::onCloseButtonReleased,
            Qt::UniqueConnection);
    }
    UIWidgets::IGUISystem& gui = guiSystem();
    gui.closeView(QStringLiteral("LayerIncoming"), QString(), true);
    writeServiceTab(m_serviceTab);
    // A view living on the library layer must not close that layer here, as it would close itself.
    if (ownLayerName() != kLayerLibrary)
        gui.closeView(kLayerLibrary, QString(), true);
    if (properties.value(QStringLiteral("_Reason")).toString() == QLatin1String("Bookmark"))
        gui.closeView(QStringLiteral("LayerHelp"), QString(), true);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractService::eventRefresh()
{
    return ZephraView::eventRefresh();
}

int32_t View_AbstractService::eventOpened()
{
    ZephraView::eventOpened();
    updateCloseButton();
    return UIWidgets::kResultOk;
}

int32_t View_AbstractService::eventClose()
{
    ZephraView::eventClose();
    if (UIWidgets::PAButton* button = closeButton())
        button->disconnect();
    UIWidgets::IGUISystem& gui = guiSystem();
    if (ownLayerName() != kLayerLibrary) {
        gui.closeView(QStringLiteral("LayerIncoming"), QString(), true);
        // Only views outside the library layer reset the mark to tab 0; a library view leaves the
        // tab as it is and closes its sub-layer instead.
        writeServiceTab(0);
    } else {
        gui.closeView(QStringLiteral("LayerLibrarySub"), QString(), true);
    }
    return UIWidgets::kResultOk;
}

int32_t View_AbstractService::updateCloseButton()
{
    UIWidgets::PAButton* button = closeButton();
    if (button == nullptr)
        return UIWidgets::kResultFailed;
    // setCloseButtonShown() only stores the flag; it takes effect here. Raising puts the button
    // above widgets that a derived constructor added later.
    if (m_closeButtonShown) {
        button->show();
        button->raise();
    } else {
        button->hide();
    }
    return UIWidgets::kResultOk;
}

int32_t View_AbstractService::closeView()
{
    guiSystem().closeView(ownLayerName(), QString(), true);
    return UIWidgets::kResultOk;
}

QStringList View_AbstractService::returnPath() const
{
    // Works on a copy, so asking for the path does not change where this view's own close button
    // leads.
    QStringList path = m_returnPath;
    path.append(objectName());
    return path;
}

void View_AbstractService::onCloseButtonReleased(UIWidgets::PAButton*)
{
    QString target;
    QVariantMap properties;
    if (!m_returnPath.isEmpty()) {
        // With the path [A, B], B is opened and receives [A], so B's close button leads on to A.
        // An empty path leaves the target empty and the view just closes.
        target = m_returnPath.takeLast();
        properties.insert(QStringLiteral("_RightButton"), m_returnPath);
    }
    UIWidgets::IGUISystem& gui = guiSystem();
    // A target on this view's layer replaces it there; any other first needs this one gone.
    if (target.isEmpty() || gui.layerOfView(target).name() != kLayerService)
        closeView();
    if (!target.isEmpty())
        gui.openView(target, properties, true);
}

void View_AbstractService::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background goes first because the nozzle is painted over it.
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Service/svc_bg"));
    const int32_t x = nozzleX(m_serviceTab);
    if (x >= 0)
        UIWidgets::paintImage(painter, QPoint(x, 0), QStringLiteral(":/Service/svc_bg_nozzle"));
}

} // namespace ZEPHRA
