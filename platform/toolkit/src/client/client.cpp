// The toolkit's client side, linked into the plug-in: the host's calls at load and unload go on
// to the plug-in's own entry points, and the plug-in's end call goes to the host.
#include <ProToolkitDll.h>

extern "C" {

PRO_TK_EXPORT int user_initialize_plus(int argc, char** argv, const char* version,
                                       const char* build, wchar_t* errbuf) {
  return user_initialize(argc, argv, version, build, errbuf);
}

PRO_TK_EXPORT void user_terminate_plus(void) {
  user_terminate();
}

ProError endHostSession(void) {
  return pro_term_plus();
}

}  // extern "C"
