/*
 * Keeps the two channels, the row and the link state of one mark, and draws the link image for the
 * states that show a link. It observes the stereo relation of mixes and matrices from construction
 * to destruction, and passes a change on as a signal without working out the new state itself.
 */
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"

#include "editor/ChNames/PeelParameterFacade.h"

#include <QPainter>
#include <QPixmap>

namespace ZEPHRA {

namespace {
    const QPixmap& linkImage()
    {
        // Built at the first paint and shared by the icons, since a QPixmap needs the running GUI
        // application.
        static const QPixmap image(QStringLiteral(":/Editor/ChNames/link_on"));
        return image;
    }
}

ZephraEditorChNamesStLinkIcon::ZephraEditorChNamesStLinkIcon(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    PeelParameterFacade& facade = PeelParameterFacade::getInstance();
    PeelKeySet keys;
    facade.addObservedKey(keys, kPeelMix, kPeelRelation);
    facade.addObservedKey(keys, kPeelMatrix, kPeelRelation);
    facade.addObserver(this, keys);
}

ZephraEditorChNamesStLinkIcon::~ZephraEditorChNamesStLinkIcon()
{
    // The facade was given this pointer, so it must be dropped before the object goes.
    PeelParameterFacade::getInstance().removeObserver(this);
}

int32_t ZephraEditorChNamesStLinkIcon::setChannels(const ZephraChInfo& first, const ZephraChInfo& second)
{
    if (!first.isValid() || !second.isValid())
        return kFailed;
    // Counts on a copy, so that `first` stays as it was for the comparison and the store.
    ZephraChInfo next = first;
    next.increment();
    if (next != second)
        return kFailed;
    m_first = first;
    m_second = second;
    return 0;
}

int32_t ZephraEditorChNamesStLinkIcon::setLinkState(int32_t state)
{
    if (state < kAlwaysStereo || state > kHidden)
        return kFailed;
    m_linkState = state;
    return 0;
}

int32_t ZephraEditorChNamesStLinkIcon::setRow(int row)
{
    if (row < 0)
        return kFailed;
    m_row = row;
    return 0;
}

void ZephraEditorChNamesStLinkIcon::onParameterChanged(PEEL::ParameterAccessor)
{
    emit linkStatusChanged();
}

void ZephraEditorChNamesStLinkIcon::paintEvent(QPaintEvent*)
{
    if (m_linkState != kAlwaysStereo && m_linkState != kLinked)
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, linkImage());
}

} // namespace ZEPHRA
