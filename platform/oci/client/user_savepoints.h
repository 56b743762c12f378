// The user's own savepoints: SAVEPOINT name and ROLLBACK [WORK] TO
// [SAVEPOINT] name. They run apart from the savepoint each statement runs
// under, whose release would drop every savepoint made after it.
#ifndef VLM_PLATFORM_OCI_CLIENT_USER_SAVEPOINTS_H
#define VLM_PLATFORM_OCI_CLIENT_USER_SAVEPOINTS_H

#include <string>
#include <string_view>

#include "client/ora_error.h"

namespace vlmoci
{

class Connection;

struct SavepointCommand {
  enum class Kind { None, Establish, RollBackTo } kind = Kind::None;
  std::string name; // as the server stores it: upper case unless quoted
  OraError error;   // a malformed command: ORA-00931 or ORA-00933
};

// Reads a statement's text; Kind::None for any other statement.
SavepointCommand read_savepoint_command(std::string_view text);

// Runs a command that read without error. A savepoint opens the
// transaction if none is open; rolling back to one not made in this
// transaction is ORA-01086 and leaves the transaction as it was.
OraError run_savepoint_command(Connection &c, const SavepointCommand &command);

} // namespace vlmoci

#endif
