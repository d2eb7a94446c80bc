// varrowmere-convert: converts Access files to Base documents from the command line.

#include "Converter.h"

int main(int argc, char* argv[]) {
    return varrowmere::cli::runConverter(argc, argv);
}
