/*
 * Shows arbitrary widgets as rows of an inner PAListCore, which is resized with this widget and
 * whose selection and press signals are passed on as its own.
 */
#include "UI/GUIWidget/gui_PAList.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAListCore.h"

#include <QListWidgetItem>
#include <QResizeEvent>

namespace UIWidgets {

PAList::PAList(QWidget* parent)
    : PAWidget(parent)
    , m_core(new PAListCore(this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_core, &QListWidget::itemSelectionChanged, this, &PAList::itemSelectionChanged);
    connect(m_core, &QListWidget::itemPressed, this, &PAList::itemPressed);
}

int32_t PAList::addItemWidget(QWidget* widget)
{
    // A null widget adds no row, yet the answer is still kResultOk.
    if (m_core == nullptr || widget == nullptr)
        return kResultOk;
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QListWidgetItem(m_core);
    item->setSizeHint(widget->sizeHint());
    m_core->setItemWidget(item, widget);
    return kResultOk;
}

int PAList::currentRow() const
{
    return m_core != nullptr ? m_core->currentRow() : 0;
}

void PAList::resizeEvent(QResizeEvent* event)
{
    if (m_core != nullptr)
        m_core->setGeometry(rect());
    PAWidget::resizeEvent(event);
}

} // namespace UIWidgets
