// Calls whose features the layer does not serve yet: callbacks of data at
// execute. Each answers
// ORA-03001 (unimplemented feature), as unsupported modes do.
#include "client/handles.h"

using vlmoci::checked;

namespace {

sword unimplemented(OCIError* errhp) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!error) return OCI_INVALID_HANDLE;
  error->last = vlmoci::ora_error(3001);
  return OCI_ERROR;
}

}  // namespace

extern "C" {

sword OCIBindDynamic(OCIBind*, OCIError* errhp, void*, OCICallbackInBind, void*, OCICallbackOutBind) {
  return unimplemented(errhp);
}

}  // extern "C"
