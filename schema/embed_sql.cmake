# Writes OUTPUT, a C++ source that holds the text of each file in FILES (a ;-list) as a byte array, in the
# given order, with the file's base name as the owner name. Run as: cmake -DOUTPUT=.. -DFILES=.. -P this.
# Bytes rather than string literals: no escaping rules, no limits on literal length, UTF-8 kept exactly.
set(body "")
set(table "")
set(n 0)
foreach(path IN LISTS FILES)
  get_filename_component(owner ${path} NAME_WE)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # One generated line per line of the file, so editors and compilers are not handed one huge line.
  string(REPLACE "0x0a," "0x0a,\n    " bytes "${bytes}")
  string(APPEND body "const unsigned char kFile${n}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND table "    {\"${owner}\", std::string_view(reinterpret_cast<const char*>(kFile${n}), ${size})},\n")
  math(EXPR n "${n} + 1")
endforeach()

set(text "// Generated from the files of schema/ by embed_sql.cmake: do not edit.\n")
string(APPEND text "#include <vector>\n\n#include \"schema/schema.h\"\n\nnamespace {\n\n${body}}  // namespace\n\n")
string(APPEND text "namespace vt {\n\nconst std::vector<SchemaFile>& schemaFiles() {\n")
string(APPEND text "    static const std::vector<SchemaFile> files = {\n${table}    };\n    return files;\n}\n\n")
string(APPEND text "}  // namespace vt\n")

# Rewrite only when the text changed, so an unchanged schema does not rebuild the library.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
