/* Text helpers of the location engine: an in-place tokenizer, path joining
 * and search-path opening, trimming and unquoting, and case-insensitive
 * comparison over a fixed ASCII table. */
#ifndef LE_TEXT_H
#define LE_TEXT_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Splits `text` in place into at most `max_tokens` tokens, written into
 * `tokens` (all `max_tokens` slots are cleared first). Tokens end at an
 * unescaped `separator` outside quotes; `open_quote` ... `close_quote`
 * groups characters (the outermost pair is removed, nested ones stay; the
 * two may be the same character); `escape` makes the next character
 * literal and is removed; an unescaped `stop` outside quotes ends the scan;
 * `trim` characters are removed around each token, but not inside quotes.
 * A zero character for any of them means none. 0 with `*count` tokens; -1
 * when a quote is still open or an escape is pending at the end, when a
 * close quote comes outside quotes (the count is then left unset), or when
 * a token would start beyond `max_tokens` (the count is then max_tokens). */
int32_t Tokenize(char *text, char **tokens, int32_t max_tokens, int32_t *count, char separator,
                 char open_quote, char close_quote, char escape, char stop, char trim);

/* Appends "/" unless `path` already ends with it (the buffer must hold one
 * more character); returns the new length. */
int32_t add_path_separator(char *path);
/* 1 when `path` begins with "/", else 0. */
int32_t is_absolute_pathname(const char *path);
/* Opens `name` with `mode`: unchanged when the search path is NULL or empty
 * or the name is absolute; otherwise in each ";"-separated folder of
 * `search_path` in turn (the current folder only when the path lists it).
 * The first file that opens, or NULL. */
FILE *fopen_with_search_path(const char *name, const char *mode, const char *search_path);

/* Removes leading and trailing white space in place; returns `text`. */
char *Trim(char *text);
/* Removes the first and last character in place when the text has at
 * least two characters and begins and ends with `quote`; returns `text`. */
char *Unquote(char *text, char quote);
/* Copies `source` with its NUL to `target`; returns the address of the
 * copied NUL. */
char *estrcpy(char *target, const char *source);

/* The identity for 0 to 127 except "a" to "z", which map to "A" to "Z". */
extern const int32_t ASCII_UPPER[128];
/* ASCII_UPPER for 0 to 127; the C library's upper-casing for the other
 * values of a character, signed (-128 to -1) or unsigned (128 to 255);
 * other values unchanged. */
int32_t TOUPPER(int32_t c);
/* Compares the upper-cased characters in turn: the difference of the first
 * pair that differs, 0 when equal. NULL counts as the empty text. */
int32_t STRICMP(const char *a, const char *b);

#ifdef __cplusplus
}
#endif

#endif
