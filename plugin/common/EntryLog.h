// Entry logging: every public function of the plug-in logs its own name when it starts
// ("Class::method" or the plain function name) through the default logger.
#pragma once

#include <vexcore/Logger.h>

inline void logEntry(const char* name) { Logger::getLogger(nullptr)->info(name); }
