/*
 * A dialog about library presets in which the "_Mode" property decides what is asked and what OK
 * does. eventOpen copies the properties that mode needs into the members and sets the message, the
 * buttons and the icon; the library is not changed before executeOk. executeOk switches on the
 * stored mode to overwrite, recall or delete the item and posts a warning about the outcome. For
 * the two refusal modes it does nothing but close the view.
 */
#include "ZephraGUI/Common/view_ConfirmLibrary.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    // The report shows the title cut to this width in this font.
    constexpr int32_t kTitleWidth = 410;
    constexpr uint32_t kTitleFont = 12;

    QString text(const QVariantMap& properties, const char* key)
    {
        return properties.value(QString::fromLatin1(key)).toString();
    }

    // Enum appears in no parameter, so each caller has to name it; the result becomes the int32_t
    // that the members hold.
    template <typename Enum> int32_t enumOf(const QVariantMap& properties, const char* key)
    {
        return readEnumParameter(properties.value(QString::fromLatin1(key)), static_cast<Enum>(0));
    }

    uint32_t numberOf(const QVariantMap& properties, const char* key)
    {
        return properties.value(QString::fromLatin1(key)).toUInt();
    }

    KVariant local8Bit(const QString& value)
    {
        const QByteArray bytes = value.toLocal8Bit();
        return KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    }
} // namespace

View_ConfirmLibrary::View_ConfirmLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
    // Done in the constructor so that the types are registered before eventOpen reads its
    // properties.
    LibraryItemCacheList::registerMetaTypes();
}

int32_t View_ConfirmLibrary::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    if (result < 0)
        return result;
    const QString mode = text(properties, "_Mode");
    const QVariant handle = properties.value(QStringLiteral("_Handle"));
    // The warning icon serves the modes that ask a question; the refusal branch replaces it. It is
    // applied once after the chain, so an open that fails leaves the icon alone.
    int icon = kIconWarning;
    if (mode == QLatin1String("store")) {
        m_mode = kStore;
        m_bank = enumOf<LibraryItemCacheList::Bank>(properties, "_Bank");
        m_chType = enumOf<LibraryItemCache::ChTypeEnum>(properties, "_ChType");
        m_channel = numberOf(properties, "_Channel");
        m_category = enumOf<LibraryItemCache::CategoryEnum>(properties, "_Category");
        m_rating = enumOf<LibraryItemCache::RatingEnum>(properties, "_Rating");
        m_item = readHandleParameter(handle);
        m_title = text(properties, "_Title");
        // Overwriting needs both an item to replace and a title to store under; without either the
        // open fails before the question is set.
        if (!m_item.isValid() || m_title.isEmpty())
            return UIWidgets::kResultFailed;
        m_comment = text(properties, "_Comment");
        setButtonMode(kCancelAndOk);
        setMessage(QStringLiteral("Item Already Exists. Replace it?"));
    } else if (mode == QLatin1String("dontStoreAs") || mode == QLatin1String("dontPaste")) {
        // Both refusals share this branch, as they differ just in the stored mode and the text.
        // They read no item, and the one button left is relabelled "OK".
        const bool store = mode == QLatin1String("dontStoreAs");
        m_mode = store ? kRefusedStore : kRefusedPaste;
        setButtonMode(kCloseOnly);
        setMessage(store ? QStringLiteral("Store Failed.\nOvered Maximum Size 1000.")
                         : QStringLiteral("Paste Failed.\nOvered Maximum Size 1000."));
        icon = kIconError;
        if (UIWidgets::PAButton* close = closeButton())
            close->setText(QStringLiteral("OK"));
    } else if (mode == QLatin1String("recall")) {
        m_mode = kRecall;
        m_bank = enumOf<LibraryItemCacheList::Bank>(properties, "_Bank");
        m_item = readHandleParameter(handle);
        m_title = text(properties, "_Title");
        m_chType = enumOf<LibraryItemCache::ChTypeEnum>(properties, "_ChType");
        m_channel = numberOf(properties, "_Channel");
        m_libType = enumOf<LibraryItemCache::LibTypeEnum>(properties, "_LibType");
        m_chFilter = numberOf(properties, "_ChFilter");
        // The destination, the title and the target channel take no part in the recall itself:
        // recallItem passes them on to reportRecalled. The destination also completes the
        // question.
        m_destination = text(properties, "_Destination");
        m_targetChannel = text(properties, "_TargetSelCh");
        setButtonMode(kCancelAndOk);
        setMessage(QStringLiteral("Recall %1 Parameters from the Library?").arg(m_destination));
    } else if (mode == QLatin1String("delete")) {
        m_mode = kDelete;
        m_bank = enumOf<LibraryItemCacheList::Bank>(properties, "_Bank");
        m_title = text(properties, "_Title");
        m_item = readHandleParameter(handle);
        // The handle identifies the item to delete and the title merely names it in the question,
        // so an invalid handle fails the open while an empty title does not.
        if (!m_item.isValid())
            return UIWidgets::kResultFailed;
        setButtonMode(kCancelAndOk);
        setMessage(QStringLiteral("Delete?\n%1").arg(m_title));
    } else {
        // A mode that matches none of the strings above fails the open.
        return UIWidgets::kResultFailed;
    }
    setIconType(icon);
    return result;
}

int32_t View_ConfirmLibrary::executeOk()
{
    // Changed by a recall alone; how a store or a delete went is told through the warning and not
    // through the return value.
    int32_t recalled = UIWidgets::kResultOk;
    switch (m_mode) {
    case kStore: {
        // The temporary UTF-8 arrays live until the end of this statement, so their pointers hold
        // for the whole call. A negative result is kept because storeFailureWarning picks the
        // warning from it.
        const int32_t stored = storeLibraryItemAs(m_bank, m_item, m_chType, static_cast<int32_t>(m_channel),
            m_title.toUtf8().constData(), m_comment.toUtf8().constData(), getLibraryCategoryKey(m_category), m_rating);
        showWarning(stored < 0 ? storeFailureWarning(stored) : "WMID_STORED_LIBRARY");
        break;
    }
    case kRecall:
        recalled = recallItem();
        break;
    case kDelete:
        showWarning(removeLibraryItem(m_bank, m_item) < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_DELETE");
        break;
    default:
        break;
    }
    // The view closes even after a failed recall. Or-ing keeps the sign bit, so the result is
    // negative if either the close or the recall failed.
    return closeView() | recalled;
}

int32_t View_ConfirmLibrary::recallItem()
{
    const int32_t result = recallLibraryItem(
        m_bank, m_item, m_chType, static_cast<int32_t>(m_channel), m_libType, static_cast<int32_t>(m_chFilter));
    // The failure check comes before the Dante patch check, so a failed Dante patch recall still
    // posts its warning; a successful one ends without a report.
    if (result < 0) {
        showWarning("WMID_CANNOT_RECALL");
        return result;
    }
    if (m_libType == LibraryItemCache::kLibTypeDantePatch)
        return result;
    reportRecalled(m_destination, m_title, m_targetChannel);
    return result;
}

int32_t View_ConfirmLibrary::reportRecalled(const QString& destination, const QString& title, const QString& target)
{
    // The title is shortened as text and encoded afterwards, so the cut cannot fall inside a UTF-8
    // sequence.
    const QByteArray cut = UIWidgets::elideText(title, kTitleFont, kTitleWidth, QStringLiteral("..")).toUtf8();
    // The call takes pointers, so the three values are named locals that last through it. They are
    // passed in the order destination, title, target.
    const KVariant what = local8Bit(destination);
    const KVariant cutTitle(cut.constData(), static_cast<uint32_t>(cut.size()));
    const KVariant where = local8Bit(target);
    return showWarningWithValues("WMID_RECALLED_LIBRARY", &what, &cutTitle, &where);
}

} // namespace ZEPHRA
