// The statements a piece of work sends to the database, recorded at the
// libpq calls that send them and played back on the same sessions: the
// baseline of a bench that compares a worker's operation with its own
// statements sent bare through libpq. A program that links this file
// takes over libpq's sending calls (they pass through to libpq and are
// recorded only between start and stop); it must export its symbols
// (ENABLE_EXPORTS) so that the libraries it loads call them.
#pragma once

#include <cstdint>
#include <string>

namespace bench
{

void libpq_record_start();
void libpq_record_stop();

// How a playback went: the calls sent, the results the database answered
// with an error, and the first such error's message.
struct LibpqReplay {
  int32_t calls = 0;
  int32_t errors = 0;
  std::string first_error;
};

// Sends every recorded call again, in order, on the session it was made on
// (which must still be open), reading all results; statements the record
// prepared are prepared again under names of their own. Fails the bench
// when a recorded session was closed.
LibpqReplay libpq_replay();

} // namespace bench
