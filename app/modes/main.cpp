// ServiceWeb: the program routine chooses the mode from the command line.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "ServiceWeb: no mode is built yet.\n");
  return 1;
}
