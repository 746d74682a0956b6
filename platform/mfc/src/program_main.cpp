// The entry of a program built on the class library: hands over to AfxWinMain with the
// program's module and its command line.
#include <afxwin.h>

int main() {
  return AfxWinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
