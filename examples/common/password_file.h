/* The password of a login, read from the first line of a file that only
 * its owner may read: a client keeps its password off the command line
 * and out of the environment. */
#ifndef EXAMPLES_PASSWORD_FILE_H
#define EXAMPLES_PASSWORD_FILE_H

/* Bytes of a password buffer: a connection takes at most 31 characters. */
#define PASSWORD_SIZE 32

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the first line of `path` into `password` (PASSWORD_SIZE bytes).
 * NULL on success; otherwise what is wrong with the file (not a regular
 * file of this user, open to others, no password on its first line, one
 * longer than 31 characters or with a NUL byte) and `password` left
 * empty. */
const char *read_password_file(const char *path, char password[PASSWORD_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
