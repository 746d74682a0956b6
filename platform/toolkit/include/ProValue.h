/* Typed values of the host: a type tag and the value it names (task arguments, parameters). */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef int ProValueDataType;
enum {
  PRO_VALUE_TYPE_INT = 1,
  PRO_VALUE_TYPE_DOUBLE = 2,
  PRO_VALUE_TYPE_POINTER = 3,
  PRO_VALUE_TYPE_STRING = 4,  /* narrow text, v.s */
  PRO_VALUE_TYPE_WSTRING = 5, /* wide text, v.w */
  PRO_VALUE_TYPE_BOOLEAN = 8
};

typedef struct pro_value_data {
  ProValueDataType type;
  union {
    int i;
    double d;
    void* p;
    char* s;
    wchar_t* w;
    ProBoolean l;
  } v;
} ProValueData;

PRO_END_C_DECLS
