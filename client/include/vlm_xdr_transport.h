/* XDR transport: values travel over a connected stream socket as XDR
 * records with record marking. Every value is one record; the transport
 * turns from writing to reading on its own, sending the pending records
 * before the first read. */
#ifndef VLM_XDR_TRANSPORT_H
#define VLM_XDR_TRANSPORT_H

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Buffer sizes by user. */
#define XDR_CHANNEL_SEND_SIZE     4096
#define XDR_CHANNEL_RECEIVE_SIZE  8192
#define XDR_ADMIN_SEND_SIZE       1024
#define XDR_ADMIN_RECEIVE_SIZE    2048
#define XDR_LISTENER_SEND_SIZE    256
#define XDR_LISTENER_RECEIVE_SIZE 256

/* Side record that the stream's public word points to. */
typedef struct XDR_SIDE {
  int32_t descriptor; /* a copy of the creator's descriptor */
  int32_t in_blob;    /* 1 while a large object is written in one record */
} XDR_SIDE;

/* A record stream over *descriptor, decoding and positioned before the
 * first record. The callbacks read the descriptor through the cell, so the
 * cell must outlive the stream. NULL when memory runs out. */
XDR *XDR_create(int *descriptor, int send_size, int receive_size);
/* Flushes first when `flush` is non-zero; frees the stream. The socket
 * stays open. NULL does nothing. */
void XDR_destroy(XDR *xdrs, int flush);
/* Encoding: ends the record, sends everything buffered and turns to
 * decoding; 0, or -1 when the send fails. Decoding: 0. */
int XDR_flush(XDR *xdrs);
void XDR_set_read_mode(XDR *xdrs);
void XDR_set_write_mode(XDR *xdrs);
/* Polls the socket: above 0 when input waits, 0 when none, -1 on error.
 * Bytes already in the receive buffer are not counted. */
int XDR_data_waiting(XDR *xdrs);
/* Skips to the end of the current input record; 0, or -1 on failure. */
int XDR_skip_record(XDR *xdrs);

/* Turn before writing a value: ends the previous value's record (kept in
 * the buffer unless it is full) or switches from decoding to encoding. In
 * a large object (in-blob flag set) the record stays open. 0, or -1 when a
 * full buffer cannot be sent. */
int XDR_prepare_write(XDR *xdrs);
/* Turn before reading a value: ends and sends the pending record when
 * encoding. 0, or -1 when the send fails. After a successful decode the
 * caller skips the rest of the record with XDR_skip_record. */
int XDR_prepare_read(XDR *xdrs);
/* Sets or clears the in-blob flag. */
void XDR_set_in_blob(XDR *xdrs, int in_blob);

/* Record-stream callbacks; `cell` is the address of the descriptor.
 * Read: one read of at most `length` bytes, the count, or -1 on error and
 * at end of file. Write: all `length` bytes, or -1. */
int XDR_socket_read(void *cell, void *buffer, int length);
int XDR_socket_write(void *cell, void *buffer, int length);

#ifdef __cplusplus
}
#endif

#endif
