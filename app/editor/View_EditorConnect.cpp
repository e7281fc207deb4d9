/*
 * Turns the link state reported by notifications into what the connection panel paints.
 * eventNotify stores the state in m_state and asks for a repaint, and the paint slots work out
 * caption, name and counters from it when their widget is drawn. While the state is 6 a timer
 * repaints the two status labels, so their counters are read anew at each paint rather than
 * cached. The constructor must find and connect the child widgets first, since the labels get
 * their text through those paint slots.
 */
#include "editor/View_EditorConnect.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/IEditorConnectionHost.h"
#include "editor/View_EditorAbstractPopup.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    // The "Sync" texts and the repaint timer need exactly this state, while the ONLINE face also
    // holds for higher ones.
    constexpr uint32_t kSynchronized = 6;
    constexpr int32_t kFont = 7;
    // Top, horizontally centred, wrap anywhere: long names break over the label's lines.
    constexpr int kDeviceNameFlags = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWrapAnywhere;
    // Indexed by the dot phase modulo 4, so the entries and that modulus must change together.
    const char* const kDots[] = { "", ".", "..", "..." };
    constexpr const char* kNoDevice = "----";

    // The property blocks sit in the same object as the rows that are given their addresses, so a
    // copy of this struct would have rows aimed at the old object. connectLayout() therefore hands
    // out one static instance by reference.
    struct ConnectLayout {
        PALabelProperty deviceName { false, kFont, "white", kAlignCentred, "---", KVariant(), BackgroundColour,
            "transparent" };
        PAButtonProperty button = pushButtonBlock(nullptr, kFont, "#dfdfdf", BackgroundImage,
            ":/Editor/Connect/connect_bt_offline", ":/Editor/Connect/connect_bt_offline_handled");
        PALabelProperty status { false, kFont, "white", kAlignLeftCentred, "", KVariant(), BackgroundColour,
            "transparent" };
        // Four widgets and an empty last record; build() is passed no count, so the empty record
        // closes the table.
        ZephraWidgetRecord rows[5];

        ConnectLayout()
            : rows { layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelDeviceName", 9, 100, 96, 71, true, &deviceName),
                layoutRecord(ZephraWidgetFactory::TypeButton, "ButtonConnect", 9, 46, 96, 48, true, &button),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelStatusName", 40, 176, 46, 20, false, &status),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelSynchronizing", 40, 198, 46, 20, false, &status),
                {} }
        {
        }
    };

    const ConnectLayout& connectLayout()
    {
        static const ConnectLayout layout;
        return layout;
    }

    UIWidgets::FaceStyle buttonFace(bool online)
    {
        if (online)
            return UIWidgets::FaceStyle { kFont, QColor(QStringLiteral("#306A0D")), nullptr, nullptr, BackgroundImage,
                ":/Editor/Connect/connect_bt_online", ":/Editor/Connect/connect_bt_online_handled" };
        return UIWidgets::FaceStyle { kFont, QColor(QStringLiteral("#dfdfdf")), nullptr, nullptr, BackgroundImage,
            ":/Editor/Connect/connect_bt_offline", ":/Editor/Connect/connect_bt_offline_handled" };
    }

    // One counter summed over every index of its third level.
    int64_t sumCounter(const MMSFUNC::FieldCollectionForPZ& fields, const char* path)
    {
        MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, nullptr, path);
        constexpr uint32_t kListLevel = 2;
        int64_t total = 0;
        const int32_t last = address.getMaxIndex(kListLevel);
        // The highest index is included; a negative result from getMaxIndex makes the loop run
        // zero times and the sum 0.
        for (int32_t index = 0; index <= last; ++index) {
            KVariant value;
            // An index that can't be set or read is skipped, so one bad element doesn't spoil the
            // rest of the sum.
            if (address.setIndex(kListLevel, index) < 0 || address.getValue(value) < 0)
                continue;
            bool ok = false;
            const int32_t count = value.toInt(&ok);
            if (ok)
                total += count;
        }
        return total;
    }

    // Adds four counters, two for each direction. For "SceneList" the first path is
    // "CommSession/DirSyncFrom/SceneList/InitSyncNum" and the last
    // "CommSession/DirSyncTo/SceneList/RequestedNum".
    int64_t sumList(const MMSFUNC::FieldCollectionForPZ& fields, const char* list)
    {
        int64_t total = 0;
        for (const char* direction : { "DirSyncFrom", "DirSyncTo" }) {
            for (const char* counter : { "InitSyncNum", "RequestedNum" }) {
                // Held in a named variable because constData() points into it and must stay valid
                // during the call.
                const QByteArray path = QByteArray("CommSession/") + direction + '/' + list + '/' + counter;
                total += sumCounter(fields, path.constData());
            }
        }
        return total;
    }

    void paintPanelText(UIWidgets::PAWidget& widget, const QString& text, const char* colour, int flags)
    {
        QPainter painter(&widget);
        UIWidgets::paintText(painter, widget.rect(), text, kFont, QColor(QLatin1String(colour)), flags, -1, nullptr,
            false);
    }

} // namespace

View_EditorConnect::View_EditorConnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_EditorConnect"));
    if (viewInfo != nullptr)
        setFixedSize(connectionGUISystem().layer(viewInfo->layerName()).rect().size());
    ZephraWidgetFactory factory;
    if (factory.build(this, connectLayout().rows) < 0)
        K_DBGBRK();

    // Each child is wired only when the one before was found.
    m_buttonConnect = findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect"));
    if (m_buttonConnect == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_buttonConnect, &UIWidgets::PAButton::released, this, &View_EditorConnect::releaseButtonConnect);
    connect(m_buttonConnect, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorConnect::paintConnectButton);
    m_labelDeviceName = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelDeviceName"));
    if (m_labelDeviceName == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_labelDeviceName, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorConnect::paintDeviceNameLabel);
    // A label that isn't found stays null here, which is why timerEvent tests both labels before
    // using them.
    m_labelStatusName = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelStatusName"));
    if (m_labelStatusName == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_labelStatusName, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &View_EditorConnect::paintLabelStatusNameEvent);
    m_labelSynchronizing = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelSynchronizing"));
    if (m_labelSynchronizing == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_labelSynchronizing, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &View_EditorConnect::paintLabelSynchronizingEvent);
}

View_EditorConnect::~View_EditorConnect()
{
    stopTimer();
}

int32_t View_EditorConnect::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Done after the base class has had its turn, so the panel ends at this fixed place whatever
    // rect says.
    move(4, 238);
    return 0;
}

int32_t View_EditorConnect::eventNotify(const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventNotify(properties);
    // Noted before the state is examined, so a single notification carrying both a reason and
    // state 0 already counts as explained.
    if (properties.value(QStringLiteral("_Disconnect")).isValid()
        || properties.contains(QStringLiteral("_DisconnectedReason")))
        m_disconnectNoted = true;
    const auto found = properties.constFind(QStringLiteral("_EditorState"));
    if (found == properties.cend())
        return result;
    const uint32_t state = found->toUInt();
    // A repeated state changes nothing: the timer isn't restarted and the popup isn't opened a
    // second time.
    if (state == m_state)
        return result;
    m_state = state;
    // Entering state 6 starts the dots from none and starts the repaint timer; the old timer is
    // stopped first so that no second one runs unseen. A change to another state ends it.
    if (state == kSynchronized) {
        m_dotsPhase = 0;
        stopTimer();
        m_timerId = startTimer(kRepaintMs);
    } else {
        stopTimer();
    }
    // Going from 6 to 0 with nothing noted opens the connect popup; going from 6 to 0 after a
    // "_DisconnectedReason" opens nothing here. The note is dropped in both cases, so it covers
    // one link end.
    if (state == 0) {
        // The link ended without the user's Disconnect and without a reported reason.
        if (!m_disconnectNoted)
            connectionGUISystem().openView(QStringLiteral("View_EditorPopupConnect"), QVariantMap(), true);
        m_disconnectNoted = false;
    }
    update();
    return result;
}

QString View_EditorConnect::deviceName() const
{
    IEditorConnectionHost* host = findEditorConnectionHost();
    // Greater than 5 is the same limit as kSynchronized, so states 1 to 5 still give "----", as
    // does a missing host.
    if (host != nullptr && m_state > 5)
        return host->connectedDeviceName();
    return QString::fromLatin1(kNoDevice);
}

void View_EditorConnect::readSyncCounters(int64_t& sceneTotal, int64_t& libraryTotal) const
{
    const MMSFUNC::FieldCollectionForPZ fields;
    sceneTotal = sumList(fields, "SceneList");
    libraryTotal = sumList(fields, "LibraryList");
}

bool View_EditorConnect::readPendingTotal(int64_t& total) const
{
    total = 0;
    if (m_state != kSynchronized)
        return false;
    int64_t scenes = 0;
    int64_t libraries = 0;
    readSyncCounters(scenes, libraries);
    total = scenes + libraries;
    // Each part is tested rather than the sum: 3 and -3 would give true with a total of 0.
    return scenes != 0 || libraries != 0;
}

QString View_EditorConnect::statusText() const
{
    int64_t total = 0;
    if (!readPendingTotal(total))
        return QString();
    return QStringLiteral("Sync") + QLatin1String(kDots[m_dotsPhase % 4]);
}

QString View_EditorConnect::counterText() const
{
    int64_t total = 0;
    if (!readPendingTotal(total))
        return QString();
    return QStringLiteral("%1").arg(static_cast<int32_t>(total));
}

void View_EditorConnect::releaseButtonConnect(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    // A state other than 0 leads to the disconnect popup, so states 1 to 5 do too, with "----" as
    // the name.
    if (m_state != 0)
        connectionGUISystem().openView(QStringLiteral("View_EditorPopupDisconnect"),
            { { QStringLiteral("_MixerName"), deviceName() } }, true);
    else
        connectionGUISystem().openView(QStringLiteral("View_EditorPopupConnect"), QVariantMap(), true);
}

void View_EditorConnect::paintConnectButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the cast, so the paint counts as handled even on the early return.
    returnConsumed = true;
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr)
        return;
    const bool online = m_state >= kSynchronized;
    QPainter painter(button);
    UIWidgets::paintFace(painter, button->rect(), kAlignCentred,
        online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"), buttonFace(online), button->isHandled(), false,
        -1);
}

void View_EditorConnect::paintDeviceNameLabel(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (qobject_cast<UIWidgets::PALabel*>(&widget) == nullptr)
        return;
    paintPanelText(widget, deviceName(), "#FFFFFF", kDeviceNameFlags);
}

void View_EditorConnect::paintLabelStatusNameEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (qobject_cast<UIWidgets::PALabel*>(&widget) == nullptr)
        return;
    // The text is taken before the phase moves on, so the dots painted are those of the current
    // phase. Each paint with text advances it by one, whoever asked for the paint; on timer ticks
    // of 500 ms a cycle of four takes 2 seconds. An empty text leaves the phase alone.
    const QString text = statusText();
    if (!text.isEmpty())
        m_dotsPhase = (m_dotsPhase + 1) % 4;
    paintPanelText(widget, text, "#B4B4B4", kAlignLeftCentred);
}

void View_EditorConnect::paintLabelSynchronizingEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (qobject_cast<UIWidgets::PALabel*>(&widget) == nullptr)
        return;
    paintPanelText(widget, counterText(), "#B4B4B4", Qt::AlignRight);
}

void View_EditorConnect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Editor/Connect/connect_trov_bg"));
}

void View_EditorConnect::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        ZephraView::timerEvent(event);
        return;
    }
    if (m_labelStatusName != nullptr)
        m_labelStatusName->update();
    if (m_labelSynchronizing != nullptr)
        m_labelSynchronizing->update();
}

void View_EditorConnect::stopTimer()
{
    // Zero stands for no running timer, which isRefreshing() relies on; resetting it here makes a
    // second call harmless.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

} // namespace ZEPHRA
