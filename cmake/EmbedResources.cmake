# Writes a C++ source that holds the GIF files of a folder as byte arrays, found by their
# resource id (each file is named ID.gif). Run at build time:
#   cmake -DOUTPUT=file.cpp -DFOLDER=resources -P EmbedResources.cmake
file(GLOB FILES ${FOLDER}/*.gif)
list(SORT FILES)
set(arrays "")
set(table "")
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME_WE)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char resource${name}[] = {${bytes}};\n")
  string(APPEND table "    {${name}, resource${name}, ${size}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Generated at build time from resources/: do not edit.\n"
  "#include \"platform/Resources.h\"\n\nnamespace platform {\nnamespace {\n\n${arrays}\n} // namespace\n\n"
  "const EmbeddedResource embeddedResources[] = {\n${table}    {0, nullptr, 0},\n};\n\n} // namespace platform\n")
