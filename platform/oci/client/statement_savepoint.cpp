#include "client/statement_savepoint.h"

#include "client/connection.h"
#include "client/pipeline.h"

namespace vlmoci
{

void prepare_savepoint_statements(Connection &c)
{
  // Outside a transaction a refusal undoes nothing.
  if (c.savepoint_statements_prepared() || c.lost() || c.in_transaction())
    return;
  Pipeline pipeline(c.pg());
  if (!pipeline.prepare(kSavepointStatement, kSavepoint, {}) ||
      !pipeline.prepare(kReleaseStatement, kRelease, {}) || !pipeline.sync())
    return;
  Result savepoint = pipeline.next();
  Result release = pipeline.next();
  c.savepoint_statements_prepared(savepoint && PQresultStatus(savepoint.get()) == PGRES_COMMAND_OK &&
                                  release && PQresultStatus(release.get()) == PGRES_COMMAND_OK);
}

void send_savepoint(Connection &c, Pipeline &pipeline)
{
  if (c.savepoint_statements_prepared())
    pipeline.execute_prepared(kSavepointStatement, {});
  else
    pipeline.command(kSavepoint);
}

void send_release(Connection &c, Pipeline &pipeline)
{
  if (c.savepoint_statements_prepared())
    pipeline.execute_prepared(kReleaseStatement, {});
  else
    pipeline.command(kRelease);
}

} // namespace vlmoci
