// The class library's control container and dispatch support: enabling control hosting, the
// parameter codes of InvokeHelper (VTS_*), event sink maps and dispatch exceptions.
#pragma once

#include <afxwin.h>
