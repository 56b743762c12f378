// The savepoint a statement runs under inside a transaction, so that a
// failure undoes only that statement.
#pragma once

namespace vlmoci
{

constexpr const char *kSavepoint = "SAVEPOINT vlm_statement";
constexpr const char *kRelease = "RELEASE SAVEPOINT vlm_statement";
constexpr const char *kUndo =
    "ROLLBACK TO SAVEPOINT vlm_statement; RELEASE SAVEPOINT vlm_statement";

} // namespace vlmoci
