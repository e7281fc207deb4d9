#pragma once

#include "UI/GUISystem/gui_InputThrottle.h"
#include "UI/GUISystem/gui_ParameterAddressCache.h"

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/IModelNodeObserver.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class KVariant;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QTouchEvent;

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
class TempModelData;
}
namespace Expression {
class IExpression;
class IExpressionCollection;
}

namespace UIWidgets {

class HUIButtonEvent;
class HUIEncoderEvent;
class HUIEvent;

// The base of every widget and view of the console screen. Holds up to 40 parameter slots, each
// bound by name to one model parameter or node, and tells the widget of changes while it is
// visible. Absolute names resolve against the model collection the widget tree inherits from its
// window, "$" names against the model node set on the nearest ancestor; every name is first
// offered to the widget and its ancestors for alias replacement ("#SEL_CH" and the like).
// Every input event is first offered to a delegate signal so that the owner can handle it
// without subclassing; the widget's own handling runs when no receiver consumed it.
// GUI thread only.
class PAWidget : public QWidget, public ModelFramework::IModelDataObserver, public ModelFramework::IModelNodeObserver {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(QString parameterName READ firstParameterName WRITE setFirstParameterName)
    Q_PROPERTY(QStringList parameterList READ parameterList WRITE setParameterList)
    Q_PROPERTY(bool touchable READ isTouchable WRITE setTouchable)
    Q_PROPERTY(bool clickable READ isClickable WRITE setClickable)
    Q_PROPERTY(bool typeable READ isTypeable WRITE setTypeable)
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
    Q_PROPERTY(bool debuggable READ isDebuggable WRITE setDebuggable)
    Q_PROPERTY(QString helpId READ helpId WRITE setHelpId)
    Q_PROPERTY(bool isHandled READ isHandled WRITE setHandled)

public:
    static constexpr uint32_t kSlotCount = 40;

    // Which delegate signals have receivers.
    enum DelegateBit : uint32_t {
        DelegatePaint = 0x1,
        DelegateMouse = 0x2,
        DelegateTouch = 0x4,
        DelegateKey = 0x8,
        DelegateFocus = 0x10,
        DelegatePanelEncoder = 0x100,
        DelegatePanelPotentiometer = 0x200,
        DelegatePanelTouchSense = 0x400,
        DelegatePanelButton = 0x800,
        DelegateModelValueChanged = 0x10000,
    };

    // Takes the collections of a PAWidget parent.
    explicit PAWidget(QWidget* parent = nullptr);
    ~PAWidget() override;

    // Takes the collections of a PAWidget parent, then reparents. 0.
    int32_t setParent(QWidget* parent);
    PAWidget* parentPAWidget() const;

    // Stores the pair, hands it to every PAWidget below and binds the names that found no
    // collection before (bound slots keep their binding). 0.
    int32_t setModelCollection(
        ModelFramework::IModelDataCollection* modelCollection, Expression::IExpressionCollection* expressionCollection);
    // The node "$" names of this widget and its descendants resolve against; binds the widget's
    // own "$" names that found no node before. 0.
    int32_t setModelNode(ModelFramework::IModelDataCollection* nodeCollection,
        Expression::IExpressionCollection* nodeExpressionCollection);
    ModelFramework::IModelDataCollection* modelCollection() const { return m_modelCollection; }
    Expression::IExpressionCollection* expressionCollection() const { return m_expressionCollection; }
    // The node of this widget or of its nearest ancestor that has one; null when none.
    ModelFramework::IModelDataCollection* nodeCollection() const;
    // The node expressions of this widget or its nearest ancestor that has them; else the
    // widget's expression collection.
    Expression::IExpressionCollection* nodeExpressionCollection() const;

    // Binds slot `slot` (0..39) to `name`: 0, 0x80000000 when the bind failed, 0x80000001 for a
    // null name or (reported) a slot above 39.
    int32_t setParameterName(const QString& name, uint32_t slot, bool repaint);
    // Sets every non-null entry as the name of its slot, then repaints once.
    int32_t setParameterList(const QStringList& names);
    const QStringList& parameterList() const { return m_parameterList; }
    // The raw name of the slot; null (reported) for a slot that does not exist.
    QString parameterName(uint32_t slot) const;
    // Null for an unbound or missing slot.
    ModelFramework::IModelData* modelData(uint32_t slot) const;
    // Null (reported) for a missing slot.
    const Expression::IExpression* expression(uint32_t slot) const;
    // 0x80000001 (reported) for a missing slot.
    int32_t setExpression(const Expression::IExpression* expression, uint32_t slot, bool repaint);

    // The bound value; empty when unbound.
    KVariant parameterValue(uint32_t slot) const;
    // The bound value as a signed integer; 0 when empty or not an integer.
    int32_t parameterInt(uint32_t slot) const;
    bool parameterBool(uint32_t slot) const;
    // Writes through the slot (write flags 0): the write's result, 0x80000000 when unbound.
    int32_t setParameterValue(const KVariant& value, uint32_t slot);
    // One parameter by absolute path, no slot, no alias, no "$".
    KVariant valueOf(const QString& path) const;
    int32_t setValueOf(const QString& path, const KVariant& value);
    // Hands the model data of `name` (resolved like a slot name, without aliases) to `temporary`.
    // 0x80000000 for an empty name, no collection or a name that resolves to nothing; a node name
    // is reported and empties the temporary (0).
    int32_t bindTempModelData(ModelFramework::TempModelData& temporary, const QString& name);
    // Every slot of this widget and of every PAWidget below binds again where its evaluated
    // name changed. 0.
    int32_t rebindParameters(bool repaint);

    // The first direct PAWidget child whose tag AND mask equals value.
    PAWidget* findChildByTag(int32_t value, int32_t mask) const;

    // May rewrite alias tokens in a name being bound for `widget` (this one or a descendant)
    // and answer true to end the search; the base answers false.
    virtual bool evaluateParameterAddress(PAWidget& widget, QString& parameter);
    virtual void setHandled(bool handled);
    virtual bool isHandled() const;
    virtual bool isView() const;
    virtual void touchBeginEvent(QTouchEvent* event);
    virtual void touchUpdateEvent(QTouchEvent* event);
    virtual void touchEndEvent(QTouchEvent* event);
    // Panel handlers: true when consumed; the base consumes nothing.
    virtual bool panelEncoderEvent(HUIEncoderEvent* event);
    virtual bool panelPotentiometerEvent(HUIEvent* event);
    virtual bool panelTouchSensePressEvent(HUIEvent* event);
    virtual bool panelTouchSenseReleaseEvent(HUIEvent* event);
    virtual bool panelButtonPressEvent(HUIButtonEvent* event);
    virtual bool panelButtonEventA(HUIButtonEvent* event);
    virtual bool panelButtonEventB(HUIButtonEvent* event);
    virtual bool panelButtonReleaseEvent(HUIButtonEvent* event);
    // A bound value changed while the widget was visible; the base repaints. 0.
    virtual int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData);

    // Tells the first slot bound to the data of a value change (reason 1) while visible; while
    // hidden, the slot is told when the widget is shown again.
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    // Tells the first node slot whose node covers the changed address while visible; while
    // hidden, as above.
    void onModelNodeChanged(ModelFramework::IModelDataCollection* collection, const uint32_t* address, uint32_t count,
        int32_t reason) override;

    int tag() const { return m_tag; }
    void setTag(int tag);
    bool isTouchable() const { return m_touchable; }
    void setTouchable(bool touchable) { m_touchable = touchable; }
    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable) { m_clickable = clickable; }
    bool isTypeable() const { return m_typeable; }
    void setTypeable(bool typeable);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isDebuggable() const { return m_debuggable; }
    // Applies to this widget and every PAWidget below it.
    void setDebuggable(bool debuggable);
    const QString& helpId() const { return m_helpId; }
    void setHelpId(const QString& helpId) { m_helpId = helpId; }
    bool strikeOut() const { return m_strikeOut; }
    void setStrikeOut(bool strikeOut) { m_strikeOut = strikeOut; }
    bool isOpaquePaintEvent() const;
    void setOpaquePaintEvent(bool opaque);
    bool doubleClickSynthesis() const { return m_doubleClickSynthesis; }
    void setDoubleClickSynthesis(bool on) { m_doubleClickSynthesis = on; }
    // Moves are thinned to one per 30 ms unless switched off for a widget that only passes its
    // drags on to one behind it (a list's row): that one thins them itself.
    bool movesThinned() const { return m_movesThinned; }
    void setMovesThinned(bool thinned) { m_movesThinned = thinned; }
    // The delegate bits, recomputed first when a connection changed.
    uint32_t delegateMask();

signals:
    // The last argument is the consumed flag, preset to true; a receiver that wants the
    // widget's own handling to run sets it to false.
    void delegatePaintEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void delegateMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void delegateTouchEvent(UIWidgets::PAWidget& widget, QTouchEvent& event, bool& returnConsumed);
    void delegateKeyEvent(UIWidgets::PAWidget& widget, QKeyEvent& event, bool& returnConsumed);
    void delegateFocusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void delegatePanelEncoderEvent(
        UIWidgets::PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void delegatePanelPotentiometerEvent(UIWidgets::PAWidget& widget, UIWidgets::HUIEvent& event, bool& returnConsumed);
    void delegatePanelTouchSenseEvent(UIWidgets::PAWidget& widget, UIWidgets::HUIEvent& event, bool& returnConsumed);
    void delegatePanelButtonEvent(UIWidgets::PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t slot, const ModelFramework::IModelData& modelData, bool& isConsumed);

protected:
    bool event(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    // While debuggable: a black box with the object name in yellow.
    void paintEvent(QPaintEvent* event) override;

private:
    QString firstParameterName() const;
    void setFirstParameterName(const QString& name);
    ParameterAddressCache* slotAt(uint32_t slot);
    const ParameterAddressCache* slotAt(uint32_t slot) const;
    void recomputeDelegateMask();
    // The delegate and own-handler steps of each family of events; true when handled.
    bool panelEvent(QEvent* event);
    bool mouseEvent(QMouseEvent* event);
    // The delegate and own-handler steps of a mouse event that passed the checks.
    bool deliverMouse(QMouseEvent* event);
    bool keyEvent(QKeyEvent* event);
    bool focusEvent(QFocusEvent* event);
    bool paintDelegated(QPaintEvent* event);
    bool touchEvent(QTouchEvent* event);
    // With double-click synthesis: true when the press became a double click.
    bool pressBecameDoubleClick(QMouseEvent* event);
    // Keeps a move the thinning held back, to be delivered once its interval is over.
    void holdMove(const QMouseEvent& event);
    // Delivers the move held back, if any, as the toolkit would (passed on to the parent when
    // this widget leaves it).
    void deliverHeldMove();
    // Tells the first slot of the data, through the delegate or modelValueChanged.
    int32_t tellSlot(uint32_t slot, ModelFramework::IModelData* modelData);
    static uint64_t slotBit(uint32_t slot);
    // Tells each slot whose value changed while the widget was hidden, once.
    void tellMissedChanges();

    ModelFramework::IModelDataCollection* m_modelCollection = nullptr;
    Expression::IExpressionCollection* m_expressionCollection = nullptr;
    ModelFramework::IModelDataCollection* m_nodeCollection = nullptr;
    Expression::IExpressionCollection* m_nodeExpressionCollection = nullptr;
    std::vector<ParameterAddressCache> m_slots;
    // One bit per slot whose value changed while the widget was hidden.
    uint64_t m_missedSlots = 0;
    QStringList m_parameterList;
    int m_tag = 0;
    bool m_touchable = false;
    bool m_clickable = true;
    bool m_typeable = true;
    bool m_editable = false;
    bool m_debuggable = true;
    QString m_helpId;
    bool m_handled = false;
    bool m_strikeOut = false;
    uint32_t m_delegateMask = 0;
    bool m_delegateMaskDirty = true;
    bool m_doubleClickSynthesis = false;
    uint32_t m_lastPressTime = 0;
    bool m_movesThinned = true;
    InputThrottle m_moveThrottle;
    // The last move the throttle held back since one was delivered: it is delivered when its
    // interval is over, or first by a release, so that a drag follows the pointer where it
    // stops and ends where it was let go.
    struct HeldMove {
        bool held = false;
        bool due = false;
        QPointF local;
        QPointF window;
        QPointF screen;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
    } m_heldMove;
    InputThrottle m_touchUpdateThrottle;
};

} // namespace UIWidgets
