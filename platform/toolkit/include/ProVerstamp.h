/* Version stamps of models: a text that changes whenever the model's file changes. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct pro_verstamp* ProVerstamp;

/* A new stamp; free it with ProVerstampFree. */
ProError ProMdlVerstampGet(ProMdl model, ProVerstamp* stamp);
/* The stamp as a new narrow text; free it with ProVerstampStringFree. */
ProError ProVerstampStringGet(ProVerstamp stamp, char** text);
ProError ProVerstampStringFree(char** text);
ProError ProVerstampFree(ProVerstamp* stamp);

PRO_END_C_DECLS
