// Server-side prepared statements and cursors a connection gave back:
// they go with the next round trip that opens a pipeline.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "client/connection.h"
#include "client/pipeline.h"

namespace vlmoci
{

struct Releases {
  std::size_t statements = 0;
  std::size_t cursor_closes = 0; // commands
};

// Closes those of the named cursors that still exist.
std::string close_cursors_command(const std::vector<std::string> &names);

// Queues DEALLOCATE for the statements and the closes of the cursors the
// connection gave back; what was queued is read back by `read_releases`
// before the pipeline's other results.
Releases send_releases(Connection &c, Pipeline &pipeline);
void read_releases(Connection &c, Pipeline &pipeline, Releases sent);

} // namespace vlmoci
