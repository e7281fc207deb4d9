#pragma once

#include "scp/adaptor/IParameterAdaptor.h"

namespace SCPMMS {

// The adaptor of every address whose remote value is the model value itself; the console's
// adaptors derive from it and replace single operations.
class ParameterAdaptor : public IParameterAdaptor
{
public:
    // Texts of requests and replies pass through 32-byte buffers.
    static constexpr uint32_t kTextBufferSize = 32;
    // The converter's text options: for a reply, for a value to store.
    static constexpr uint32_t kTextForReply = 1;
    static constexpr uint32_t kTextForStore = 2;

    int32_t setContext(void* context) override;
    int32_t initialize() override;
    bool isAvailable(const void* first, const void* second, const void* third) const override;
    int32_t collectChanges(DeviceControl::IFacade* facade, uint8_t* flag, std::vector<ScpIndexVector>& changes,
                           const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                           uint8_t searchOption) const override;
    int32_t nextChange(DeviceControl::IFacade* facade, uint8_t* flag, uint32_t* indexes, uint32_t* depth,
                       uint32_t capacity, const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                       uint8_t searchOption) const override;
    bool isValidIndex(DeviceControl::IFacade* facade, uint32_t index, const uint32_t* ids,
                      uint32_t depth) const override;

    int32_t setValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                     const KVariant& value) const override;
    int32_t setNormalizedValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                               const Expression::IExpression* converter, const Expression::ValueInfo& info,
                               uint32_t index, uint32_t resolution) const override;
    int32_t setRelativeValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                             const Expression::IExpression* converter, const Expression::ValueInfo& info,
                             int32_t steps, int32_t stepMode, int32_t acceleration) const override;
    int32_t setTextValue(DeviceControl::IFacade* facade, const ScpModelAddress& address, uint8_t origin,
                         const Expression::IExpression* converter, const Expression::ValueInfo& info,
                         const SCP::ScpString& text) const override;

    int32_t getValue(KVariant& value, DeviceControl::IFacade* facade, const ScpModelAddress& address,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info) const override;
    int32_t readValue(KVariant& value, DeviceControl::IFacade* facade, const ScpModelAddress& address) const override;
    int32_t getNormalizedValue(uint32_t& index, uint32_t resolution, DeviceControl::IFacade* facade,
                               const ScpModelAddress& address, const Expression::IExpression* converter,
                               const Expression::ValueInfo& info) const override;
    int32_t getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade, const ScpModelAddress& address,
                         const Expression::IExpression* converter, const Expression::ValueInfo& info) const override;
    int32_t adjustParameterInfo(SCP::ScpParameterInfo& info, DeviceControl::IFacade* facade, const uint32_t* ids,
                                uint32_t depth) const override;

    void* getContext() const { return m_pContext; }

protected:
    // What a request becomes for the model: itself without a converter, the converter's stored
    // text of a text, else the normalised (possibly clamped) number. 0, or 0x80000004.
    static int32_t stageRequest(const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                const KVariant& value, KVariant& staged);
    // Stages the request, writes it and reports 1 when the model or the staging changed it (texts
    // compared too when asked).
    static int32_t stageAndWrite(DeviceControl::IFacade& facade, const ScpModelAddress& address, uint8_t origin,
                                 const Expression::IExpression* converter, const Expression::ValueInfo& info,
                                 const KVariant& value, bool compareTexts);
    // The outcome of a written staged value, as stageAndWrite reports it.
    static int32_t writeOutcome(int32_t written, const KVariant& staged, const KVariant& value, bool compareTexts);
    // The staged value through the facade: 0, 1 when the model limited it, 0x80000000 on failure.
    static int32_t writeStaged(DeviceControl::IFacade& facade, const ScpModelAddress& address, uint8_t origin,
                               const KVariant& staged, int32_t& status);

private:
    void* m_pContext = nullptr;
};

} // namespace SCPMMS
