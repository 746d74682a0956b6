// The start of every toolkit call: counts the call and lets failure injection answer it
// (vexctl::injectFailure / injectThrow under the call's own name).
#pragma once

#include <vex_control.h>

#define VEX_HOST_CALL()                                                               \
  do {                                                                                \
    int vex_injected_status = 0;                                                      \
    if (vexctl::injected(__func__, &vex_injected_status)) return vex_injected_status; \
  } while (0)
