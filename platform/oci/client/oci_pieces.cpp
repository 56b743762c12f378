// Piecewise transfer: a dynamic define's value handed out in pieces, and a
// data-at-execute bind's value taken in pieces or through callbacks.
#include "client/handles.h"
#include "client/statement.h"

using vlmoci::checked;
using vlmoci::fail;
using vlmoci::ora_error;

extern "C" {

sword OCIBindDynamic(OCIBind* bindp, OCIError* errhp, void* ictxp, OCICallbackInBind icbfp, void* octxp,
                     OCICallbackOutBind ocbfp) {
  auto* bind = checked<OCIBind>(bindp, OCI_HTYPE_BIND);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!bind || !error) return OCI_INVALID_HANDLE;
  if (!bind->at_exec) return fail(error, ora_error(1008));
  bind->in_callback = icbfp;
  bind->in_context = ictxp;
  bind->out_callback = ocbfp;
  bind->out_context = octxp;
  return OCI_SUCCESS;
}

sword OCIStmtGetPieceInfo(OCIStmt* stmtp, OCIError* errhp, void** hndlpp, ub4* typep, ub1* in_outp,
                          ub4* iterp, ub4* idxp, ub1* piecep) {
  auto* statement = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!statement || !error || !hndlpp || !typep || !in_outp || !iterp || !idxp || !piecep) {
    return OCI_INVALID_HANDLE;
  }
  if (OCIBind* bind = vlmoci::pending_piece_bind(*statement)) {
    *hndlpp = bind;
    *typep = OCI_HTYPE_BIND;
    *in_outp = OCI_PARAM_IN;
    *iterp = 0;
    *idxp = 0;
    *piecep = bind->started ? OCI_NEXT_PIECE : OCI_FIRST_PIECE;
    return OCI_SUCCESS;
  }
  OCIDefine* define = vlmoci::pending_piece_define(*statement);
  if (!define) return fail(error, ora_error(1002));
  *hndlpp = define;
  *typep = OCI_HTYPE_DEFINE;
  *in_outp = OCI_PARAM_OUT;
  *iterp = statement->piece.count;
  *idxp = 0;
  *piecep = statement->piece.offset == 0 ? OCI_FIRST_PIECE : OCI_NEXT_PIECE;
  return OCI_SUCCESS;
}

sword OCIStmtSetPieceInfo(void* hndlp, ub4 type, OCIError* errhp, const void* bufp, ub4* alenp,
                          ub1 piece, const void* indp, ub2* rcodep) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!error) return OCI_INVALID_HANDLE;
  if (type == OCI_HTYPE_BIND) {
    auto* bind = checked<OCIBind>(hndlp, OCI_HTYPE_BIND);
    if (!bind) return OCI_INVALID_HANDLE;
    if (!bind->at_exec || bind->complete) return fail(error, ora_error(1002));
    if (indp && *static_cast<const sb2*>(indp) < 0) bind->null = true;
    if (alenp && *alenp > 0) {
      if (!bufp) return fail(error, ora_error(3115));
      bind->pieces.append(static_cast<const char*>(bufp), *alenp);
    }
    bind->started = true;
    bind->complete = piece == OCI_LAST_PIECE || piece == OCI_ONE_PIECE;
    if (rcodep) *rcodep = 0;
    return OCI_SUCCESS;
  }
  if (type != OCI_HTYPE_DEFINE) return fail(error, ora_error(3001));
  auto* define = checked<OCIDefine>(hndlp, OCI_HTYPE_DEFINE);
  if (!define || !define->statement) return OCI_INVALID_HANDLE;
  OCIStmt& statement = *define->statement;
  if (vlmoci::pending_piece_define(statement) != define) return fail(error, ora_error(1002));
  vlmoci::PendingPiece& p = statement.piece;
  p.buffer_set = true;
  p.buffer = const_cast<void*>(bufp);
  p.length = alenp;
  p.indicator = const_cast<void*>(indp);
  p.return_code = rcodep;
  p.piece = piece;
  return OCI_SUCCESS;
}

}  // extern "C"
