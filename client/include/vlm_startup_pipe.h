/* Start-up pipes of a worker that runs inside the client's process: a FIFO
 * that the client writes and the worker reads, and one the other way. The
 * values are raw host-order images: a long is 4 bytes, a short 2, a string
 * a 4-byte length that counts the NUL (0 for an empty string) and the
 * bytes with their NUL. Results are 0, or -1 for a failed or short
 * transfer, unless said otherwise. */
#ifndef VLM_STARTUP_PIPE_H
#define VLM_STARTUP_PIPE_H

#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the buffers that LO_read_string fills, and of the paths below. */
#define LO_STRING_SIZE 4096

/* A FIFO pair made by the creating side, in a folder of its own. */
typedef struct {
  char folder[LO_STRING_SIZE];
  char client_to_server[LO_STRING_SIZE]; /* "vlm_client_to_server_FIFO_<id>" */
  char server_to_client[LO_STRING_SIZE]; /* "vlm_server_to_client_FIFO_<id>" */
  int client_to_server_fd;               /* both opened read-write: no open waits for a peer */
  int server_to_client_fd;
} LO_PIPE_PAIR;

/* Makes a new folder with an unpredictable name under the temporary
 * folder (owner-only), the two FIFOs in it (owner read and write only),
 * and opens both. 0, or -1 with nothing left behind. */
int32_t LO_create_pipes(const char *connection_id, LO_PIPE_PAIR *pair);
/* Closes the creator's descriptors and removes the FIFOs and the folder.
 * 0, or -1 when something could not be removed. */
int32_t LO_remove_pipes(LO_PIPE_PAIR *pair);

/* Opens the ends of the side that did not create the pair: `read_path`
 * read-only first, then `write_path` write-only. On failure nothing stays
 * open. */
int32_t LO_open_client(const char *write_path, const char *read_path, int *write_descriptor,
                       int *read_descriptor);
/* Nothing to do on the creating side; 0. */
int32_t LO_open_server(void);
/* 1 when the descriptor becomes readable within `seconds`, else 0 (also
 * when a wait is interrupted and process `pid` no longer exists). */
int32_t LO_wait_for_client(int descriptor, pid_t pid, int32_t seconds);

int32_t LO_read_long(int descriptor, int32_t *value);
int32_t LO_write_long(int descriptor, int32_t value);
int32_t LO_read_short(int descriptor, int16_t *value);
int32_t LO_write_short(int descriptor, int16_t value);
/* `buffer` holds LO_STRING_SIZE bytes; a longer string is refused with -1
 * after its bytes have been read past. */
int32_t LO_read_string(int descriptor, char *buffer);
int32_t LO_write_string(int descriptor, const char *text);

/* The result of close. */
int32_t LO_close(int descriptor);
/* Discards what is waiting on the descriptor, then closes it. */
int32_t LO_disconnect(int descriptor);

#ifdef __cplusplus
}
#endif

#endif
