/* The examples' data files: text lines of fields separated by ';'. Empty
 * lines and lines that start with '#' are skipped; a line end may be
 * "\r\n". */
#ifndef EXAMPLES_DATA_FILE_H
#define EXAMPLES_DATA_FILE_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of a line's buffer: a line holds at most DATA_LINE_SIZE - 1
 * bytes before its '\n' (a '\r' before it counts). */
#define DATA_LINE_SIZE 1024

typedef struct {
  FILE *file;
  long line_number;          /* the line last read, from 1 */
  char line[DATA_LINE_SIZE]; /* its text, split in place into fields */
} DataFile;

/* What data_file_next found. */
enum { DATA_END = 0, DATA_LINE = 1, DATA_BAD_LINE = -1 };

/* Reads the next data line of `data` (its file open, its line_number 0 at
 * the start) into `fields`, pointers into data->line. DATA_LINE when the
 * line has `count` fields and field i is at most longest[i] characters
 * long; DATA_BAD_LINE for a line that is too long, holds a NUL byte or has
 * other fields (data->line_number tells which), or when the file cannot be
 * read; DATA_END after the last line. */
int data_file_next(DataFile *data, char *fields[], int count, const size_t longest[]);

/* The whole number of a field, from `lowest` to `highest`: 0, or -1 for a
 * text that is not one. */
int data_field_number(const char *text, int32_t lowest, int32_t highest, int32_t *value);

#ifdef __cplusplus
}
#endif

#endif
