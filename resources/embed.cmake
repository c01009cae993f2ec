# Turns a binary file into a C++ source defining KS_LOGO and KS_LOGO_SIZE.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
file(WRITE ${OUTPUT}
"// Generated from resources/KS_LOGO.ico at build time.\n#include <cstddef>\nextern const unsigned char KS_LOGO[] = {${bytes}};\nextern const std::size_t KS_LOGO_SIZE = ${size};\n")
