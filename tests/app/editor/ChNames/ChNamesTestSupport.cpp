/*
 * Gives the channel-names tests a direct path to the stored "Mixing" values and a running facade
 * around each test. Suite setup binds storage, initial values and artwork on top of the console
 * environment; per-test setup then starts the facade and teardown stops it.
 */
#include "ChNamesTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "editor/ChNames/PeelParameterFacade.h"

namespace ChNamesTest {

MixingElement::MixingElement(const char* path, int32_t channel)
    : m_address(ConsoleGUITest::shippedField(MMSFUNC::FieldCollectionForPZ::kMixingRow), nullptr, path)
{
    m_address.setIndex(0, channel);
}

QString MixingElement::text() const
{
    const KVariant value = m_address.value();
    // A value of another type reads as an empty string, just like stored empty text.
    return value.getType() == KVariant::TypeString ? QString::fromUtf8(value.getString()) : QString();
}

void MixingElement::write(const QString& text)
{
    // Named so the buffer outlives the KVariant built from its pointer; the size counts UTF-8
    // bytes, not characters.
    const QByteArray bytes = text.toUtf8();
    EXPECT_EQ(m_address.setValue(KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size())), 0), 0);
}

void ChNamesFixture::SetUpTestSuite()
{
    ConsoleGUITest::ConsoleGUIFixture::SetUpTestSuite();
    // The console's label defaults and permission check, as the program binds them.
    MMSFUNC::bindConsoleStorage();
    ZEPHRA::installInitialValues();
    ZephraArtwork::registerArtwork();
}

void ChNamesFixture::SetUp()
{
    ConsoleGUITest::ConsoleGUIFixture::SetUp();
    ASSERT_EQ(ZEPHRA::PeelParameterFacade::getInstance().start(), 0);
}

void ChNamesFixture::TearDown()
{
    ZEPHRA::PeelParameterFacade::getInstance().stop();
}

} // namespace ChNamesTest
