// A program that never ends on its own: stands for a converter that hangs.
#include <unistd.h>

int main() {
  for (;;) pause();
}
