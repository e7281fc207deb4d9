/*
 * Asks before a scene is stored, recalled or deleted and carries it out on OK. eventOpen picks the
 * mode from "_Mode" and keeps the bank, number, texts and handle that executeOk uses later. While
 * a store is being asked, the relation parameters bound in the constructor report through
 * modelValueChanged and can close the dialog before OK. A successful store or recall also writes
 * the scene's number as the selected scene.
 */
#include "ZephraGUI/Common/view_ConfirmScene.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    // The stereo-pair relations of input channels, mixes and matrices.
    const char* const kRelations[]
        = { "/Mixing/InputChannel/Signal/Relation", "/Mixing/Mix/Signal/Relation", "/Mixing/Matrix/Signal/Relation" };
    // Must equal the number of paths in kRelations: it bounds the loop that binds them and the
    // slots modelValueChanged accepts.
    constexpr uint32_t kRelationSlots = 3;

    QString text(const QVariantMap& properties, const char* key)
    {
        return properties.value(QString::fromLatin1(key)).toString();
    }
} // namespace

View_ConfirmScene::View_ConfirmScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    // Each path's index becomes its slot number, the one modelValueChanged gets back.
    for (uint32_t slot = 0; slot < kRelationSlots; ++slot)
        setParameterName(QString::fromLatin1(kRelations[slot]), slot, false);
}

int32_t View_ConfirmScene::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    if (result < 0)
        return result;
    const QString mode = text(properties, "_Mode");
    const QVariant bank = properties.value(QStringLiteral("_Bank"));
    m_bank = readEnumParameter(bank, SceneItemCacheList::kBankA);
    QString question;
    if (mode == QLatin1String("store")) {
        m_mode = kStore;
        m_number = text(properties, "_Number");
        // A store cannot go on without a number. A recall is not checked here, so a handle that
        // cannot be recalled shows as a warning after OK.
        if (m_number.isEmpty())
            return UIWidgets::kResultFailed;
        m_title = text(properties, "_Title");
        m_comment = text(properties, "_Comment");
        question = QStringLiteral("Store to Scene Memory #%1?").arg(m_number);
    } else if (mode == QLatin1String("recall")) {
        m_mode = kRecall;
        m_number = text(properties, "_Number");
        m_item = readHandleParameter(properties.value(QStringLiteral("_Handle")));
        question = QStringLiteral("Recall Scene #%1?").arg(m_number);
    } else if (mode == QLatin1String("delete")) {
        m_mode = kDelete;
        m_title = text(properties, "_Title");
        m_item = readHandleParameter(properties.value(QStringLiteral("_Handle")));
        // Checked before asking, since the handle alone tells removeScene what to delete; the
        // title is only shown.
        if (!m_item.isValid())
            return UIWidgets::kResultFailed;
        question = QStringLiteral("Delete?\n%1").arg(m_title);
    } else {
        return UIWidgets::kResultFailed;
    }
    setButtonMode(kCancelAndOk);
    setMessage(question);
    readRequestClose(properties);
    setIconType(kIconWarning);
    return result;
}

int32_t View_ConfirmScene::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractConfirmation::modelValueChanged(slot, modelData);
    if (m_mode != kStore || slot >= kRelationSlots || modelData == nullptr)
        return result;
    // Only a non-zero relation abandons the store; zero leaves the question open. The keyboard
    // page is closed too, as the title being entered belongs to the abandoned store.
    if (modelData->getValue(0, nullptr, nullptr).getInteger() != 0) {
        guiSystem().closeView(QStringLiteral("LayerConfirmation"), QStringLiteral("View_ConfirmScene"), true);
        guiSystem().closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_KeyboardScene"), true);
    }
    return result;
}

int32_t View_ConfirmScene::executeOk()
{
    const QByteArray number = m_number.toLocal8Bit();
    switch (m_mode) {
    case kStore: {
        // The temporary UTF-8 arrays live until the whole call has returned, so their pointers are
        // valid throughout it.
        const int32_t stored
            = storeScene(m_bank, number.constData(), m_title.toUtf8().constData(), m_comment.toUtf8().constData());
        if (stored < 0) {
            // The negative result carries the reason, which selects the warning.
            showWarning(storeFailureWarning(stored));
        } else {
            writeSelectedScene();
            showWarning("WMID_STORED_SCENE");
        }
        break;
    }
    case kRecall:
        // The selected scene is written only after success, so a failed recall leaves the former
        // selection in place.
        if (recallScene(m_bank, m_item) < 0)
            showWarning("WMID_CANNOT_RECALL");
        else
            writeSelectedScene();
        break;
    case kDelete:
        showWarning(removeScene(m_bank, m_item) < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_DELETE");
        break;
    default:
        break;
    }
    // Reached after success and failure alike: the dialog closes and the warning tells the result.
    closeRequestedView();
    return closeView();
}

int32_t View_ConfirmScene::writeSelectedScene()
{
    // Declared before address, which is given a pointer to it, so that it is destroyed after it.
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Scene/SelectedScene");
    const QByteArray number = m_number.toLocal8Bit();
    // The length is passed along with the text, in bytes of the local encoding and not in
    // characters.
    return address.setValue(KVariant(number.constData(), static_cast<uint32_t>(number.size())), 0);
}

} // namespace ZEPHRA
