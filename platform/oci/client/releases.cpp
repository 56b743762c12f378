#include "client/releases.h"

#include <string>
#include <vector>

namespace vlmoci
{

// Closes the cursors the connection gave back that still exist; the names
// are the layer's own.
std::string close_cursors_command(const std::vector<std::string> &names)
{
  std::string list;
  for (const auto &name : names)
    list += (list.empty() ? "'" : ", '") + name + "'";
  return "DO $$DECLARE name text; BEGIN FOR name IN SELECT c.name FROM pg_cursors c WHERE c.name "
         "IN (" +
         list + ") LOOP EXECUTE 'CLOSE ' || quote_ident(name); END LOOP; END$$";
}

Releases send_releases(Connection &c, Pipeline &pipeline)
{
  Releases sent{c.released_statements().size(), c.closed_cursors().size()};
  for (const auto &name : c.released_statements())
    pipeline.command("DEALLOCATE " + name);
  if (sent.cursors > 0)
    pipeline.command(close_cursors_command(c.closed_cursors()));
  return sent;
}

void read_releases(Connection &c, Pipeline &pipeline, Releases sent)
{
  for (std::size_t i = 0; i < sent.statements; ++i)
    pipeline.next();
  if (sent.cursors > 0)
    pipeline.next();
  auto &released = c.released_statements();
  released.erase(released.begin(), released.begin() + static_cast<std::ptrdiff_t>(sent.statements));
  auto &closed = c.closed_cursors();
  closed.erase(closed.begin(), closed.begin() + static_cast<std::ptrdiff_t>(sent.cursors));
}

} // namespace vlmoci
