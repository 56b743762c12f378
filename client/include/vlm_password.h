/* Password entry from the terminal, and the scrambled form in which
 * passwords cross a process boundary: bytes 1 to 255, a zero byte at the
 * end, n + 10 bytes for a password of n characters. */
#ifndef VLM_PASSWORD_H
#define VLM_PASSWORD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes a repack output needs beyond the password's length. */
#define VLS_SCRAMBLE_EXTRA 11
/* Size of the buffer that Ovra_get_jclient_key fills. */
#define VLS_CLIENT_KEY_SIZE 9
/* Setting that replaces the built-in client key (1 to 8 characters). */
#define VLS_CLIENT_KEY_SETTING "VLMCLIENTKEY"

/* Reads a password from standard input without echo, at most `maximum`
 * bytes (the last one read becomes the terminating zero). Returns the
 * number of characters stored, without the zero; -1 when the terminal
 * cannot be restored or the user typed Ctrl-C (the buffer is then empty).
 * Falls back to S_read_password when standard input is no terminal. */
int32_t VLS_get_password(char *buffer, int32_t maximum);
/* Reads one line (at most size - 1 characters, the rest of a longer line
 * is dropped) without its newline; returns its length, 0 at end of input
 * or for a NULL buffer or size 0. */
int32_t S_read_password(char *buffer, int32_t size);

/* Scrambles `password` for a peer of `peer_release` into `output`
 * (strlen(password) + VLS_SCRAMBLE_EXTRA bytes). The scrambled length;
 * 0 for an empty password; -999 when memory runs out. */
int32_t VLS_string_repack(const char *password, int32_t peer_release, char *output);
/* Restores a password scrambled for `peer_release` into `output` (as large
 * as the scrambled text) and its time stamp (seconds) into *stamp. The
 * password's length; 0 for an empty or too short text; -999 when memory
 * runs out. */
int32_t VLS_string_unpack(const char *scrambled, int32_t peer_release, char *output,
                          uint32_t *stamp);
/* The same for peer release 0. */
int32_t VLS_string_mem2net(const char *password, char *output);
int32_t VLS_string_net2mem(const char *scrambled, char *output, uint32_t *stamp);
/* The same with the scrambler's variant number given directly. */
int32_t Ovra_string_repack(const char *password, int32_t variant, char *output);
int32_t Ovra_string_unpack(const char *scrambled, int32_t variant, char *output, uint32_t *stamp);

/* Copies the client key (VLS_CLIENT_KEY_SETTING when set to 1 to 8
 * characters, else the built-in key) into `buffer`
 * (VLS_CLIENT_KEY_SIZE bytes). Returns 0. */
int32_t Ovra_get_jclient_key(char *buffer);

#ifdef __cplusplus
}
#endif

#endif
