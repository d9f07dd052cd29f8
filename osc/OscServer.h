// The OSC server: liblo's server thread decodes each message and queues it;
// the UI thread applies the queue at the start of a frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Listens on "PORT" (127.0.0.1 only) or "HOST:PORT". False, with one line on
// stderr, when the text is no such address or the port cannot be bound; the
// program then runs without OSC. Port 0 takes a free one (OscServerPort).
// UI thread.
bool StartOscServer(std::string_view where);
// Stops and joins the server thread; nothing when none runs. UI thread.
void StopOscServer();
// The port the running server listens on, or 0.
int OscServerPort();

// Applies every queued command as the user's own edits would, replies to
// queries, and writes the bad-input line at most once a second. UI thread,
// at the start of a frame.
void ApplyOscCommands(std::uint32_t nowMilliseconds);

// Every address the server answers, one a line, with the parameter names of
// every kind of the kinds table.
std::string OscAddressList();
