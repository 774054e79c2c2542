# The web build, compiled with Debian's Emscripten (scripts/web-build.sh sets it up): libogg,
# libvorbis, giflib and the decoders' libraries built as WebAssembly into GLASSWING_WEB_PREFIX by
# scripts/web-deps.sh.
# The libraries take the names of the Linux build's pkg-config targets, so the subsystems link
# the same way on every system. No threads: the page decodes on its frame loop.
#
# The tracks come from a native build (GLASSWING_NATIVE_BUILD), as for the Windows build: the
# track generator is a build tool, and the Linux one composes the very same files.
set(GLASSWING_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps.sh printed")
set(GLASSWING_NATIVE_BUILD "" CACHE PATH "A native build folder whose tracks/ the web build takes")
if(NOT EXISTS "${GLASSWING_WEB_PREFIX}/complete")
  message(FATAL_ERROR "GLASSWING_WEB_PREFIX must name the prefix that scripts/web-deps.sh built")
endif()
if(NOT EXISTS "${GLASSWING_NATIVE_BUILD}/tracks")
  message(FATAL_ERROR "GLASSWING_NATIVE_BUILD must name a native build folder with its tracks built")
endif()

# clang for WebAssembly knows printf's format attribute but not its gnu_printf name: the formats
# are checked by the desktop builds. Its warning on adjacent string literals in an array would
# flag the scroller's long segments, written across lines on purpose.
add_compile_options(-Wno-ignored-attributes -Wno-string-concatenation)
list(APPEND CMAKE_FIND_ROOT_PATH ${GLASSWING_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${GLASSWING_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# The libraries are static: each one's own dependencies (opusfile's opus) are linked too.
set(PKG_CONFIG_ARGN --static)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
# GL is Emscripten's own: WebGL 1 under the fixed-function emulation (platform/web/GlCanvas.cpp).
add_library(PkgConfig::GLSTACK INTERFACE IMPORTED)
target_link_options(PkgConfig::GLSTACK INTERFACE -sLEGACY_GL_EMULATION=1 -sGL_UNSAFE_OPTS=0)

# Called with the musicdisk's target once it exists: glasswing.js and glasswing.wasm beside the
# page and its sound worklet (glasswing-sound.js), with its script library; the built-in disk's
# tracks packed by Emscripten's packer into tracks.data, which tracks.js (loaded by the page
# before glasswing.js) fetches from the folder the page is served from before the program
# starts, into the program's tracks/. A release of another disk packs that one the same way
# instead (scripts/web-release.sh).
function(glasswing_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/platform/web)
  target_link_options(${target} PRIVATE
    --js-library ${web}/glasswing.js
    -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
    -sEXPORTED_FUNCTIONS=[_main,_glasswingWebPull,_glasswingWebPump,_glasswingWebPost,_malloc])
  set_target_properties(${target} PROPERTIES SUFFIX .js LINK_DEPENDS ${web}/glasswing.js)
  file(GLOB TRACKS ${GLASSWING_NATIVE_BUILD}/tracks/*.ogg)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tracks.data ${CMAKE_BINARY_DIR}/tracks.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tracks
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TRACKS} ${CMAKE_BINARY_DIR}/tracks
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py tracks.data --preload tracks@/tracks
            --js-output=tracks.js
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${TRACKS}
    COMMENT "Packing the tracks of the native build")
  add_custom_target(page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${web}/glasswing-sound.js ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_BINARY_DIR}/tracks.data
    COMMENT "Laying out the page")
  add_dependencies(${target} page)
endfunction()
