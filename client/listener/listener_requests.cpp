// XDR filters of the listener's records and their framing on a raw socket.
#include "vlm_fdio.h"
#include "vlm_listener.h"

#include <cstring>

namespace
{

// A string field; on encoding a NULL pointer travels as "".
bool_t xdr_text(XDR *xdrs, char **text, u_int maximum)
{
  if (xdrs->x_op == XDR_ENCODE && *text == nullptr) {
    char empty[] = "";
    char *pointer = empty;
    return xdr_string(xdrs, &pointer, maximum);
  }
  return xdr_string(xdrs, text, maximum);
}

// A string decoded into a fixed buffer of the record.
bool_t xdr_message(XDR *xdrs, char *buffer)
{
  char *pointer = buffer;
  return xdr_string(xdrs, &pointer, VLS_LISTENER_MESSAGE_SIZE - 1);
}

template <typename Record, typename Filter>
VL_ERROR_CODE send_framed(int descriptor, Record *record, Filter filter)
{
  char body[VLS_LISTENER_REQUEST_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool encoded = filter(&xdrs, record) != 0;
  int length = static_cast<int>(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  if (!encoded)
    return -10;

  char word[4];
  xdrmem_create(&xdrs, word, sizeof word, XDR_ENCODE);
  xdr_int(&xdrs, &length);
  xdr_destroy(&xdrs);
  if (CH_writen(descriptor, word, 4) != 4 || CH_writen(descriptor, body, length) != length)
    return -10;
  return 0;
}

bool_t command_text(XDR *xdrs, char **text)
{
  return xdr_text(xdrs, text, VLS_LISTENER_COMMAND_MAX);
}

} // namespace

extern "C" bool_t xdr_id_type(XDR *xdrs, id_type *value)
{
  return xdr_int(xdrs, value);
}

extern "C" bool_t xdr_client_user_info(XDR *xdrs, client_user_info *info)
{
  return xdr_text(xdrs, &info->user, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &info->password, VLS_LISTENER_STRING_MAX);
}

extern "C" bool_t xdr_req4io(XDR *xdrs, req4io *request)
{
  return xdr_id_type(xdrs, &request->kind) &&
         xdr_text(xdrs, &request->sysname, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->nodename, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->database, VLS_LISTENER_STRING_MAX) &&
         xdr_int(xdrs, &request->reserved) && xdr_client_user_info(xdrs, &request->user_info) &&
         xdr_int(xdrs, &request->release);
}

extern "C" bool_t xdr_reqasvio(XDR *xdrs, reqasvio *request)
{
  return xdr_id_type(xdrs, &request->kind) &&
         xdr_text(xdrs, &request->text1, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->text2, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->text3, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->text4, VLS_LISTENER_STRING_MAX) &&
         xdr_text(xdrs, &request->short_text, VLS_LISTENER_SHORT_MAX) &&
         xdr_int(xdrs, &request->long_b) && xdr_int(xdrs, &request->long_a) &&
         xdr_int(xdrs, &request->int_c) && xdr_client_user_info(xdrs, &request->user_info) &&
         xdr_int(xdrs, &request->long_d);
}

extern "C" bool_t xdr_open_res_old(XDR *xdrs, open_res *reply)
{
  return xdr_id_type(xdrs, &reply->status) && xdr_id_type(xdrs, &reply->server_pid) &&
         xdr_id_type(xdrs, &reply->reserved1) && xdr_int(xdrs, &reply->release) &&
         xdr_int(xdrs, &reply->port) && xdr_int(xdrs, &reply->reserved2) &&
         xdr_int(xdrs, &reply->reserved3) && xdr_int(xdrs, &reply->mode) &&
         xdr_int(xdrs, &reply->xdr);
}

extern "C" bool_t xdr_open_res(XDR *xdrs, open_res *reply)
{
  return xdr_open_res_old(xdrs, reply) && xdr_int(xdrs, &reply->error) &&
         xdr_int(xdrs, &reply->ext_error) && xdr_message(xdrs, reply->message1) &&
         xdr_message(xdrs, reply->message2);
}

extern "C" VL_ERROR_CODE VLS_send_xdr_request(int descriptor, req4io *request)
{
  return send_framed(descriptor, request, xdr_req4io);
}

extern "C" VL_ERROR_CODE VLS_send_asvxdr_request(int descriptor, reqasvio *request)
{
  return send_framed(descriptor, request, xdr_reqasvio);
}

extern "C" VL_ERROR_CODE VLS_send_asv_command(int descriptor, char **text)
{
  return send_framed(descriptor, text, command_text);
}

extern "C" VL_ERROR_CODE VLS_retrieve_xdr_result(int descriptor, open_res *reply)
{
  char word[4];
  if (CH_readn(descriptor, word, 4) != 4)
    return -10;
  XDR xdrs;
  int length = 0;
  xdrmem_create(&xdrs, word, sizeof word, XDR_DECODE);
  xdr_int(&xdrs, &length);
  xdr_destroy(&xdrs);
  if (length == 1)
    return -88; // the listener does not serve this client
  if (length < 0 || length > VLS_LISTENER_REPLY_SIZE)
    return -1;

  char body[VLS_LISTENER_REPLY_SIZE];
  if (CH_readn(descriptor, body, length) != length)
    return -10;
  xdrmem_create(&xdrs, body, static_cast<u_int>(length), XDR_DECODE);
  VL_ERROR_CODE status = 0;
  if (!xdr_open_res(&xdrs, reply)) {
    xdr_setpos(&xdrs, 0);
    if (!xdr_open_res_old(&xdrs, reply)) {
      status = -1;
    } else {
      reply->error = reply->status;
      if (reply->status != -51) {
        reply->ext_error = 0;
        reply->message1[0] = '\0';
        reply->message2[0] = '\0';
      }
    }
  }
  xdr_destroy(&xdrs);
  return status;
}
