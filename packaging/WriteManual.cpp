// Writes the manual page of a program at build time, from the tables its "--help" prints.

#include "shell/entry/ManualPage.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PROGRAM VERSION DATE OUTPUT\n", argv[0]);
        return 2;
    }
    std::ofstream output(argv[4], std::ios::binary);
    output << quillmere::manualPage(argv[1], argv[2], argv[3]);
    output.close();
    if (!output) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[4]);
        return 1;
    }
    return 0;
}
