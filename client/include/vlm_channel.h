/* The channel: the one object through which a client and its worker
 * exchange requests and results, whatever transport carries the bytes.
 * A channel has no lock of its own; one thread at a time uses it. */
#ifndef VLM_CHANNEL_H
#define VLM_CHANNEL_H

#include "vlm_cmem.h"
#include "vlm_command.h"
#include "vlm_errlog.h"
#include "vlm_shm.h"
#include "vlm_socket_transport.h"

#include <rpc/xdr.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Channel kinds. */
typedef uint32_t CH_KIND;
#define CH_KIND_SOCKET 0u /* native encoding over a buffered socket */
#define CH_KIND_XDR    1u /* XDR encoding over a socket */
#define CH_KIND_MEMORY 2u /* in-process hand-off between two threads */
#define CH_KIND_SHARED 3u /* shared memory */
#define CH_KIND_BROKEN 4u /* no transport any more (CH_break): every operation fails */

/* Statuses of the channel operations beyond 0 and -1. */
#define CH_NETWORK_ERROR      (-10) /* a transfer inside a composite operation failed */
#define CH_SERVER_NO_MEMORY   (-12)
#define CH_NOT_IN_PROTOCOL_30 (-88) /* the 3.0 peer has no such request */
#define CH_XMLDOC_MISSING     (-338)

/* Forms chosen by peer release: a peer at or below the release gets the
 * older form (release 0, not yet known, gets every older form). */
#define CH_RELEASE_FORM_83      89000 /* layers, references, filters, raster columns and bands */
#define CH_RELEASE_FORM_82      88999 /* raster value of a row */
#define CH_RELEASE_FORM_811     81199 /* metadata rows and states */
#define CH_RELEASE_FORM_TECHPRV 89001 /* server configuration */
#define CH_RELEASE_FORM_90      83001 /* XDR feature ids: chunked above this */

typedef struct CHANLSYS {
  CH_KIND kind;
  SO_IO *so_io;             /* kind 0 */
  XDR *xdr_io;              /* kind 1 */
  CMEM_IO *cmem_io;         /* kind 2 */
  SHM_IO *shm_io;           /* kind 3, attached by CH_reset_shared_chanl_io */
  FILE *intercept;          /* the wire intercept log, or NULL; owned */
  uint16_t intercept_flags; /* VLS_INTERCEPT_* bits */
  int32_t vlm30;            /* nonzero when the peer speaks the 3.0 protocol */
  int32_t release;          /* the peer's release; 0 until known */
  VLS_ERROR_LOG *error_log; /* diagnostics, or NULL for standard error */
  int32_t client_or_server; /* 1 on a client's channel, 0 on a worker's */
  int32_t descriptor;       /* copy of the socket descriptor the XDR stream reads */
} CHANLSYS;

/* A new channel of `kind` over *descriptor (copied; NULL for the
 * in-process and shared-memory kinds), or NULL when memory runs out or the
 * transport cannot be created. The peer release starts at 0, the
 * client-or-server flag at 1. Opens the intercept log when the environment
 * asks for one. A kind above 3 makes a channel without transport on which
 * every operation fails. */
CHANLSYS *CH_create(CH_KIND kind, int32_t vlm30, const int *descriptor, VLS_ERROR_LOG *error_log);
/* Frees the transport (sending what it holds back), closes the intercept
 * log and frees the record. The descriptor stays open. NULL does nothing. */
void CH_destroy(CHANLSYS *channel);
/* Ends the link for good once a request was cut short, so that neither end
 * waits for bytes that will not come: a socket is shut down both ways (the
 * peer reads the end of its input), an in-process end is handed over and
 * let go (its peer gives up once it has read what came). The transport is
 * freed and the channel becomes CH_KIND_BROKEN, on which every operation
 * fails at once; the record and its descriptor stay. NULL does nothing. */
void CH_break(CHANLSYS *channel);
/* Links two in-process channels; `served` belongs to the thread that
 * makes the call and serves the other. Does nothing unless both are
 * in-process channels. */
void CH_CMEM_readjust_chanlsys(CHANLSYS *served, CHANLSYS *other);
/* Attaches a shared-memory transport and asks it for a process handle of
 * `slot`: 0, or -1 (no transport given: the channel stays unchanged). */
int CH_reset_shared_chanl_io(SHM_IO *io, CHANLSYS *channel, int32_t slot);
/* Sends what the transport holds back: 0, or -1. */
int CH_flush(CHANLSYS *channel);
/* 1 when input waits, 0 when not, negative on failure. */
int CH_data_waiting(CHANLSYS *channel);
void CH_set_release(CHANLSYS *channel, int32_t release);
/* 0; stores the release when `release` is given. */
int CH_get_release(const CHANLSYS *channel, int32_t *release);
void CH_set_client_or_server(CHANLSYS *channel, int32_t flag);
int CH_get_client_or_server(const CHANLSYS *channel, int32_t *flag);
/* 1 for an XDR channel, else 0 (also for NULL). */
int CH_is_xdr_type(const CHANLSYS *channel);

/* Writes a command code, translated for a 3.0 peer: 0; -88 when the 3.0
 * peer has no such request; -1 for a code above 259 on a 3.0 channel, a
 * failed transfer or a channel of unknown kind. */
int CH_write_command(CHANLSYS *channel, CH_COMMAND_CODE code);
/* Reads a command code as sent (range checks are the caller's). */
int CH_read_command(CHANLSYS *channel, CH_COMMAND_CODE *code);
/* The 3.0-protocol flag; 0 for NULL. */
int CH_check_vlm30_protocol(const CHANLSYS *channel);

#ifdef __cplusplus
}
#endif

#endif
