// ProESurfaceProps: the host's surface appearance record as the plug-in passes it around.
// For now the host's own record; its defaults, copy and comparison come with the appearance
// code of the part translation.
#pragma once

#include <prodb.h>

typedef ProSurfaceProps ProESurfaceProps;
