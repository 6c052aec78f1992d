# The browser build: emscripten's own toolchain, with the game's exceptions compiled to
# WebAssembly's (the game catches them; emscripten's default catches none). scripts/web
# passes this file, and BAKEHOUSE_WEB_PREFIX, where the libraries built for the web are.
find_program(BAKEHOUSE_EMCC emcc REQUIRED)
get_filename_component(emscripten_root "${BAKEHOUSE_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emscripten_root}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
# emscripten's toolchain looks only inside its own system root unless told of another.
if(BAKEHOUSE_WEB_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${BAKEHOUSE_WEB_PREFIX}")
  set(ENV{PKG_CONFIG_PATH} "${BAKEHOUSE_WEB_PREFIX}/lib/pkgconfig")
endif()
