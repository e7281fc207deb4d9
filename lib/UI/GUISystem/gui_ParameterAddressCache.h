#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}
namespace Expression {
class IExpression;
}

namespace UIWidgets {

class PAWidget;

// One parameter slot of a widget: the name as set, the name it was last bound with after alias
// evaluation, and the binding itself: either one parameter (its model data, observed) or one
// node (its index address in the collection, observed). The widget releases its slots
// explicitly; a slot does nothing when it is copied or destroyed.
class ParameterAddressCache {
public:
    // The name after the widget and then each ancestor were offered it for alias replacement;
    // the first that answers ends the search.
    static QString evaluate(PAWidget& widget, const QString& name);

    // Takes the raw name and binds when its evaluated form differs from the bound one. 0, or
    // 0x80000000 when the bind failed (no name counts as bound then, so that setting the name
    // again tries once more).
    int32_t setName(PAWidget& widget, const QString& name);
    // Binds again when the evaluated raw name changed; a failed bind is not retried later.
    int32_t rebind(PAWidget& widget);
    // Drops the binding: stops observing, releases the model data.
    void release(PAWidget& widget);

    const QString& rawName() const { return m_rawName; }
    const QString& evaluatedName() const { return m_evaluatedName; }
    ModelFramework::IModelDataCollection* collection() const { return m_collection; }
    const std::vector<uint32_t>& indexAddress() const { return m_indexAddress; }
    bool isNodeBinding() const { return !m_indexAddress.empty(); }
    ModelFramework::IModelData* modelData() const { return m_modelData; }
    const Expression::IExpression* expression() const { return m_expression; }
    // Replaces the expression until the slot is bound again.
    void setExpression(const Expression::IExpression* expression) { m_expression = expression; }

private:
    // 0 also when the name resolves to nothing; 0x80000000 for an empty name or no collection.
    int32_t bind(PAWidget& widget, const QString& evaluatedName);
    int32_t bindNode(PAWidget& widget, const QByteArray& path);
    int32_t bindParameter(PAWidget& widget, const QByteArray& path);

    QString m_rawName;
    QString m_evaluatedName;
    ModelFramework::IModelDataCollection* m_collection = nullptr;
    std::vector<uint32_t> m_indexAddress;
    ModelFramework::IModelData* m_modelData = nullptr;
    const Expression::IExpression* m_expression = nullptr;
};

} // namespace UIWidgets
