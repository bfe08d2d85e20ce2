# cmake -DOUTPUT=file.cpp -DINPUTS=a.png;b.png -P EmbedFiles.cmake
# Writes each input as a byte array, found by file name through
# quillet::installer::embeddedFile (see installer/InstallerImages.h).
set(body "// Generated from the installer's resource files; do not edit.\n#include \"installer/InstallerImages.h\"\n\n#include <cstring>\n\nnamespace quillet::installer\n{\nnamespace\n{\n")
set(table "")
set(index 0)
foreach(input ${INPUTS})
  get_filename_component(name ${input} NAME)
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char file${index}[${size}] = { ${bytes} };\n")
  string(APPEND table "    { \"${name}\", file${index}, ${size} },\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\nstruct Entry { const char* name; const unsigned char* data; size_t size; };\nconst Entry entries[] = {\n${table}};\n} // namespace\n\n")
string(APPEND body "EmbeddedFile embeddedFile (const char* name)\n{\n    for (const auto& entry : entries)\n        if (std::strcmp (entry.name, name) == 0)\n            return { entry.data, entry.size };\n    return {};\n}\n} // namespace quillet::installer\n")
file(WRITE ${OUTPUT} "${body}")
