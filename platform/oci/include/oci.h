/* Oracle Call Interface (9i shape) over PostgreSQL.
 *
 * The calls, handles, attributes, external types and modes that the DBMS
 * layer uses, with Oracle's numeric values, so code written for OCI builds
 * against this library unchanged. Statements are Oracle SQL; the library
 * translates them and runs them on PostgreSQL through libpq.
 */
#ifndef VLM_OCI_H
#define VLM_OCI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Scalar types */
typedef uint8_t ub1;
typedef int8_t sb1;
typedef uint16_t ub2;
typedef int16_t sb2;
typedef uint32_t ub4;
typedef int32_t sb4;
typedef int sword;
typedef unsigned int uword;
typedef unsigned char OraText;
typedef OraText text;
typedef void dvoid;
typedef int boolean;

/* Handles (opaque) */
typedef struct OCIEnv OCIEnv;
typedef struct OCIError OCIError;
typedef struct OCISvcCtx OCISvcCtx;
typedef struct OCIStmt OCIStmt;
typedef struct OCIBind OCIBind;
typedef struct OCIDefine OCIDefine;
typedef struct OCIDescribe OCIDescribe;
typedef struct OCIServer OCIServer;
typedef struct OCISession OCISession;
typedef struct OCIParam OCIParam;
typedef struct OCISnapshot OCISnapshot;
typedef struct OCIType OCIType;
typedef struct OCILobLocator OCILobLocator;
typedef struct OCIRef OCIRef;
typedef struct OCIComplexObject OCIComplexObject;

/* Values of object attributes: NUMBER, VARCHAR2 and collections */
typedef struct OCINumber {
  ub1 OCINumberPart[22]; /* length byte, then the NUMBER bytes */
} OCINumber;
typedef struct OCIString OCIString;
typedef struct OCIColl OCIColl;
typedef OCIColl OCIArray; /* VARRAY */
typedef sb2 OCIInd;       /* OCI_IND_NOTNULL or OCI_IND_NULL */
typedef ub2 OCITypeCode;
typedef ub2 OCIDuration;
typedef int OCIPinOpt;
typedef int OCILockOpt;

/* Date value of external type SQLT_ODT */
typedef struct OCITime {
  ub1 OCITimeHH;
  ub1 OCITimeMI;
  ub1 OCITimeSS;
} OCITime;

typedef struct OCIDate {
  sb2 OCIDateYYYY;
  ub1 OCIDateMM;
  ub1 OCIDateDD;
  OCITime OCIDateTime;
} OCIDate;

/* Return codes */
#define OCI_SUCCESS 0
#define OCI_SUCCESS_WITH_INFO 1
#define OCI_NEED_DATA 99
#define OCI_NO_DATA 100
#define OCI_ERROR (-1)
#define OCI_INVALID_HANDLE (-2)
#define OCI_CONTINUE (-24200)

/* Modes */
#define OCI_DEFAULT 0x00
#define OCI_THREADED 0x01
#define OCI_OBJECT 0x02

/* Handle types */
#define OCI_HTYPE_ENV 1
#define OCI_HTYPE_ERROR 2
#define OCI_HTYPE_SVCCTX 3
#define OCI_HTYPE_STMT 4
#define OCI_HTYPE_BIND 5
#define OCI_HTYPE_DEFINE 6
#define OCI_HTYPE_DESCRIBE 7
#define OCI_HTYPE_SERVER 8
#define OCI_HTYPE_SESSION 9

/* Descriptor types */
#define OCI_DTYPE_LOB 50   /* LOB locator */
#define OCI_DTYPE_PARAM 53 /* owned by the statement or describe handle */

/* Objects */
#define OCI_IND_NOTNULL 0
#define OCI_IND_NULL (-1)
#define OCI_TYPECODE_NUMBER 2
#define OCI_TYPECODE_OBJECT 108
#define OCI_TYPECODE_VARRAY 247
#define OCI_DURATION_SESSION 10
#define OCI_PIN_ANY 3
#define OCI_LOCK_NONE 1
#define OCI_OBJECTFREE_FORCE 0x0001
#define OCI_NUMBER_UNSIGNED 0
#define OCI_NUMBER_SIGNED 2

/* Handle attributes */
#define OCI_ATTR_SERVER 6
#define OCI_ATTR_SESSION 7
#define OCI_ATTR_ROW_COUNT 9
#define OCI_ATTR_PARAM_COUNT 18
#define OCI_ATTR_USERNAME 22
#define OCI_ATTR_PASSWORD 23
#define OCI_ATTR_STMT_TYPE 24
#define OCI_ATTR_CHARSET_ID 31
#define OCI_ATTR_CHARSET_FORM 32
#define OCI_ATTR_MAXDATA_SIZE 33
#define OCI_ATTR_LOBEMPTY 45
#define OCI_ATTR_PARAM 124

/* Describe attributes (on parameter descriptors) */
#define OCI_ATTR_DATA_SIZE 1
#define OCI_ATTR_DATA_TYPE 2
#define OCI_ATTR_NAME 4
#define OCI_ATTR_PRECISION 5
#define OCI_ATTR_SCALE 6
#define OCI_ATTR_IS_NULL 7
#define OCI_ATTR_TYPE_NAME 8
#define OCI_ATTR_SCHEMA_NAME 9
#define OCI_ATTR_NUM_COLS 102
#define OCI_ATTR_LIST_COLUMNS 103
#define OCI_ATTR_REF_TDO 110
#define OCI_ATTR_PTYPE 123

/* Character set ids and forms */
#define OCI_UTF16ID 1000
#define SQLCS_IMPLICIT 1
#define SQLCS_NCHAR 2

/* Statement types (OCI_ATTR_STMT_TYPE) */
#define OCI_STMT_SELECT 1
#define OCI_STMT_UPDATE 2
#define OCI_STMT_DELETE 3
#define OCI_STMT_INSERT 4
#define OCI_STMT_CREATE 5
#define OCI_STMT_DROP 6
#define OCI_STMT_ALTER 7
#define OCI_STMT_BEGIN 8
#define OCI_STMT_DECLARE 9

/* Statement syntax */
#define OCI_NTV_SYNTAX 1

/* Execute modes */
#define OCI_EXACT_FETCH 0x02
#define OCI_DESCRIBE_ONLY 0x10
#define OCI_COMMIT_ON_SUCCESS 0x20

/* Fetch orientation */
#define OCI_FETCH_NEXT 0x02

/* Bind and define modes */
#define OCI_DATA_AT_EXEC 0x02
#define OCI_DYNAMIC_FETCH 0x02

/* Pieces of a piecewise transfer */
#define OCI_ONE_PIECE 0
#define OCI_FIRST_PIECE 1
#define OCI_NEXT_PIECE 2
#define OCI_LAST_PIECE 3

/* Direction of a piece (OCIStmtGetPieceInfo) */
#define OCI_PARAM_IN 0x01
#define OCI_PARAM_OUT 0x02

/* Session credentials */
#define OCI_CRED_RDBMS 1
#define OCI_CRED_EXT 2

/* Describe: object given by name, parameter types */
#define OCI_OTYPE_NAME 1
#define OCI_PTYPE_TABLE 1
#define OCI_PTYPE_VIEW 2
#define OCI_PTYPE_TYPE 6
#define OCI_PTYPE_COL 9
#define OCI_PTYPE_LIST 11

/* External data types */
#define SQLT_CHR 1     /* VARCHAR2 characters */
#define SQLT_NUM 2     /* Oracle NUMBER bytes */
#define SQLT_INT 3     /* signed integer */
#define SQLT_FLT 4     /* floating point */
#define SQLT_STR 5     /* zero-terminated string */
#define SQLT_VNU 6     /* NUMBER with a length byte (VARNUM) */
#define SQLT_LNG 8     /* LONG */
#define SQLT_VCS 9     /* 2-byte length and characters */
#define SQLT_RID 11    /* ROWID */
#define SQLT_DAT 12    /* 7-byte DATE */
#define SQLT_BIN 23    /* RAW */
#define SQLT_LBI 24    /* LONG RAW */
#define SQLT_UIN 68    /* unsigned integer */
#define SQLT_AFC 96    /* CHAR, blank padded */
#define SQLT_RDD 104   /* ROWID descriptor */
#define SQLT_NTY 108   /* named type */
#define SQLT_CLOB 112  /* character LOB */
#define SQLT_BLOB 113  /* binary LOB */
#define SQLT_ODT 156   /* OCIDate */

/* Environment and handles */
sword OCIEnvCreate(OCIEnv **envhpp, ub4 mode, void *ctxp,
                   void *(*malocfp)(void *ctxp, size_t size),
                   void *(*ralocfp)(void *ctxp, void *memptr, size_t newsize),
                   void (*mfreefp)(void *ctxp, void *memptr), size_t xtramem_sz,
                   void **usrmempp);
sword OCIHandleAlloc(const void *parenth, void **hndlpp, ub4 type, size_t xtramem_sz,
                     void **usrmempp);
sword OCIHandleFree(void *hndlp, ub4 type);
sword OCIAttrGet(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep,
                 ub4 attrtype, OCIError *errhp);
sword OCIAttrSet(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype,
                 OCIError *errhp);
sword OCIErrorGet(void *hndlp, ub4 recordno, OraText *sqlstate, sb4 *errcodep, OraText *bufp,
                  ub4 bufsiz, ub4 type);

/* Server and session */
sword OCIServerAttach(OCIServer *srvhp, OCIError *errhp, const OraText *dblink, sb4 dblink_len,
                      ub4 mode);
sword OCIServerDetach(OCIServer *srvhp, OCIError *errhp, ub4 mode);
sword OCISessionBegin(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt,
                      ub4 mode);
sword OCISessionEnd(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 mode);

/* Statements */
sword OCIStmtPrepare(OCIStmt *stmtp, OCIError *errhp, const OraText *stmt, ub4 stmt_len,
                     ub4 language, ub4 mode);
sword OCIStmtExecute(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot *snap_in, OCISnapshot *snap_out, ub4 mode);
sword OCIStmtFetch(OCIStmt *stmtp, OCIError *errhp, ub4 nrows, ub2 orientation, ub4 mode);

/* Binds and defines */
sword OCIBindByName(OCIStmt *stmtp, OCIBind **bindpp, OCIError *errhp, const OraText *placeholder,
                    sb4 placeh_len, void *valuep, sb4 value_sz, ub2 dty, void *indp,
                    ub2 *alenp, ub2 *rcodep, ub4 maxarr_len, ub4 *curelep, ub4 mode);
sword OCIBindByPos(OCIStmt *stmtp, OCIBind **bindpp, OCIError *errhp, ub4 position,
                   void *valuep, sb4 value_sz, ub2 dty, void *indp, ub2 *alenp, ub2 *rcodep,
                   ub4 maxarr_len, ub4 *curelep, ub4 mode);
sword OCIBindArrayOfStruct(OCIBind *bindp, OCIError *errhp, ub4 pvskip, ub4 indskip,
                           ub4 alskip, ub4 rcskip);
sword OCIDefineByPos(OCIStmt *stmtp, OCIDefine **defnpp, OCIError *errhp, ub4 position,
                     void *valuep, sb4 value_sz, ub2 dty, void *indp, ub2 *rlenp, ub2 *rcodep,
                     ub4 mode);
sword OCIDefineArrayOfStruct(OCIDefine *defnp, OCIError *errhp, ub4 pvskip, ub4 indskip,
                             ub4 rlskip, ub4 rcskip);

/* Values supplied and received through callbacks (data at execute) */
typedef sb4 (*OCICallbackInBind)(void *ictxp, OCIBind *bindp, ub4 iter, ub4 index, void **bufpp,
                                 ub4 *alenp, ub1 *piecep, void **indpp);
typedef sb4 (*OCICallbackOutBind)(void *octxp, OCIBind *bindp, ub4 iter, ub4 index, void **bufpp,
                                  ub4 **alenpp, ub1 *piecep, void **indpp, ub2 **rcodepp);
sword OCIBindDynamic(OCIBind *bindp, OCIError *errhp, void *ictxp, OCICallbackInBind icbfp,
                     void *octxp, OCICallbackOutBind ocbfp);

/* Objects of named types. A bind or define of type SQLT_NTY names, per
 * row, the address of an object and of its null-indicator structure
 * (arrays of addresses for more rows). A define whose object address is
 * null gets a new object; one whose indicator address is null gets the
 * object's own indicator structure. The type descriptor comes from
 * OCIDescribeAny (OCI_PTYPE_TYPE, then OCI_ATTR_REF_TDO and OCIObjectPin).
 * include/mdsys_types.h gives the layouts of the MDSYS types. */
sword OCIBindObject(OCIBind *bindp, OCIError *errhp, const OCIType *type, void **pgvpp,
                    ub4 *pvszsp, void **indpp, ub4 *indszp);
sword OCIDefineObject(OCIDefine *defnp, OCIError *errhp, const OCIType *type, void **pgvpp,
                      ub4 *pvszsp, void **indpp, ub4 *indszp);
sword OCIObjectNew(OCIEnv *env, OCIError *err, const OCISvcCtx *svc, OCITypeCode typecode,
                   OCIType *tdo, void *table, OCIDuration duration, boolean value,
                   void **instance);
sword OCIObjectFree(OCIEnv *env, OCIError *err, void *instance, ub2 flags);
sword OCIObjectPin(OCIEnv *env, OCIError *err, OCIRef *object_ref, OCIComplexObject *corhdl,
                   OCIPinOpt pin_option, OCIDuration pin_duration, OCILockOpt lock_option,
                   void **object);
sword OCIObjectUnpin(OCIEnv *env, OCIError *err, void *object);
sword OCIObjectGetInd(OCIEnv *env, OCIError *err, void *instance, void **null_struct);

/* Numbers, strings and collections of objects */
sword OCINumberFromInt(OCIError *err, const void *inum, uword inum_length, uword inum_s_flag,
                       OCINumber *number);
sword OCINumberToInt(OCIError *err, const OCINumber *number, uword rsl_length, uword rsl_flag,
                     void *rsl);
sword OCINumberFromReal(OCIError *err, const void *rnum, uword rnum_length, OCINumber *number);
sword OCINumberToReal(OCIError *err, const OCINumber *number, uword rsl_length, void *rsl);
sword OCIStringAssignText(OCIEnv *env, OCIError *err, const OraText *rhs, ub4 rhs_len,
                          OCIString **lhs);
OraText *OCIStringPtr(OCIEnv *env, const OCIString *vs);
sword OCICollAppend(OCIEnv *env, OCIError *err, const void *elem, const void *elemind,
                    OCIColl *coll);
sword OCICollSize(OCIEnv *env, OCIError *err, const OCIColl *coll, sb4 *size);
sword OCICollTrim(OCIEnv *env, OCIError *err, sb4 trim_num, OCIColl *coll);
sword OCICollGetElem(OCIEnv *env, OCIError *err, const OCIColl *coll, sb4 index, boolean *exists,
                     void **elem, void **elemind);

/* Piecewise transfer */
sword OCIStmtGetPieceInfo(OCIStmt *stmtp, OCIError *errhp, void **hndlpp, ub4 *typep,
                          ub1 *in_outp, ub4 *iterp, ub4 *idxp, ub1 *piecep);
sword OCIStmtSetPieceInfo(void *hndlp, ub4 type, OCIError *errhp, const void *bufp, ub4 *alenp,
                          ub1 piece, const void *indp, ub2 *rcodep);

/* Describe */
sword OCIParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos);
sword OCIDescribeAny(OCISvcCtx *svchp, OCIError *errhp, void *objptr, ub4 objnm_len,
                     ub1 objptr_typ, ub1 info_level, ub1 objtyp, OCIDescribe *dschp);

/* Descriptors */
sword OCIDescriptorAlloc(const void *parenth, void **descpp, ub4 type, size_t xtramem_sz,
                         void **usrmempp);
sword OCIDescriptorFree(void *descp, ub4 type);

/* LOBs. A locator is defined (SQLT_BLOB, SQLT_CLOB) by a query; one that a
 * query with FOR UPDATE selected writes into its row until the transaction
 * ends. Offsets count from 1, in bytes (BLOB) or characters (CLOB, NCLOB).
 * A read with an amount of 0, or more than the buffer holds, answers
 * OCI_NEED_DATA while data remain; the next call with the same locator
 * hands the next piece. The amount read comes back in bytes, or in
 * characters when they are read as UTF-16 (OCI_UTF16ID). With a callback
 * the whole amount is read, or written, in one call, piece by piece. */
typedef sb4 (*OCICallbackLobRead)(void *ctxp, const void *bufp, ub4 len, ub1 piece);
typedef sb4 (*OCICallbackLobWrite)(void *ctxp, void *bufp, ub4 *lenp, ub1 *piece);
sword OCILobRead(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *amtp, ub4 offset,
                 void *bufp, ub4 bufl, void *ctxp, OCICallbackLobRead cbfp, ub2 csid, ub1 csfrm);
sword OCILobWrite(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *amtp, ub4 offset,
                  void *bufp, ub4 buflen, ub1 piece, void *ctxp, OCICallbackLobWrite cbfp,
                  ub2 csid, ub1 csfrm);
sword OCILobWriteAppend(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *amtp,
                        void *bufp, ub4 bufl, ub1 piece, void *ctxp, OCICallbackLobWrite cbfp,
                        ub2 csid, ub1 csfrm);
sword OCILobAppend(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *dst_locp,
                   OCILobLocator *src_locp);
sword OCILobCopy(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *dst_locp,
                 OCILobLocator *src_locp, ub4 amount, ub4 dst_offset, ub4 src_offset);
sword OCILobTrim(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 newlen);
sword OCILobGetLength(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *lenp);

/* Transactions */
sword OCITransCommit(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);
sword OCITransRollback(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);

#ifdef __cplusplus
}
#endif

#endif
