/* Requests to and replies from the listener program that starts workers:
 * the XDR records, their framing on a raw socket (a 4-byte XDR length,
 * then the XDR body), the administrative request, and how a client
 * reaches or starts a listener. Everything works on plain descriptors. */
#ifndef VLM_LISTENER_H
#define VLM_LISTENER_H

#include "vlm_error.h"

#include <netinet/in.h>
#include <rpc/xdr.h>
#include <stdint.h>
#include <sys/socket.h>
#include <sys/un.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_LISTENER_STRING_MAX      256  /* longest request string */
#define VLS_LISTENER_SHORT_MAX       64   /* the short string of reqasvio */
#define VLS_LISTENER_MESSAGE_SIZE    512  /* reply message buffers */
#define VLS_LISTENER_REQUEST_SIZE    1024 /* largest request body */
#define VLS_LISTENER_REPLY_SIZE      1068 /* largest reply body */
#define VLS_LISTENER_COMMAND_MAX     1024 /* longest text of VLS_send_asv_command */
#define VLS_LISTENER_DEFAULT_SERVICE "ovra_vlm"
#define VLS_LISTENER_DEFAULT_PORT    5151
#define VLS_LISTENER_ATTEMPTS        4

/* Releases that a request announces. */
#define VLS_LISTENER_CLIENT_RELEASE 89003
#define VLS_LISTENER_OLD_RELEASE    3020  /* login retried as an old client */
#define VLS_LISTENER_REMOTE_RELEASE 83001 /* administrative code 606 */
#define VLS_LISTENER_HUB_RELEASE    91003 /* password handed to a local listener */

/* Administrative command codes. */
#define VLS_HUB_PING              0
#define VLS_HUB_STATUS            500
#define VLS_HUB_CONFIGURATION     501
#define VLS_HUB_USERS             502
#define VLS_HUB_STATISTICS        503
#define VLS_HUB_LOCKS             504
#define VLS_HUB_STATE_LOCKS       505
#define VLS_HUB_VARIABLES         506
#define VLS_HUB_TABLE_LOCKS       507
#define VLS_HUB_OBJECT_LOCKS      508
#define VLS_HUB_VERSION_LOCKS     509
#define VLS_HUB_SERVER_CONFIG     510
#define VLS_HUB_VERIFY_CONNECTION 511
#define VLS_HUB_CONTROL_2         600
#define VLS_HUB_CONTROL_3         601
#define VLS_HUB_CONTROL_1         602
#define VLS_HUB_CONTROL_4         603
#define VLS_HUB_CONTROL_5         604
#define VLS_HUB_START_REMOTE      606

/* Worker modes of a reply. */
#define VLS_HUB_MODE_SAME_SOCKET 1
#define VLS_HUB_MODE_UNIX_SOCKET 2
#define VLS_HUB_MODE_TCP         3
#define VLS_HUB_MODE_SHARED_MEM  4

/* Mode 3: the one-time key that the client sends its worker first, before
 * anything else, as the hex characters the answer's message2 holds (no
 * NUL). The worker takes no other connection; a client that sends no key
 * cannot use a TCP worker. */
#define VLS_WORKER_KEY_SIZE 64

typedef int32_t id_type;

typedef struct {
  char *user;
  char *password; /* scrambled; the connection id in the first login request */
} client_user_info;

/* The connection and administrative request. NULL strings travel as "". */
typedef struct {
  id_type kind;   /* 5 (0 to ask for XDR) for a login, -1 administrative */
  char *sysname;  /* operating system name */
  char *nodename; /* host name */
  char *database;
  int32_t reserved;
  client_user_info user_info;
  int32_t release;
} req4io;

/* A second request form, sent as the caller fills it. On the wire long_b
 * goes before long_a. */
typedef struct {
  id_type kind;
  char *text1;
  char *text2;
  char *text3;
  char *text4;
  char *short_text; /* at most 64 characters */
  int32_t long_a;
  int32_t long_b;
  int32_t int_c;
  client_user_info user_info;
  int32_t long_d;
} reqasvio;

/* The listener's reply. */
typedef struct {
  id_type status;     /* 0, or a status code */
  id_type server_pid; /* names the worker's socket "/tmp/s.%u.comm" */
  id_type reserved1;
  int32_t release; /* first login reply: the scramble release */
  int32_t port;    /* worker's TCP port, host order (mode 3) */
  int32_t reserved2;
  int32_t reserved3;
  int32_t mode; /* VLS_HUB_MODE_* */
  int32_t xdr;  /* nonzero: the XDR encoding */
  int32_t error;
  int32_t ext_error;
  char message1[VLS_LISTENER_MESSAGE_SIZE];
  char message2[VLS_LISTENER_MESSAGE_SIZE]; /* success in mode 3: the worker's key */
} open_res;

/* XDR filters: nonzero on success, 0 at the first field that fails. The
 * reply filters decode the messages into the record's own buffers;
 * xdr_open_res_old moves only the first nine integers. */
bool_t xdr_id_type(XDR *xdrs, id_type *value);
bool_t xdr_client_user_info(XDR *xdrs, client_user_info *info);
bool_t xdr_req4io(XDR *xdrs, req4io *request);
bool_t xdr_reqasvio(XDR *xdrs, reqasvio *request);
bool_t xdr_open_res(XDR *xdrs, open_res *reply);
bool_t xdr_open_res_old(XDR *xdrs, open_res *reply);

/* Write one framed request. 0, or -10 when the body does not fit
 * VLS_LISTENER_REQUEST_SIZE bytes or a write is short. */
VL_ERROR_CODE VLS_send_xdr_request(int descriptor, req4io *request);
VL_ERROR_CODE VLS_send_asvxdr_request(int descriptor, reqasvio *request);
/* The body is one XDR string of at most VLS_LISTENER_COMMAND_MAX bytes. */
VL_ERROR_CODE VLS_send_asv_command(int descriptor, char **text);
/* Reads one framed reply, falling back to the old nine-integer form.
 * 0; -10 short read; -88 refusal marker (length 1); -1 length outside
 * 0..1068 or a body neither form decodes. */
VL_ERROR_CODE VLS_retrieve_xdr_result(int descriptor, open_res *reply);

/* AF_UNIX address of `path`; -1 when the path does not fit. */
VL_ERROR_CODE VLS_make_unix_socket_addr(const char *path, struct sockaddr_un *address,
                                        socklen_t *length);
/* AF_INET address of a host name or dotted address with `port` (network
 * order). 0, or -100 when the host is not found. */
VL_ERROR_CODE VLS_make_inet_socket_addr(uint16_t port, const char *host,
                                        struct sockaddr_in *address, socklen_t *length);
/* Clears close-on-exec. 0. */
VL_ERROR_CODE VLS_make_socket_inheritable(int *descriptor);

/* Connects to the listener of `service` (NULL or "": VLMINSTANCE, else
 * "ovra_vlm") on `server`. On this host ("server" equals the host name)
 * and with `unix_allowed`, the listener's socket "/tmp/s.<service>.hub" is
 * used when it is a socket owned by root, by the real user or by the owner
 * of VLMHOME. VLMATTEMPTS attempts (default 4). 0 with *descriptor; -1,
 * -10, -100, -101 (listener not running) or -102 (unknown service). */
VL_ERROR_CODE VLS_open_hub_socket(const char *server, const char *service, int32_t unix_allowed,
                                  int *descriptor);
VL_ERROR_CODE VLS_connect_to_hub(const char *server, const char *service, int *descriptor);
/* Sends the administrative request with `code`; the answer follows on an
 * XDR record stream over the same descriptor. 0 or -10. */
VL_ERROR_CODE VLS_hub_command(int descriptor, int32_t code);
/* Reads the bare code that follows an administrative request. 0 or -10. */
VL_ERROR_CODE VLS_get_admin_command(int descriptor, int32_t *code);
/* Connects, sends code 0 and closes: 0 when the listener took the code. */
VL_ERROR_CODE VLS_ping_hub(const char *server, const char *service);

/* Runs <home>/bin/vlmhub directly (no shell) with the arguments home and
 * service, and hands it the scrambled password on its standard input.
 * `home` NULL means VLMHOME. 0 when the program exits with 0; -1, -9
 * (home not the caller's), -95, -106, -131 (no program, or one that others
 * could replace: it or bin not the caller's or root's, or writable by
 * anyone), or the scrambler's status. */
VL_ERROR_CODE VLS_start_hub(const char *home, const char *password, const char *service);
/* Wakes the listener of another host through its start service and hands
 * it the scrambled password; the listener's answer. -1, -10, -13, -88,
 * -100, -101 or -102 on failure. */
VL_ERROR_CODE VLS_start_remote_hub(const char *server, const char *service, const char *password);

#ifdef __cplusplus
}
#endif

#endif
