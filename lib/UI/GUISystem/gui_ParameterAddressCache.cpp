/*
 * Turns a widget's parameter name into an observed binding. The name goes through alias
 * evaluation, and only a changed result reaches bind, which drops the old binding, picks a
 * collection and observes either a node or a parameter there; the kind found then selects the
 * expression. The slot holds an observer registration made for one widget, so release has to be
 * given that same widget.
 */
#include "UI/GUISystem/gui_ParameterAddressCache.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "expression/IExpressionCollection.h"

namespace UIWidgets {

QString ParameterAddressCache::evaluate(PAWidget& widget, const QString& name)
{
    QString evaluated = name;
    // Ancestors that are not a PAWidget are skipped. Each candidate is given the widget that owns
    // the name, not itself, as the first argument.
    for (QWidget* each = &widget; each != nullptr; each = each->parentWidget()) {
        auto* candidate = qobject_cast<PAWidget*>(each);
        if (candidate != nullptr && candidate->evaluateParameterAddress(widget, evaluated))
            break;
    }
    return evaluated;
}

int32_t ParameterAddressCache::setName(PAWidget& widget, const QString& name)
{
    m_rawName = name;
    const QString evaluated = evaluate(widget, name);
    if (evaluated == m_evaluatedName)
        return kResultOk;
    const int32_t result = bind(widget, evaluated);
    // A failed bind has dropped the old binding too: forget its name, so that neither the old
    // nor the new name counts as bound and setting either again binds.
    m_evaluatedName = result < 0 ? QString() : evaluated;
    return result;
}

int32_t ParameterAddressCache::rebind(PAWidget& widget)
{
    const QString evaluated = evaluate(widget, m_rawName);
    if (evaluated == m_evaluatedName)
        return kResultOk;
    // Stored before the bind and kept if that fails, unlike in setName, so the next call with the
    // same evaluated name returns 0 at the check above.
    m_evaluatedName = evaluated;
    return bind(widget, evaluated);
}

void ParameterAddressCache::release(PAWidget& widget)
{
    if (m_collection != nullptr && !m_indexAddress.empty())
        m_collection->removeNodeObserver(&widget, m_indexAddress.data(), static_cast<uint32_t>(m_indexAddress.size()));
    if (m_modelData != nullptr) {
        // The observer is removed while the slot's reference still keeps the model data alive;
        // after release the pointer must not be used.
        m_modelData->removeObserver(&widget);
        m_modelData->release();
    }
    m_collection = nullptr;
    m_indexAddress.clear();
    m_modelData = nullptr;
    m_expression = nullptr;
}

int32_t ParameterAddressCache::bind(PAWidget& widget, const QString& evaluatedName)
{
    // The old binding goes first, so the early returns below leave an empty slot rather than one
    // that still observes the former name.
    release(widget);
    if (evaluatedName.isEmpty())
        return kResultFailed;
    const bool relative = evaluatedName.startsWith(QLatin1Char('$'));
    ModelFramework::IModelDataCollection* collection = relative ? widget.nodeCollection() : widget.modelCollection();
    if (collection == nullptr)
        return kResultFailed;
    m_collection = collection;
    // The leading "$" only selects the widget's node collection and is not part of the path:
    // "$a/b" is looked up there as "a/b".
    const QByteArray path = (relative ? evaluatedName.mid(1) : evaluatedName).toUtf8();
    const int32_t kind = collection->isIndexFreePath(path.constData(), static_cast<uint32_t>(path.size()))
        ? bindNode(widget, path)
        : bindParameter(widget, path);
    Expression::IExpressionCollection* expressions
        = relative ? widget.nodeExpressionCollection() : widget.expressionCollection();
    m_expression = expressions != nullptr ? expressions->findExpression(kind) : nullptr;
    return kResultOk;
}

// Observes the node and answers its kind (0 when it does not resolve).
int32_t ParameterAddressCache::bindNode(PAWidget& widget, const QByteArray& path)
{
    int32_t error = 0;
    const uint32_t length = m_collection->getAddressLength(&error);
    if (error != 0 || length == 0)
        return 0;
    std::vector<uint32_t> address(length, 0);
    if (m_collection->pathToAddress(address.data(), length, path.constData(), static_cast<uint32_t>(path.size())) < 0)
        return 0;
    if (m_collection->addNodeObserver(&widget, address.data(), length) < 0)
        return 0;
    // Kept as soon as the observer is registered, so that release can remove it even when the
    // lookup below fails and the kind is 0.
    m_indexAddress = std::move(address);
    ModelFramework::IModelData* node = nullptr;
    if (m_collection->getModelData(&node, m_indexAddress.data(), length) < 0 || node == nullptr)
        return 0;
    const int32_t kind = node->getKind(&error);
    // Unlike a parameter, the node is not kept: its reference goes back once the kind is read, and
    // the binding rests on the index address.
    node->release();
    return kind;
}

// Keeps and observes the parameter's model data and answers its kind (0 when it does not
// resolve).
int32_t ParameterAddressCache::bindParameter(PAWidget& widget, const QByteArray& path)
{
    ModelFramework::IModelData* parameter = nullptr;
    if (m_collection->getModelDataByPath(&parameter, path.constData(), static_cast<uint32_t>(path.size())) < 0
        || parameter == nullptr)
        return 0;
    if (parameter->addObserver(&widget) < 0) {
        parameter->release();
        return 0;
    }
    // The reference from the lookup passes to the slot here, and release gives it back.
    m_modelData = parameter;
    int32_t error = 0;
    return parameter->getKind(&error);
}

} // namespace UIWidgets
