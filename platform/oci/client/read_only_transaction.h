// A transaction that has run nothing but plain queries. PostgreSQL keeps a
// table's read lock until the transaction ends, where Oracle takes none for
// a read: such a transaction is committed in the round trip that exhausts
// or gives back its last cursor, so that an idle session holds no table
// lock and another session's DROP, ALTER or TRUNCATE goes through.
#pragma once

#include <string>
#include <vector>

namespace vlmoci
{

class Connection;

class ReadOnlyTransaction
{
public:
  // The round trip that opened the transaction declared the cursor `name`.
  void began_with_query(const std::string &name)
  {
    reads_only_ = true;
    open_.assign(1, name);
  }
  // The open transaction declared another cursor.
  void cursor_declared(const std::string &name)
  {
    open_.push_back(name);
  }
  // The cursor was read to its end or given back.
  void cursor_ended(const std::string &name);
  // Anything but a plain query ran (DML, FOR UPDATE, LOCK TABLE, a block,
  // a savepoint, SET TRANSACTION), or the transaction ended.
  void clear()
  {
    reads_only_ = false;
    open_.clear();
  }
  // Whether committing now changes nothing the session could see: only
  // reads ran and no cursor declared in the transaction is open (a commit
  // would read such a cursor's rows whole).
  bool may_end() const
  {
    return reads_only_ && open_.empty();
  }
  // Whether the transaction has run nothing but plain queries.
  bool reads_only() const
  {
    return reads_only_;
  }
  // Whether rolling the transaction back loses nothing but the cursor
  // `name` (none when empty): it has only read and holds no other cursor
  // declared in it. A read that fails in it needs no savepoint.
  bool loses_nothing_but(const std::string &name = {}) const
  {
    return reads_only_ && (open_.empty() || (open_.size() == 1 && open_.front() == name));
  }

private:
  bool reads_only_ = false;
  std::vector<std::string> open_; // cursors declared in the transaction, still open
};

// A select-list expression, true when the transaction holds nothing a
// commit would give up: nothing written (no transaction id), no lock but
// read locks on tables, a sequence's lock from drawing its values (which
// no rollback takes back) and the session's own advisory locks (those
// released at commit mark the transaction), no cursor but holdable ones
// and the running statement's, read committed. A block that opened its
// transaction and leaves this true ends it.
extern const char *const kHoldsNothing;

// Commits the connection's transaction when it may end (with the closes of
// the cursors given back); a failure is left for the next call to find.
void end_read_only_transaction(Connection &c);

} // namespace vlmoci
