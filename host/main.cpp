// Vantorel: the program's entry point.
#include "host.h"

int main(int argc, char** argv) {
    return vt::runHost(argc, argv);
}
