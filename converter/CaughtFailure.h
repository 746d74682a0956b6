// What the converter tells of a failure that was thrown: the reason whatever was thrown (a
// class-library exception, a standard one, a text), and the one line on standard error.
#pragma once

#include <afxwin.h>

#include <cstdio>
#include <exception>
#include <string>

// Call only inside a catch block: the reason of what is being handled. A class-library
// exception is deleted here, as its catcher must.
inline std::string caughtReason() {
  try {
    throw;
  } catch (CException* error) {
    char reason[512] = {};
    error->GetErrorMessage(reason, sizeof reason);
    error->Delete();
    return reason[0] ? reason : "the viewer control failed";
  } catch (const std::exception& e) {
    return e.what();
  } catch (const char* text) {
    return text ? text : "an exception";
  } catch (...) {
    return "an exception";
  }
}

// "VexWrap: <what>: <reason>" on standard error.
inline void reportFailure(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "VexWrap: %s: %s\n", what.c_str(), reason.c_str());
}

// "VexWrap: <input> not converted to <output>: <reason>" on standard error.
inline void reportNotConverted(const CString& input, const CString& output,
                               const std::string& reason) {
  reportFailure(std::string(input.GetString()) + " not converted to " + output.GetString(),
                reason);
}
