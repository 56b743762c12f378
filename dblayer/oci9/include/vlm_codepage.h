/* Code pages of the worker and its client: the native code page from LANG,
 * the client's from its log-in designation, in-place conversion between
 * them, and case mapping of names that respects multibyte characters. */
#ifndef VLM_CODEPAGE_H
#define VLM_CODEPAGE_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CODEPAGE_NAME_SIZE  12
#define CODEPAGE_TABLE_SIZE 128

/* Code page numbers: 1 to 46 name the built-in list, 47 and 48 come only
 * from LANG; 0 is a code page that was not found. */
#define CODEPAGE_BIG5     1
#define CODEPAGE_TW_EUC   2
#define CODEPAGE_ZH       3
#define CODEPAGE_SJIS     4
#define CODEPAGE_JPN_EUC  5
#define CODEPAGE_KO       6
#define CODEPAGE_88591    7
#define CODEPAGE_1252     40
#define CODEPAGE_DECHANYU 47
#define CODEPAGE_TH       48

/* The DBMS kind whose character-set names "codepage.txt" lists second. */
#define CODEPAGE_DBMS_ORACLE 1

typedef struct {
  int32_t number;
  int32_t width; /* longest character in bytes */
  char name[CODEPAGE_NAME_SIZE];
} CODEPAGE_INFO;

/* Converts text in place; size is the size of the buffer in bytes, the
 * terminating zero included. */
typedef VL_ERROR_CODE (*CODEPAGE_CONVERTER)(char *text, int32_t size, const int32_t *table);

/* A connection's code pages. The two converters are set only while
 * convert is set. */
typedef struct {
  CODEPAGE_INFO native;
  CODEPAGE_INFO client;
  int32_t convert;
  int32_t client_to_native[CODEPAGE_TABLE_SIZE]; /* entry i: byte 128 + i */
  int32_t native_to_client[CODEPAGE_TABLE_SIZE];
  CODEPAGE_CONVERTER to_client;
  CODEPAGE_CONVERTER to_native;
} CODEPAGE;

/* The machine's code page from LANG; the second argument is not used. */
void CODEPAGE_get(CODEPAGE_INFO *native, int32_t unused);

/* Sets up a connection's record from the client's character-set designation
 * (for example "AMERICAN_AMERICA.WE8ISO8859P1"), the native code page and the
 * DBMS kind. 0; -1007 when $VLMHOME/locale/codepage/codepage.txt cannot be
 * read; -1006 when the conversion the two code pages need cannot be set up.
 * On either warning convert is clear and text passes unconverted. */
VL_ERROR_CODE CODEPAGE_svrcpginit(const char *designation, CODEPAGE_INFO native, int32_t dbms_kind,
                                  CODEPAGE *codepage);

/* The listener's variant: the caller has filled codepage->native; fills the
 * client part and the native-to-client direction only. */
VL_ERROR_CODE CODEPAGE_hubcpginit(const char *designation, int32_t dbms_kind, CODEPAGE *codepage);

/* In-place conversion of native text to client text and back. Only for a
 * record whose convert flag is set. The result is cut at a character
 * boundary to fit size bytes with its terminating zero. 0, or -392 when a
 * converter cannot be opened (the text is then left alone). */
VL_ERROR_CODE CODEPAGE_tocpg(char *text, int32_t size, const CODEPAGE *codepage);
VL_ERROR_CODE CODEPAGE_tonative(char *text, int32_t size, const CODEPAGE *codepage);

/* 0 for a single-byte character, 1 for the first byte of a two-byte
 * character, 2 for the first byte of a four-byte character. */
int32_t CODEPAGE_isleadbyte(const CODEPAGE_INFO *codepage, unsigned char byte, unsigned char next);

/* Client text (size bytes; converted to native in place when the record
 * converts) widened to UTF-16 in wide. */
VL_ERROR_CODE CODEPAGE_toWCHAR(uint16_t *wide, char *text, int32_t size, const CODEPAGE *codepage);

/* UTF-16 narrowed to native text in text, then converted to client text in
 * place within the length it has. */
VL_ERROR_CODE CODEPAGE_fromWCHAR(char *text, const uint16_t *wide, const CODEPAGE *codepage);

/* Upper- or lower-cases in place each single-byte character that the
 * process's locale classes as lower (upper) case; multibyte characters of
 * the code page are left whole. Return the text. */
char *VLS_ToUpper(char *text, const CODEPAGE_INFO *codepage);
char *VLS_ToLower(char *text, const CODEPAGE_INFO *codepage);

/* The same for client text of a connection: converted to native, mapped,
 * and converted back when the record converts. Return the text. */
char *VLS_CpgToUpper(char *text, int32_t size, const CODEPAGE *codepage);
char *VLS_CpgToLower(char *text, int32_t size, const CODEPAGE *codepage);

#ifdef __cplusplus
}
#endif

#endif
