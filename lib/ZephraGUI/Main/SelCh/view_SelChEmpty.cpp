/*
 * Paints a plain black page that names the module for which the current channel has no screen.
 * eventOpen takes the module number from the opening properties, getModule hands it back, and
 * paintEvent turns it into text through moduleName.
 */
#include "ZephraGUI/Main/SelCh/view_SelChEmpty.h"

#include "UI/GUISystem/gui_ResourceCache.h"

#include <QPainter>

#include <iterator>

namespace ZEPHRA {

namespace {
    const char* const kModuleNames[] = { "INPUT", "MEMBER", "SEND FROM", "EQ", "GEQ", "FBS", "DYN 1", "DYN 2", "FX",
        "FX1 SEND", "FX2 SEND", "INS FX", "SEND TO", "LEVELER", "DUCKER", "OUTPUT", "ASSIGN", "CH VIEW", "DELAY",
        "AUTO MIXER", "FADER", "LIBRARY" };
    constexpr uint32_t kTextFont = 12;
    const QColor kTextColour(0xb4, 0xb4, 0xb4);
} // namespace

View_SelChEmpty::View_SelChEmpty(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChEmpty"));
}

QString View_SelChEmpty::moduleName(int32_t module)
{
    // The table holds 22 names, so 21 gives "LIBRARY", while 22 and negative numbers give an empty
    // string instead of reading past the array.
    if (module < 0 || module >= static_cast<int32_t>(std::size(kModuleNames)))
        return QString();
    return QLatin1String(kModuleNames[module]);
}

int32_t View_SelChEmpty::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventOpen(rect, properties);
    const QVariant preModule = properties.value(QStringLiteral("_preModule"));
    // An opening without "_preModule" leaves the number from the previous opening in place, so the
    // page keeps naming that module.
    if (preModule.isValid())
        m_preModule = static_cast<int32_t>(preModule.toUInt());
    return result;
}

bool View_SelChEmpty::isBookmarkable() const
{
    // A bookmark would bring back only the notice, not a page with settings.
    return false;
}

int32_t View_SelChEmpty::getModule() const
{
    return m_preModule;
}

void View_SelChEmpty::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setFont(UIWidgets::ResourceCache::instance().font(kTextFont));
    painter.setPen(kTextColour);
    painter.drawText(
        rect(), Qt::AlignCenter, QStringLiteral("This Channel has no %1 screen").arg(moduleName(m_preModule)));
}

} // namespace ZEPHRA
