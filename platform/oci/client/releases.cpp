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
  Releases sent{c.released_statements().size(), 0};
  for (const auto &name : c.released_statements())
    pipeline.command("DEALLOCATE " + name);
  for (const std::string &close : c.take_cursor_closes()) {
    pipeline.command(close);
    ++sent.cursor_closes;
  }
  return sent;
}

void read_releases(Connection &c, Pipeline &pipeline, Releases sent)
{
  for (std::size_t i = 0; i < sent.statements + sent.cursor_closes; ++i)
    pipeline.next();
  auto &released = c.released_statements();
  released.erase(released.begin(), released.begin() + static_cast<std::ptrdiff_t>(sent.statements));
}

} // namespace vlmoci
