# Writes the bytes of INPUT as a C++ array that resources::FUNCTION() returns.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "#include \"embedded.h\"\n\nnamespace resources {\nnamespace {\nconst unsigned char bytes[${size}] = {${bytes}};\n}\n\nstd::span<const unsigned char> ${FUNCTION}() { return bytes; }\n}\n")
