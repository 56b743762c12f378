// Connections whose worker runs in this process.
#include "connection/connection_create.h"

// Not built yet: "Function or option not implemented yet".
VL_ERROR_CODE VLS_direct_connect(VL_CONNECTION * /*connection*/, const char * /*server*/,
                                 const char * /*instance*/, const char * /*database*/,
                                 const char * /*dbms_name*/, VL_ERROR * /*error*/,
                                 int32_t * /*old_protocol*/, int32_t * /*shared_memory*/,
                                 const char * /*connection_id*/)
{
  return -83;
}
