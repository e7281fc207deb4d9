#pragma once

#include <cstdint>

// The messenger between the console's threads and the diagnostics thread "Diag": the fixed
// table of hardware check commands, their control codes, name <-> number conversion and the
// messages that start checks and report their results. Every send waits while the receiver's
// ring is full; the result is that of the send. No "Diag" thread runs in the editor, so the
// thread layer's null thread takes the messages and answers 0.
namespace DBGC {

constexpr int32_t kDiagInit = 0x7fffffff;
constexpr int32_t kDiagStart = 0x7ffffffe;
constexpr int32_t kDiagAbort = 0x7ffffffd;
constexpr int32_t kDiagEnd = 0x7ffffffb;

constexpr int32_t kDiagCommandCount = 81;
constexpr int32_t kDiagNoCommand = -1;

constexpr const char* kDiagThreadName = "Diag";
constexpr int32_t kDiagCommandMessageId = 0x10000000;
constexpr int32_t kDiagMessageMessageId = 0x10000001;
constexpr int32_t kDiagResultMessageId = 0x10000002;
// Sequence number of a result that answers no numbered command.
constexpr uint32_t kDiagNoSequence = 0xFFFFFFFFu;

// One row of the table; the thread names (unused ones null) are documentation only.
struct DiagCommandRow {
    int32_t index;
    int32_t category;
    const char* name;
    const char* threads[4];
};

// Rows 0..80 in index order, then a terminating row (index -1, null name).
const DiagCommandRow* getDiagCommandTable();

// Control names first, then the first row whose name matches; letter case is ignored.
// -1 for null or an unknown name.
int32_t diagCommandIndex(const char* name);
// The control code's or row's name; null for negative, unknown or out-of-table numbers.
const char* diagCommandName(int32_t code);

// Null argument: 0x80000000, nothing sent.
int32_t sendDiagCommand(const char* commandName);
int32_t sendDiagMessage(const char* text);
// A null text is sent as the empty text.
int32_t sendDiagResultByName(const char* commandName, uint32_t sequenceNo, int32_t result, const char* text);
// With the name of the code or index; an unknown one sends nothing and answers 0x80000000.
int32_t sendDiagResult(int32_t code, uint32_t sequenceNo, int32_t result, const char* text);
int32_t sendDiagResultWithoutSequence(int32_t code, int32_t result, const char* text);

} // namespace DBGC
