# The Windows build, cross-compiled with cmake/MingwToolchain.cmake (scripts/windows-build.sh
# sets it up): SDL2, libogg, libvorbis, giflib, opus, opusfile, FLAC and libopenmpt cross-built
# into GLASSWING_WINDOWS_PREFIX by scripts/windows-deps.sh, all linked statically with the C and
# C++ runtimes, so glasswing.exe needs no DLL beyond the system's own. The libraries take the names of the Linux build's
# pkg-config targets, so the subsystems link the same way on both systems.
#
# The tracks and the icons come from a native build (GLASSWING_NATIVE_BUILD): the track generator
# is a build tool, and the Linux one composes the very same files for both systems with no
# emulator in the build.
set(GLASSWING_NATIVE_BUILD "" CACHE PATH "A native build folder whose tracks/ and icons/ the Windows build takes")
if(NOT EXISTS "${GLASSWING_NATIVE_BUILD}/tracks")
  message(FATAL_ERROR "GLASSWING_NATIVE_BUILD must name a native build folder with its tracks built")
endif()

# mingw-w64's GCC 12 warns of overlapping copies inside std::string's own concatenation, which
# cannot happen there (GCC bug 105329): a false alarm that would stop a -Werror build.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)

# Every library is static: pkg-config gives what each needs beside it (libopenmpt's libvorbis and
# Windows libraries, opusfile's opus and libogg).
set(PKG_CONFIG_ARGN --static)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::GLSTACK INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GLSTACK INTERFACE glu32 opengl32)
add_link_options(-static)
# printf and its kin with the C99 formats (%zu), as on Linux.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)

# Called with the musicdisk's target once it exists: a program of the windows subsystem (no
# console window), with the icon as its resource, the tracks beside it.
function(glasswing_windows_executable target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tables/WindowTable.h ICON_LINE REGEX "iconResourceId = [0-9]+")
  string(REGEX REPLACE ".*iconResourceId = ([0-9]+).*" "\\1" GLASSWING_ICON_ID "${ICON_LINE}")
  file(GLOB ICON_PNGS ${GLASSWING_NATIVE_BUILD}/icons/hicolor/*/apps/${GLASSWING_APP_ID}.png)
  if(NOT ICON_PNGS)
    message(FATAL_ERROR "no icons in ${GLASSWING_NATIVE_BUILD}/icons: build its icons target first")
  endif()
  find_program(ICOTOOL icotool REQUIRED)
  set(ico ${CMAKE_BINARY_DIR}/glasswing.ico)
  # Every size as a PNG inside the icon file, as Windows reads it since Vista.
  set(icotool_args "")
  foreach(png IN LISTS ICON_PNGS)
    list(APPEND icotool_args -r ${png})
  endforeach()
  add_custom_command(OUTPUT ${ico} COMMAND ${ICOTOOL} -c -o ${ico} ${icotool_args} DEPENDS ${ICON_PNGS}
                     COMMENT "Making the program's icon")
  add_custom_target(icon DEPENDS ${ico})
  set(GLASSWING_ICON_FILE ${ico})
  configure_file(${CMAKE_SOURCE_DIR}/platform/windows/glasswing.rc.in ${CMAKE_BINARY_DIR}/glasswing.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/glasswing.rc)
  add_dependencies(${target} icon)

  file(GLOB TRACKS ${GLASSWING_NATIVE_BUILD}/tracks/*.ogg)
  add_custom_target(tracks ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tracks
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TRACKS} ${CMAKE_BINARY_DIR}/tracks
    COMMENT "Taking the tracks of the native build")
endfunction()
