/* Shared-memory transport. This system provides no shared segment and no
 * process-shared synchronisation, so set-up always fails and no transfer
 * moves a byte; the data path is complete for a segment that would. */
#ifndef VLM_SHM_H
#define VLM_SHM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest piece that the data area holds. */
#define SHM_PIECE_SIZE 100000

typedef struct SHM_IO {
  int32_t process_handle; /* 0 */
  int32_t *shared_count;  /* unread bytes of the current piece, or NULL */
  char *shared_data;      /* the data area, or NULL */
  int32_t server;         /* third argument of SHM_server_init */
  int32_t read_offset;    /* start of the unread part in the data area */
} SHM_IO;

/* Allocate a zeroed record into *cell; -1 (no segment can be set up), or
 * -13 when memory runs out (*cell is then NULL). */
int SHM_client_init(SHM_IO **cell);
int SHM_server_init(SHM_IO **cell, int32_t unused, int32_t server);
int SHM_alloc_process_handle(void);
void SHM_destroy(SHM_IO *io);
int SHM_flush(SHM_IO *io);
/* 1 when the shared count is positive, else 0. */
int SHM_data_waiting(SHM_IO *io);
/* count; 0 for a count below 1 or when a synchronisation step fails. */
int SHM_writen(SHM_IO *io, const void *bytes, int count);
int SHM_readn(SHM_IO *io, void *destination, int count);

/* Synchronisation steps: 0 on success. None is available: all give -1. */
int SHM_writer_wait(SHM_IO *io);
int SHM_writer_post(SHM_IO *io);
int SHM_reader_wait(SHM_IO *io);
int SHM_reader_post(SHM_IO *io);

#ifdef __cplusplus
}
#endif

#endif
