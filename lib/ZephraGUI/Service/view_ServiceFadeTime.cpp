/*
 * Shows a scrolling grid of channel plates, each switching the fading flag of its channel, and
 * keeps the flags of paired channels equal. It works in two modes chosen at opening: in store mode
 * the pairing comes from the console's present links, otherwise from a snapshot of the scene named
 * by the handle. The view owns that snapshot and the plates only borrow it, so they are detached
 * before it is freed. A released plate or a menu command sets a flag and then copies it to the
 * partner through the model.
 */
#include "ZephraGUI/Service/view_ServiceFadeTime.h"

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/util_ChNamePlates.h"
#include "ZephraGUI/Service/widget_ChNamePlateFadeTime.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>

#include <new>
#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kContentTag = 2;
    constexpr int32_t kScrollBarTag = 1;
    constexpr int32_t kMixingField = 0;
    constexpr int32_t kPlateWidth = 78;
    // Eight columns fit the content exactly: 10 + 7 * 81 + 78 = 655, which leaves the same 10 px
    // margin at the right of its 665 px.
    constexpr int32_t kPlateHeight = 53;
    constexpr int32_t kPlateStride = 81;
    constexpr int32_t kGridMargin = 10;
    constexpr int32_t kScrollAnimation = 200;
    constexpr uint32_t kRelationSlots = 3;
    // The index of each address is the parameter slot it is bound to in the constructor and tested
    // by in modelValueChanged(). A further address needs kRelationSlots raised too.
    const char* const kRelations[]
        = { "/Mixing/InputChannel/Signal/Relation", "/Mixing/Mix/Signal/Relation", "/Mixing/Matrix/Signal/Relation" };
    const char* const kFadingFlag = "/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/%1/On:0";

    // Kind and number are the two arguments of ZephraChInfo; buildGrid() creates no plate for an
    // entry of kind kNone.
    struct GridEntry {
        int32_t kind;
        int32_t number;
    };
    constexpr GridEntry kEmpty { ZephraChInfo::kNone, -1 };
    // Five rows of eight; empty positions keep their place.
    const GridEntry kGrid[View_ServiceFadeTime::kRows * View_ServiceFadeTime::kColumns] = {
        { 3, 0 },
        { 3, 1 },
        { 3, 2 },
        { 3, 3 },
        { 3, 4 },
        { 3, 5 },
        { 3, 6 },
        { 3, 7 },
        { 3, 8 },
        { 3, 9 },
        { 3, 10 },
        { 3, 11 },
        { 3, 12 },
        { 3, 13 },
        { 3, 14 },
        { 3, 15 },
        { 5, 0 },
        { 6, 0 },
        { 6, 2 },
        kEmpty,
        kEmpty,
        kEmpty,
        { 15, 0 },
        { 15, 1 },
        { 9, 0 },
        { 9, 1 },
        { 9, 2 },
        { 9, 3 },
        { 9, 4 },
        { 9, 5 },
        { 13, 0 },
        kEmpty,
        { 14, 0 },
        { 14, 1 },
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
        kEmpty,
    };
    // Grid corners and the plate style each takes.
    const struct {
        int32_t position;
        int32_t style;
    } kCorners[] = { { 0, 1 }, { 7, 2 }, { 32, 4 }, { 39, 8 } };

    // buildGrid() finds these two widgets again by their tags, so tags and table must agree. The
    // properties are static because the records point to them, and the empty record ends the
    // table.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty content { KVariant("#242424", 7), UIWidgets::BackgroundColour,
            "#242424" };
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical,
            KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr,
            UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "BASE_CH_CONTENT", kContentTag, 62, 57, 665, 301, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &content, nullptr },
            { ZephraWidgetFactory::ConsoleScrollBar, "CH_SCROLL_BAR", kScrollBarTag, 723, 65, 23, 286, nullptr, nullptr,
                nullptr, 1, 0, 0, nullptr, nullptr, &bar, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // SLOT() turns the names into text that Qt resolves at run time: renaming menuAllOn() or
    // menuAllOff() still compiles but disconnects the menu item.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Item, "All ON", 1, 1, ":/Common/ContextMenu/icon_setall", SLOT(menuAllOn()) },
        { ZephraContextMenuRecord::Item, "All OFF", 1, 1, ":/Common/ContextMenu/icon_clearall", SLOT(menuAllOff()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Single source of the flag address, used both to bind a plate and to write its partner, so
    // the two cannot drift apart.
    QString fadingFlagOf(const ZephraChInfo& channel)
    {
        return QString::fromLatin1(kFadingFlag)
            .arg(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot)));
    }

    // For these mixer types storedPartner() treats the input kinds as unpaired, whatever the scene
    // holds.
    bool isThisConsoleType(int32_t mixerType)
    {
        return mixerType == 0 || mixerType == 5 || mixerType == 6;
    }
} // namespace

View_ServiceFadeTime::View_ServiceFadeTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    // A layer the course does not lay out leaves the size to the opening.
    const QSize layerSize = viewInfo != nullptr ? guiSystem().layer(viewInfo->layerName()).rect().size() : QSize();
    if (!layerSize.isEmpty())
        setFixedSize(layerSize);
    // m_fields is shared by the link helper, the plates and the address built in storedPartner().
    m_link.initialize(&m_fields);
    installEventFilter(this);
    setObjectName(QStringLiteral("View_ServiceFadeTime"));
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 12, 800, 38), ":/Service/Scene/scn_ttl_fadetime");
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Needs the widgets the factory has just made, and must itself run before the plates are
    // collected into m_plates.
    if (buildGrid() != UIWidgets::kResultOk)
        K_DBGBRK();
    m_menu.addItems(this, kMenu);
    collectChNamePlates(m_plates, this);
    for (uint32_t slot = 0; slot < kRelationSlots; ++slot)
        setParameterName(QString::fromLatin1(kRelations[slot]), slot, false);
}

View_ServiceFadeTime::~View_ServiceFadeTime()
{
    // The plates are child widgets and outlive the members of this class: Qt deletes them in the
    // base destructor, after m_snapshot is gone. They have to drop their pointers here.
    releaseSnapshot();
}

// Fills the content widget with plates, then moves it into a new scroll area that takes over its
// place on the screen. Fails only if the content widget is not found; the scroll bar may be
// absent.
int32_t View_ServiceFadeTime::buildGrid()
{
    m_content = qobject_cast<UIWidgets::PABase*>(findChildByTag(kContentTag, -1));
    if (m_content == nullptr)
        return UIWidgets::kResultFailed;
    for (int32_t position = 0; position < kRows * kColumns; ++position) {
        if (kGrid[position].kind != ZephraChInfo::kNone)
            addPlate(position, ZephraChInfo(kGrid[position].kind, kGrid[position].number));
    }
    // Read before the content is moved to the origin of the scroll area, as the area inherits this
    // rectangle.
    const QRect frame = m_content->geometry();
    // At least as tall as the visible frame, so the content's background fills the area even if
    // the rows need less.
    const int32_t height = std::max(kRows * kStep + 16, frame.height());
    m_scrollArea = new UIWidgets::PAScrollArea(this);
    m_scrollArea->setGeometry(frame);
    m_scrollArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_content->setGeometry(0, 0, frame.width(), height);
    m_scrollArea->setContent(m_content);
    // One snap unit is one row step, so scrolling settles on whole rows.
    m_scrollArea->setSnapUnit(kStep);
    m_scrollArea->setAnimationDuration(kScrollAnimation);
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_scrollArea->installEventFilter(this);
    m_scrollBar = qobject_cast<Widget_ScrollBar*>(findChildByTag(kScrollBarTag, -1));
    if (m_scrollBar != nullptr) {
        m_scrollBar->setBuddy(m_scrollArea);
        m_scrollBar->installEventFilter(this);
        // The scroll area was created after the bar and reaches x 62 + 665 = 727, over the bar
        // that starts at 723. Without raising, the bar's left edge would be covered.
        m_scrollBar->raise();
    }

    auto* close = new UIWidgets::PAButton(this, 0, QString(), 0);
    close->setGeometry(739, 11, 50, 54);
    close->setClickable(true);
    close->addState(KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
        ":/Setting/Background/stt_btn_close", ":/Setting/Background/stt_btn_close_handled");
    connect(close, &UIWidgets::PAButton::released, this, &View_ServiceFadeTime::releaseLeftButton);

    // Created after the scroll area so that they lie above it: the shades cover its first 10 px
    // from y 57 and its last 10 px up to y 358, and the thin line follows directly below.
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 57, 800, 10), ":/Setting/CustomFaderBank/stt_shade_top");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 348, 778, 10), ":/Setting/CustomFaderBank/stt_shade_btm");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 358, 778, 1), ":/Setting/CustomFaderBank/stt_bg_under");
    return UIWidgets::kResultOk;
}

void View_ServiceFadeTime::addPlate(int32_t position, const ZephraChInfo& channel)
{
    auto* plate = new Widget_ChNamePlateFadeTime(m_content, channel, &m_fields);
    plate->setObjectName(QStringLiteral("CHANNEL_BUTTON"));
    // The channel id doubles as the tag, which makes a plate identifiable although all share one
    // object name.
    plate->setTag(static_cast<int32_t>(channel.toId()));
    plate->setClickable(true);
    // Plates take no focus, so it stays with the scroll area when one is pressed.
    plate->setFocusPolicy(Qt::NoFocus);
    plate->setToolTip(QString());
    plate->setDebuggable(false);
    for (const auto& corner : kCorners) {
        if (corner.position == position)
            plate->setCornerMask(corner.style);
    }
    // Position 17 is row 2, column 1: x is 1 * 81 + 10 = 91 and y is 2 * kStep + 10.
    plate->setGeometry((position % kColumns) * kPlateStride + kGridMargin, (position / kColumns) * kStep + kGridMargin,
        kPlateWidth, kPlateHeight);
    // Binds the plate to its flag in the model. A value copied from a partner therefore reaches
    // the plate by its address, without a direct call.
    plate->setParameterName(fadingFlagOf(channel), 0, false);
    plate->setNameFormat(true);
    plate->setStateValue(0, KVariant(int32_t { 0 }));
    plate->setStateValue(1, KVariant(int32_t { 1 }));
    connect(plate, &UIWidgets::PAButton::released, this, &View_ServiceFadeTime::releaseChNamePlate);
}

void View_ServiceFadeTime::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Service/svc_bg"));
}

void View_ServiceFadeTime::releaseSnapshot()
{
    // The plates let go first: nothing may read a snapshot that is gone.
    for (Widget_ChNamePlate* plate : m_plates) {
        if (auto* fadePlate = qobject_cast<Widget_ChNamePlateFadeTime*>(plate))
            fadePlate->setSnapshot(nullptr);
    }
    m_snapshot.reset();
}

// Takes the mode, bank and scene from the properties and prepares the snapshot. The old one is
// released before the mode is examined, so that reopening in store mode leaves none behind.
int32_t View_ServiceFadeTime::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setGeometry(rect);
    const QVariant storeMode = properties.value(QStringLiteral("_StoreMode"));
    if (viewInfo() != nullptr)
        viewInfo()->setProperty(QStringLiteral("_StoreMode"), storeMode);
    // Bank A is the default handed to the reader; below, bank B selects scene list 1 and any other
    // value list 0.
    m_bank = readEnumParameter(properties.value(QStringLiteral("_Bank")), SceneItemCacheList::kBankA);
    m_storeMode = storeMode.toBool();
    releaseSnapshot();
    if (!m_storeMode) {
        m_handle = readHandleParameter(properties.value(QStringLiteral("_Handle")));
        if (m_handle.isValid()) {
            // The non-throwing new yields null when memory runs out. The plates are then given
            // null and storedPartner() finds no partner for kinds that need the scene.
            m_snapshot.reset(new (std::nothrow) MMSFUNC::DataSnapshot());
            ZephraSceneList* list = ZephraSceneListFacade().getSceneList(m_bank == SceneItemCacheList::kBankB ? 1 : 0);
            if (m_snapshot != nullptr && list != nullptr)
                list->getItemSnapshot(m_handle, kMixingField, *m_snapshot);
        }
    }
    for (Widget_ChNamePlate* plate : m_plates) {
        // Runs in both modes: in store mode, or without a valid handle, the pointer passed is
        // null.
        if (auto* fadePlate = qobject_cast<Widget_ChNamePlateFadeTime*>(plate))
            fadePlate->setSnapshot(m_snapshot.get());
    }
    return result;
}

int32_t View_ServiceFadeTime::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    invalidateChNamePlates(m_plates);
    notifyMenuConditionChanged();
    return result;
}

int32_t View_ServiceFadeTime::eventClose()
{
    // Released at closing already, as the view object can be opened again with another scene.
    releaseSnapshot();
    return ZephraView::eventClose();
}

bool View_ServiceFadeTime::hasContextMenu() const
{
    return true;
}

bool View_ServiceFadeTime::isBookmarkable() const
{
    return false;
}

int32_t View_ServiceFadeTime::setDefaultFocus()
{
    // The scroll area is missing if buildGrid() failed, so it is checked along with the view being
    // on top.
    if (!isTopView() || m_scrollArea == nullptr)
        return UIWidgets::kResultFailed;
    m_scrollArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// Finds the partner a channel had when the scene was stored. An invalid ZephraChInfo means no
// partner; it is also the answer when the snapshot, the address or the value cannot be had.
ZephraChInfo View_ServiceFadeTime::storedPartner(const ZephraChInfo& channel) const
{
    const int32_t kind = channel.getKind();
    const int32_t number = channel.getNumber();
    switch (kind) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        if (isThisConsoleType(ZephraProductInfo::getInstance().getMixerType(0)))
            return ZephraChInfo();
        [[fallthrough]];
    case ZephraChInfo::kMix:
    case ZephraChInfo::kMatrix:
    case ZephraChInfo::kFxBus: {
        if (m_snapshot == nullptr)
            return ZephraChInfo();
        std::string node;
        int32_t index = 0;
        if (channel.getAddressNode(node, index) < 0)
            return ZephraChInfo();
        // The address is made of the channel's node and "/Signal/Relation", with the index set
        // afterwards to select the channel. The const_cast is needed because this method is const
        // while the address takes a non-const collection.
        MMSFUNC::MMSAddress relation(const_cast<MMSFUNC::FieldCollectionForPZ*>(&m_fields), kMixingField, nullptr,
            (node + "/Signal/Relation").c_str());
        relation.setIndex(0, index);
        int32_t result = 0;
        const KVariant value = m_snapshot->value(relation, &result);
        if (result < 0 || !value.isValid())
            return ZephraChInfo();
        // The stored constant tells which half of the pair the channel is. Number 4 holding
        // constant 0 has the partner 5, and 5 holding constant 1 has 4; any other value means
        // unpaired.
        if (value == getLinkConstant(0))
            return ZephraChInfo(kind, number + 1);
        if (value == getLinkConstant(1))
            return ZephraChInfo(kind, number - 1);
        return ZephraChInfo();
    }
    case ZephraChInfo::kDCA:
    case ZephraChInfo::kMono:
        return ZephraChInfo();
    default:
        // The remaining kinds are fixed pairs by parity and need no snapshot: 0 goes with 1, and 3
        // with 2.
        return ZephraChInfo(kind, number % 2 == 0 ? number + 1 : number - 1);
    }
}

// Store mode asks the link helper about the present links, since the scene to be written has no
// snapshot here.
ZephraChInfo View_ServiceFadeTime::partnerOf(const ZephraChInfo& channel)
{
    if (!m_storeMode)
        return storedPartner(channel);
    ZephraChInfo partner;
    if (m_link.isLinked(channel) && m_link.getPartner(channel, partner) >= 0)
        return partner;
    return ZephraChInfo();
}

void View_ServiceFadeTime::copyToPartner(Widget_ChNamePlate& plate)
{
    if (!plate.chInfo().isValid())
        return;
    const ZephraChInfo partner = partnerOf(plate.chInfo());
    if (!partner.isValid())
        return;
    // Copies the plate's parameter value, so the plate's own flag must already hold the new state
    // when this is called.
    setValueOf(fadingFlagOf(partner), plate.parameterValue(0));
}

void View_ServiceFadeTime::releaseChNamePlate(UIWidgets::PAButton* pButton)
{
    if (auto* plate = qobject_cast<Widget_ChNamePlate*>(pButton))
        copyToPartner(*plate);
}

void View_ServiceFadeTime::setAll(int32_t state)
{
    // Each plate is set before its flag is copied. The order of the plates does not matter,
    // because both halves of a pair receive the same state.
    for (Widget_ChNamePlate* plate : m_plates) {
        plate->setState(state, false);
        copyToPartner(*plate);
    }
}

void View_ServiceFadeTime::menuAllOn()
{
    setAll(1);
}

void View_ServiceFadeTime::menuAllOff()
{
    setAll(0);
}

int32_t View_ServiceFadeTime::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = ZephraView::modelValueChanged(slot, modelData);
    // Matters in store mode only: otherwise partners come from the snapshot, which a change of the
    // console's links does not touch. A relation slot reading 0 is ignored.
    if (m_storeMode && slot < kRelationSlots && parameterInt(slot) != 0) {
        // The pairing the flags were copied by is gone.
        guiSystem().closeView(QStringLiteral("LayerLibrary"), QStringLiteral("View_ServiceFadeTime"), true);
        guiSystem().closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_KeyboardScene"), true);
    }
    return result;
}

void View_ServiceFadeTime::releaseLeftButton(UIWidgets::PAButton*)
{
    // Names no view, so whatever this view's layer shows is closed.
    guiSystem().closeView(viewInfo() != nullptr ? viewInfo()->layerName() : QString(), QString(), true);
}

bool View_ServiceFadeTime::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the view, the scroll area or the scroll bar gives the scroll area the focus. The
    // event is then passed on as usual, so the press still has its normal effect.
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_scrollArea != nullptr)
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    return ZephraView::eventFilter(watched, event);
}

} // namespace ZEPHRA
