/* Base types of the host toolkit: statuses, booleans, fixed text buffers, model handles and
 * model items. Every other toolkit header includes this one. Texts are wide (wchar_t, 32-bit
 * here); paths handed out by the host are in Windows form. */
#pragma once

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
#define PRO_BEGIN_C_DECLS extern "C" {
#define PRO_END_C_DECLS }
#else
#define PRO_BEGIN_C_DECLS
#define PRO_END_C_DECLS
#endif

#define PRO_TK_EXPORT __attribute__((visibility("default")))

PRO_BEGIN_C_DECLS

/* Status of every toolkit call: 0 is success, negative values name the failure. An int, so that
 * visit actions and callbacks may return plain numbers. */
typedef int ProError;

enum {
  PRO_TK_NO_ERROR = 0,
  PRO_TK_GENERAL_ERROR = -1,
  PRO_TK_BAD_INPUTS = -2,
  PRO_TK_USER_ABORT = -3,
  PRO_TK_E_NOT_FOUND = -4,
  PRO_TK_E_FOUND = -5,
  PRO_TK_LINE_TOO_LONG = -6,
  PRO_TK_CONTINUE = -7,
  PRO_TK_BAD_CONTEXT = -8,
  PRO_TK_NOT_IMPLEMENTED = -9,
  PRO_TK_OUT_OF_MEMORY = -10,
  PRO_TK_COMM_ERROR = -11,
  PRO_TK_NO_CHANGE = -12,
  PRO_TK_INVALID_DIR = -15,
  PRO_TK_INVALID_FILE = -16,
  PRO_TK_CANT_WRITE = -17,
  PRO_TK_INVALID_TYPE = -18,
  PRO_TK_INVALID_PTR = -19,
  PRO_TK_INVALID_NAME = -22,
  PRO_TK_NOT_EXIST = -23,
  PRO_TK_CANT_OPEN = -24,
  PRO_TK_ABORT = -25,
  PRO_TK_NOT_VALID = -26,
  PRO_TK_INVALID_ITEM = -27,
  PRO_TK_MSG_NOT_FOUND = -28,
  PRO_TK_MSG_NO_TRANS = -29,
  PRO_TK_MSG_FMT_ERROR = -30,
  PRO_TK_MSG_USER_QUIT = -31,
  PRO_TK_MSG_TOO_LONG = -32,
  PRO_TK_CANT_ACCESS = -33,
  PRO_TK_E_IN_USE = -39,
  PRO_TK_EMPTY = -45,
  PRO_TK_NOT_DISPLAYED = -47,
  PRO_TK_CANT_MODIFY = -48,
  PRO_TK_DWGCREATE_ERRORS = -57
};

typedef int ProBoolean;
enum { PRO_B_FALSE = 0, PRO_B_TRUE = 1 };

#define PRO_VALUE_UNUSED (-1)

/* Fixed-size text buffers (sizes in characters, terminating zero included). */
#define PRO_NAME_SIZE 32
#define PRO_LINE_SIZE 80
#define PRO_PATH_SIZE 260
#define PRO_FILE_NAME_SIZE 64
#define PRO_TYPE_SIZE 10

typedef wchar_t ProName[PRO_NAME_SIZE];
typedef wchar_t ProLine[PRO_LINE_SIZE];
typedef wchar_t ProPath[PRO_PATH_SIZE];
typedef wchar_t ProFileName[PRO_FILE_NAME_SIZE];
typedef wchar_t ProMdlName[PRO_PATH_SIZE];
typedef char ProCharName[PRO_NAME_SIZE];
typedef char ProCharLine[PRO_LINE_SIZE];
typedef char ProCharPath[PRO_PATH_SIZE];

typedef void* ProAppData;

/* Item types of the host's object model. */
typedef int ProType;
enum {
  PRO_TYPE_UNUSED = -1,
  PRO_ASSEMBLY = 1,
  PRO_PART = 2,
  PRO_FEATURE = 3,
  PRO_DRAWING = 4,
  PRO_SURFACE = 5,
  PRO_EDGE = 6,
  PRO_CSYS = 7,
  PRO_AXIS = 8,
  PRO_POINT = 9,
  PRO_LAYER = 10,
  PRO_DIMENSION = 11,
  PRO_CONTOUR = 12,
  PRO_DRAFT_ENTITY = 13,
  PRO_VIEW = 14,
  PRO_QUILT = 57,
  PRO_CURVE = 62,
  PRO_SOLID_APPEARANCE = 69 /* a part or component as owner of an appearance */
};

/* Model handles. A handle is the address of a distinct host object; handles never repeat
 * across kinds while the object lives. ProSolid, ProPart and ProAssembly convert to ProMdl
 * implicitly; the other way needs a cast, as the host's own headers have it. */
typedef void* ProMdl;
typedef struct ProSolidModel* ProSolid;
typedef struct ProSolidModel* ProPart;
typedef struct ProSolidModel* ProAssembly;
typedef struct ProDrawingModel* ProDrawing;

/* A model item: features, surfaces, edges, curves, quilts, axes ... of a model. */
typedef struct pro_model_item {
  ProType type;
  int id;
  ProMdl owner;
} ProModelitem;

typedef ProModelitem ProGeomitem;
typedef ProModelitem ProFeature;
typedef ProModelitem ProAsmcomp;

PRO_END_C_DECLS
