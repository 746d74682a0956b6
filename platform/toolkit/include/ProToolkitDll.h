/* Entry points between the host and a toolkit plug-in in DLL mode, and the calls a plug-in makes
 * about itself: its own path and text folder, and ending the host. The client library
 * (vextoolkit_client), linked into the plug-in, holds user_initialize_plus/user_terminate_plus. */
#pragma once

#include "ProToolkit.h"
#include "ProValue.h"

PRO_BEGIN_C_DECLS

/* A named argument of a task the host runs in the plug-in (a J-Link program calling an exported
 * function through the host's task interface). Tasks take a toolkit array (ProArray.h) of them. */
typedef struct pro_argument {
  ProName label;
  ProValueData value;
} ProArgument;

/* Written by the plug-in. Called once at load with the host's '+' arguments (argv[0] is the
 * host program), the host version text (e.g. "28") and build text, and an 80-character error
 * buffer the plug-in may fill. A nonzero result is reported by the host as a failed start-up. */
int user_initialize(int argc, char** argv, const char* version, const char* build,
                    wchar_t* errbuf);
/* Written by the plug-in. Called once before the host unloads it. */
void user_terminate(void);

/* The toolkit's start-up and shut-down in the plug-in (client library); the host calls them. */
PRO_TK_EXPORT int user_initialize_plus(int argc, char** argv, const char* version,
                                       const char* build, wchar_t* errbuf);
PRO_TK_EXPORT void user_terminate_plus(void);

/* Full path of the plug-in library as the host loaded it (Windows form, e.g.
 * "Z:\opt\stage\vexcad.dll"). PRO_TK_E_NOT_FOUND when no plug-in was loaded. */
ProError ProToolkitApplExecPathGet(ProPath path);
/* The plug-in's text folder (Windows form, ending in '\'). PRO_TK_E_NOT_FOUND when none. */
ProError ProToolkitApplTextPathGet(ProPath path);

/* Ends the host session. The host only records the request and returns; it unloads the plug-in
 * and exits when control comes back to it. */
ProError ProEngineerEnd(void);
ProError pro_term_plus(void);
/* The plug-in side's end call (client library): calls pro_term_plus. */
ProError endHostSession(void);

PRO_END_C_DECLS
