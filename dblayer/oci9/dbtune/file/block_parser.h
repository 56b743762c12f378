// The parser of one keyword block of the storage keyword file: every
// parameter line read by its name's rule into the layer, logfile and raster
// records and, unless parsing only, into the block's row list.
#pragma once

#include <stdint.h>

#include <cstdio>

#include "dbtune/dbtune_rows.h"
#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/raster_config.h"
#include "vlm_dbinstance.h"
#include "vlm_dbsetup.h"

// A raw line of the file: at most 4095 characters with the newline.
constexpr int32_t DB_DBTUNE_LINE_SIZE = 4096;
// A continuation line of an open configuration string: at most 2111.
constexpr int32_t DB_DBTUNE_CONTINUATION_SIZE = 2112;
// A keyword or parameter name: at most 31 characters.
constexpr int32_t DB_DBTUNE_NAME_SIZE = 32;
// The end of the file while reading on.
constexpr int32_t DB_DBTUNE_END_OF_FILE = -4;
// A value buffer: one character more than a configuration string holds,
// so that a longer one shows.
constexpr int32_t DB_DBTUNE_VALUE_SIZE = DB_DBTUNE_CONFIG_SIZE + 1;
// "Invalid column value": a value longer than its field.
constexpr int32_t DB_DBTUNE_VALUE_TOO_LONG = -41;

// `line` (DB_DBTUNE_LINE_SIZE bytes) holds the block's first line, read
// after its "##" line; the records have been reset. Reads to the block's
// "END" line (any name starting END) or the end of the file. With
// parse_only 0 every accepted value also becomes a row (keyword, name,
// value). 0; -12 when a row cannot be added; -41 for a configuration
// string of more than 2047 characters or a word longer than its field,
// which nothing would hold whole (keyword, name and the value cut to its
// field into *refused when given; the records and rows keep the values
// read before it).
int32_t S_parse_keyword_block(DB_INSTANCE *instance, FILE *stream, DB_LAYER_CONFIG *layer_config,
                              DB_LOGFILE_CONFIG *logfile_config, DB_RASTER_CONFIG *raster_config,
                              int32_t parse_only, const char *keyword, DB_DBTUNE_ROW_LIST *rows,
                              char *line, DB_DBTUNE_ROW *refused = nullptr);
// Reads on to the next line that carries a word once cut at its "#",
// shifted to start with it; `word` (DB_DBTUNE_NAME_SIZE bytes) its first
// word. 0, or -4 at the end of the file with `line` and `word` empty.
int32_t S_read_next_param_line(char *line, char *word, FILE *stream);
// Appends the continuation lines of an open configuration string to
// `value` (DB_DBTUNE_VALUE_SIZE bytes, filled at most to its last) until a line starting with a known
// parameter name or "END", or the line after the one that closed the
// string, which it leaves in `line` like S_read_next_param_line. 0, or -4
// at the end of the file with the value read so far.
int32_t S_read_config_continuation(char *value, char *line, char *word, FILE *stream);

// The keyword of a "##" line (the text after the "##" to a blank, tab or
// line end, its first character always taken; at most 31 characters) into
// `keyword` (DB_DBTUNE_NAME_SIZE bytes). False for a line that opens no
// block: not "##" after its leading blanks, "###", or "##" with nothing
// behind it.
bool db_dbtune_block_keyword(const char *line, char *keyword);
