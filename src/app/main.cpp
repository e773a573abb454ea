// ridgeback: see app/CommandLine.h for what it takes.
#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return rb::RunCommandLine(argc, argv, std::cout, std::cerr);
}
