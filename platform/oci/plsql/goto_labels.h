// GOTO in PL/SQL blocks, which PL/pgSQL lacks, as labelled blocks and loops.
//
// A GOTO may reach a label of its own statement list or of one enclosing
// it (out of loops, blocks, IF branches and handlers). A jump forward wraps
// the statements from the one holding the GOTO up to the label in a
// labelled block it leaves ("EXIT vlm_goto_n"); a jump back wraps the
// statements from the label to the one holding the GOTO in a labelled loop
// it starts again ("CONTINUE vlm_goto_n"). Labels before plain statements,
// which PL/pgSQL does not take, are dropped.
#pragma once

#include "sql/token.h"

namespace vlmoci::plsql
{

// Returned for a GOTO whose label is not in its statement list or an
// enclosing one (into a loop, an IF branch or a nested block, out of a
// subprogram), or that wraps cannot express: ORA-06550 with PLS-00375.
constexpr int kIllegalGoto = -375;

// Rewrites the GOTOs of a block's tokens (comments removed) in place;
// returns 0 or kIllegalGoto. Text without GOTO is left as it stands.
int rewrite_gotos(sql::Tokens &tokens);

} // namespace vlmoci::plsql
