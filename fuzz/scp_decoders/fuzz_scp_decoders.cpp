// Arbitrary bytes, read as UTF-8, into the RAW and the JSON line decoder. Every completed
// command stays within the decoder's rooms, every element kind decodes every token (and the
// position past the last) within its own rooms, encodes into a small ring without passing it,
// and a server command decodes the line by position or name.
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpElementArray.h"
#include "scp/ScpElementBinary.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerCommand.h"

#include "klib/KUnicode.h"

#include <cstddef>
#include <cstdint>

namespace {

// Runs the same input through two decoders, one after the other. Bytes become code points, code
// points are fed one at a time, and when the decoder reports a complete command its token store
// and key table are checked before a reset clears them for the next one. The tokens are then
// decoded by separate elements at each position and by a whole command, and the separate elements
// are encoded again in four forms. The ring is kept small so that long values run into its end.
constexpr uint32_t kRingCapacity = 64;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A command with one element of each single kind and a repeating array.
class FuzzCommand : public SCP::ScpServerCommand
{
public:
    // The list holds pointers to this object's own members, and the push order gives each element
    // its position: word is first, the array last.
    FuzzCommand() : m_values(8)
    {
        m_command.setText("fuzz");
        add(m_word, "word");
        add(m_text, "text");
        add(m_number, "x");
        add(m_meter, "meter");
        add(m_value, "value");
        add(m_values, "values", SCP::ScpElementList::kRequest | SCP::ScpElementList::kRepeat);
    }

    void checkRooms() const
    {
        check(m_word.getText().length() <= SCP::ScpTextElement::kTextRoom);
        check(m_text.getText().length() <= SCP::ScpTextElement::kTextRoom);
        // The capacity must still be 8 after decoding, so surplus values may not make the array
        // grow.
        check(m_values.getCount() <= m_values.getCapacity() && m_values.getCapacity() == 8);
    }

private:
    // The name is what a keyed line is matched against. The default flag is the one checkCommand
    // later passes to isComplete.
    void add(SCP::ScpElement& element, const char* name, uint8_t flags = SCP::ScpElementList::kRequest)
    {
        element.setName(name);
        check(m_elements.push(&element, flags) == SCP::kScpOk);
    }

    SCP::ScpElementAlNum m_word;
    SCP::ScpElementString m_text;
    SCP::ScpElementSubAddress m_number;
    SCP::ScpElementMeter m_meter;
    SCP::ScpElementParameter m_value;
    SCP::ScpElementArray<SCP::ScpElementInteger> m_values;
};

// Running out of room and refusing are valid outcomes of an encode; another code traps.
bool isEncodeResult(int32_t result)
{
    return result == SCP::kScpOk || result == SCP::kScpRingFull || result == SCP::kScpRefused;
}

// Two flags give four forms. Each gets a fresh ring, so one form's output cannot use up the room
// of the next.
void encodeEveryForm(const SCP::ScpElement& element)
{
    for (int32_t json = 0; json <= 1; ++json) {
        for (int32_t utf8 = 0; utf8 <= 1; ++utf8) {
            SCP::ScpOutputRing ring;
            check(ring.allocate(0, kRingCapacity) == 0);
            check(isEncodeResult(element.encode(json, utf8, ring)));
            check(ring.count() <= kRingCapacity);
        }
    }
}

// The element is encoded even when decode failed, so a failed decode must still leave it in a
// state that can be encoded.
void decodeAndEncode(SCP::ScpElement& element, const SCP::ScpTokenStore& tokens)
{
    const int32_t result = element.decode(tokens);
    check(result <= SCP::kScpAdjusted);
    encodeEveryForm(element);
}

// The single elements are new on each call, but values belongs to the caller and is decoded into
// again at each position, so its count must stay within capacity over repeated decodes.
void checkElementsOn(SCP::ScpTokenStore& tokens, SCP::ScpElementArray<SCP::ScpElementParameter>& values)
{
    SCP::ScpElementAlNum word;
    SCP::ScpElementString text;
    SCP::ScpElementInteger number;
    SCP::ScpElementMeter meter;
    SCP::ScpElementSubAddress index;
    SCP::ScpElementParameter value;
    SCP::ScpElementBinary binary;
    SCP::ScpElement* const elements[] = {&word, &text, &number, &meter, &index, &value, &binary};
    for (SCP::ScpElement* element : elements)
        decodeAndEncode(*element, tokens);
    check(word.getText().length() <= SCP::ScpTextElement::kTextRoom);
    check(text.getText().length() <= SCP::ScpTextElement::kTextRoom);
    // The block size is fixed: it must not depend on the token or on whether decoding succeeded.
    check(binary.getSize() == SCP::ScpElementBinary::kDecodeBlockSize);
    const int32_t added = values.decode(tokens);
    check(added <= SCP::kScpAdjusted);
    check(values.getCount() <= values.getCapacity());
    encodeEveryForm(values);
}

void checkCommand(SCP::ScpAbstractDecoder& decoder)
{
    SCP::ScpTokenStore& tokens = decoder.tokens();
    const SCP::ScpUnicodeStringTable& keys = decoder.keyTable();
    const uint32_t count = tokens.tokenCount();
    // One slot is kept back because count tokens need count + 1 offsets, the last marking the end.
    // Three tokens use offsets 0 to 3.
    check(count <= SCP::ScpAbstractDecoder::kOffsetSlots - 1);
    check(tokens.text().length() <= SCP::ScpAbstractDecoder::kTextRoom);
    // Offsets rise strictly, so even an empty token takes up at least one position.
    for (uint32_t k = 0; k < count; ++k)
        check(tokens.tokenOffset(k) < tokens.tokenOffset(k + 1));
    check(static_cast<uint32_t>(tokens.tokenOffset(count)) <= tokens.text().length());
    // The JSON limits are applied to both decoders' key tables.
    check(keys.count() <= SCP::ScpDecoderJSON::kKeySlots);
    for (uint32_t i = 0; i < keys.count(); ++i) {
        check(keys.get(i)->length() <= SCP::ScpDecoderJSON::kKeyRoom);
        check(keys.get(i)->length() > 0);
    }

    SCP::ScpElementArray<SCP::ScpElementParameter> values(8);
    // With three tokens k runs 0 to 3, and at 3 the elements must cope with having no token.
    for (uint32_t k = 0; k <= count; ++k) {
        tokens.setCurrentIndex(k);
        checkElementsOn(tokens, values);
    }

    FuzzCommand command;
    const int32_t decoded = command.decode(decoder.keyTable(), tokens);
    check(decoded == SCP::kScpOk || decoded == SCP::kScpUndecodable);
    command.checkRooms();
    // The answer depends on the input, so the call is made just to run it.
    static_cast<void>(command.isComplete(SCP::ScpElementList::kRequest));
}

void feedAll(SCP::ScpAbstractDecoder& decoder, const uint8_t* data, size_t size)
{
    decoder.reset();
    size_t position = 0;
    while (position < size) {
        KLIB::KUnicode character;
        uint32_t consumed = 0;
        static_cast<void>(character.decodeUtf8(data + position, static_cast<uint32_t>(size - position), &consumed));
        // Invalid bytes may consume nothing; stepping by one then keeps the loop moving. From
        // position 5, a three-byte character leads to 8 and a consumed count of 0 leads to 6.
        position += consumed > 0 ? consumed : 1;
        const int32_t result = decoder.feed(static_cast<int32_t>(character.getCodePoint()));
        // After kScpBadText the decoder is not reset, so it must recover by itself from the
        // characters that follow.
        check(result == SCP::ScpAbstractDecoder::kContinue || result == SCP::ScpAbstractDecoder::kCommandComplete ||
              result == SCP::kScpBadText);
        if (result == SCP::ScpAbstractDecoder::kCommandComplete) {
            checkCommand(decoder);
            decoder.reset();
            // Text, keys or an overflow mark left over from one command would leak into the next.
            check(!decoder.hasOverflow() && decoder.tokens().tokenCount() == 0 && decoder.keyTable().count() == 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SCP::ScpDecoderRAW raw;
    feedAll(raw, data, size);
    SCP::ScpDecoderJSON json;
    feedAll(json, data, size);
    return 0;
}
