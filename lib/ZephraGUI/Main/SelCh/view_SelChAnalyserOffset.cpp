/*
 * Makes the label in one call: it binds the parameter to slot 0, sets font, colour and both state
 * pictures, and shows it. Results of the single settings are dropped, so a label comes back even
 * if one of them fails.
 */
#include "ZephraGUI/Main/SelCh/view_SelChAnalyserOffset.h"

#include "ZephraGUI/Common/widget_FocusableLabel.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"

#include <QColor>
#include <QString>

#include <new>

namespace ZEPHRA {
namespace SelChAnalyserOffset {

    Widget_FocusableLabel* create(
        QWidget* parent, const QRect& rect, const char* image, const char* focusImage, Qt::Alignment alignment)
    {
        constexpr int32_t kFontKey = 10;
        // The parent deletes the label, so the caller must not; nothrow turns failed allocation
        // into the null returned below.
        auto* offset = new (std::nothrow) Widget_FocusableLabel(parent);
        if (offset == nullptr)
            return nullptr;
        offset->setGeometry(rect);
        (void)offset->setParameterName(QString::fromLatin1(kParameter), 0, false);
        (void)offset->setFontKey(kFontKey);
        (void)offset->setTextColor(QColor(QStringLiteral("#FFFFFF")));
        (void)offset->setAlignment(alignment);
        (void)offset->setStateStyle(0, QString::fromLatin1(image), QString(), UIWidgets::BackgroundImage,
            QString::fromLatin1(focusImage), QString(), UIWidgets::BackgroundImage);
        for (const char* path : { image, focusImage })
            (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
        // Qt keeps a child hidden if it is added to a parent already on screen, hence the explicit
        // show.
        offset->show();
        return offset;
    }

} // namespace SelChAnalyserOffset
} // namespace ZEPHRA
