// The plug-in's share of the host's command line: the arguments that are not the host's own
// options, with POSIX paths in +input=, +output= and +stampfile values turned into absolute
// Windows paths.
#pragma once

#include <string>

namespace vexhost {

// The argument as the plug-in sees it. Values that already hold a drive letter, and empty
// values, are left alone; surrounding double quotes are kept around the converted path.
std::string convertPluginArgument(const std::string& argument);

// The absolute Windows form of a POSIX path; a trailing '/' stays (as '\'), so a path that
// names a folder still does.
std::string windowsFormOf(const std::string& posixPath);

}  // namespace vexhost
