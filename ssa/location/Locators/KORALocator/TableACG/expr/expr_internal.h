// The entry kinds of expressions and the parser's inner call that
// parameters of function calls share.
#ifndef KORAGEO_EXPR_INTERNAL_H
#define KORAGEO_EXPR_INTERNAL_H

#include "korageo_expr.h"

#include <cstddef>
#include <cstdint>

namespace korageo
{

inline const char *const kExprExecLabel = "ssa/location/Locators/KORALocator/TableACG/ExprExec";
inline const char *const kExprEntryLabel = "ssa/location/Locators/KORALocator/TableACG/ExprEntry";

struct StringEntry {
  ExprEntry ops;
  char *Text;
};

struct VarEntry {
  ExprEntry ops;
  char Name[32];
  CfgVar *Var;
  SrcColumnRef *Ref; // set when the dependencies are collected
  char ValueBuf[256];
};

struct FunctionEntry {
  ExprEntry ops;
  char Name[32];
  CfgVar *FuncVar;
  CfgFunction *Function; // taken on first use; the variable's
  char *Result;
  int32_t ResultSize;
  List *ParamList;
  int32_t *Prop; // the configuration's spelling threshold, or NULL
};

struct MatchKeyEntry {
  ExprEntry ops;
  char Name[12];
  int32_t Dirty;
  char retbuf[256];
};

// Parses `text` into `list`; on a syntax or reference error answers
// LE_VLMACG_INVALID_EXPR with `*fault` the position (in characters from 0).
int32_t parse_expression(List *list, List *variables, TableACGCfg *cfg, const char *text,
                         size_t *fault);

// The variable named `name` (any case, any kind) of a variable list.
CfgVar *find_variable(List *variables, const char *name);

} // namespace korageo

#endif
