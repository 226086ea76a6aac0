# Writes a C++ source whose function gives a file's bytes, packed at build time.
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DHEADER=<header> -DFUNCTION=<name>
#         -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${name} at build time. Do not edit.\n"
  "#include \"${HEADER}\"\n\nnamespace tavi {\nnamespace {\n\n"
  "constexpr unsigned char bytes[] = {\n    ${bytes}\n};\n\n}  // namespace\n\n"
  "std::span<const unsigned char> ${FUNCTION}() { return bytes; }\n\n}  // namespace tavi\n")
