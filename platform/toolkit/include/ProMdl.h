/* Models in session: the current model, type, name, id and file data, loading, display and
 * erasing. The current model is the model of the current window. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef int ProMdlType;
enum {
  PRO_MDL_UNUSED = -1,
  PRO_MDL_ASSEMBLY = 1,
  PRO_MDL_PART = 2,
  PRO_MDL_DRAWING = 4,
  PRO_MDL_LAYOUT = 6,
  PRO_MDL_DWGFORM = 7,
  PRO_MDL_REPORT = 9,
  PRO_MDL_DIAGRAM = 11,
  PRO_MDL_CE_DRAWING = 33 /* a drawing kind the host treats like a drawing */
};

/* File data of a model. */
typedef struct pro_mdl_data {
  ProName name;               /* model name, no extension: L"plate" */
  wchar_t type[PRO_TYPE_SIZE]; /* file type: L"PRT", L"ASM", L"DRW" */
  ProPath path;               /* folder the model was read from (Windows form, ending in '\') */
  int version;                /* file version number, 0 when the file had none */
} ProMdldata;

/* The model of the current window. PRO_TK_E_NOT_FOUND (model left untouched) when no window
 * is current or the current window shows no model. */
ProError ProMdlCurrentGet(ProMdl* model);

/* The model in session of that name (no extension, any case) and type; PRO_TK_E_NOT_FOUND
 * when there is none (nothing is loaded). */
ProError ProMdlInit(const wchar_t* name, ProMdlType type, ProMdl* model);

/* PRO_TK_BAD_INPUTS for a handle that is not a model in session. */
ProError ProMdlTypeGet(ProMdl model, ProMdlType* type);
ProError ProMdlNameGet(ProMdl model, ProName name);
ProError ProMdlIdGet(ProMdl model, int* id);
ProError ProMdlDataGet(ProMdl model, ProMdldata* data);

/* Loads a model file (Windows path, optional version suffix ".N") without a window. With
 * type PRO_MDL_UNUSED (-1) the host tells the type from the file. A model already in session
 * under the same name and type is handed back. */
ProError ProMdlLoad(const wchar_t* full_path, ProMdlType type, ProBoolean ask_about_reps,
                    ProMdl* model);
/* Loads the model `name` from the working directory: the extension of `type` is added unless
 * the name has it (with PRO_MDL_UNUSED the name must carry its extension); the highest version
 * ".N" is taken. A model already in session is handed back. */
ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);

/* Shows the model in the current window (a new window is opened and made current when none
 * is current). */
ProError ProMdlDisplay(ProMdl model);
/* Window showing the model; PRO_TK_E_NOT_FOUND when it has none. */
ProError ProMdlWindowGet(ProMdl model, int* window_id);
/* Erases one model from session (its windows are closed). PRO_TK_E_IN_USE when another
 * model in session uses it. */
ProError ProMdlErase(ProMdl model);
/* Erases the model and the models it uses. */
ProError ProMdlEraseAll(ProMdl model);
/* Erases every model that no window shows. */
ProError ProMdlEraseNotDisplayed(void);

PRO_END_C_DECLS
