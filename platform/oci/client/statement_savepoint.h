// The savepoint a statement runs under inside a transaction, so that a
// failure undoes only that statement.
#pragma once

namespace vlmoci
{

class Connection;
class Pipeline;

constexpr const char *kSavepoint = "SAVEPOINT vlm_statement";
constexpr const char *kRelease = "RELEASE SAVEPOINT vlm_statement";
constexpr const char *kUndo =
    "ROLLBACK TO SAVEPOINT vlm_statement; RELEASE SAVEPOINT vlm_statement";

// The savepoint and its release as statements a connection prepares once,
// so that the server does not parse them again for every statement. Their
// names are outside those of Connection::new_statement_name.
constexpr const char *kSavepointStatement = "vlm_statement_savepoint";
constexpr const char *kReleaseStatement = "vlm_statement_release";

// Prepares both on a connection outside a transaction that has not: one
// round trip. Unless both are made the text is sent instead.
void prepare_savepoint_statements(Connection &c);

// Queues the savepoint, or its release, on the pipeline: one result each.
void send_savepoint(Connection &c, Pipeline &pipeline);
void send_release(Connection &c, Pipeline &pipeline);

} // namespace vlmoci
