#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

// The shipped model with its link plug-ins, link nodes, channel-link engine and API running as
// the device-control thread builds them: once per program, taken down after the last test (the
// broker and the links keep referring to it until then).
namespace ConsoleGUITest {

// `beforeLinks` runs once the fields are open and before the link nodes and the channel-link
// engine are built: the place for the pairs and link groups a loaded project would bring.
// Later calls do nothing.
void startLinkedShippedModel(const std::function<void()>& beforeLinks = {});

// A write straight into the running "Mixing" field (indexes up to five, the rest 0), as a loaded
// project leaves the model.
void writeShippedField(const char* path, std::initializer_list<uint32_t> indexes, uint32_t value);

// The channel-link engine's pass over the model's changes, as the device-control thread runs it
// when changes arrive (patches, groups and Gain Unlink are read there).
void runChannelLinkPass();

} // namespace ConsoleGUITest
