# The browser build: the same sources for WebAssembly and WebGL 2, against the libraries that
# cmake/web/deps.sh builds from Debian's source packages into SP_WEB_DEPS. Configured by
# scripts/web with emscripten's toolchain file; only the game itself is built (no tests,
# benchmarks or fuzzers: they run on the desktop).
#
# One thread: WebAssembly threads need SharedArrayBuffer, which a browser gives only to a
# cross-origin-isolated page in a secure context. A phone that opens the game from a machine on
# its network reaches it over plain http, which is not one, so a threaded build would not start
# there. The engine's work is on the main thread already; the two helpers that use a thread on
# the desktop (the HTTP worker and the address opener) have browser forms without one.

set(SP_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "The WebAssembly libraries")
if(NOT EXISTS "${SP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${SP_WEB_DEPS}: run cmake/web/deps.sh first")
endif()

# Its C++ library has coroutines under std::experimental only: cmake/web/include names them.
add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)
# The game catches exceptions (a broken document is reported, not fatal): they must be on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(SYSTEM BEFORE ${CMAKE_SOURCE_DIR}/cmake/web/include)

set(WEB_INCLUDES ${SP_WEB_DEPS}/include ${SP_WEB_DEPS}/include/bullet
  ${SP_WEB_DEPS}/include/recastnavigation ${SP_WEB_DEPS}/include/SDL2 ${SP_WEB_DEPS}/include/stb)
set(WEB_LIBS ${SP_WEB_DEPS}/lib/libBulletDynamics.a ${SP_WEB_DEPS}/lib/libBulletCollision.a
  ${SP_WEB_DEPS}/lib/libLinearMath.a ${SP_WEB_DEPS}/lib/libDetour.a
  ${SP_WEB_DEPS}/lib/libRecast.a ${SP_WEB_DEPS}/lib/libSDL2.a ${SP_WEB_DEPS}/lib/libsqlite3.a
  ${SP_WEB_DEPS}/lib/libpugixml.a)

# Web-only files end in _web.cpp; the desktop's HTTP client (libcurl and a worker thread) is
# replaced by the browser's fetch (engine/net/http_web.cpp).
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/net/http\\.cpp$")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${WEB_INCLUDES})
# The content is packed at /content in the page's file system.
target_compile_definitions(engine PUBLIC GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF SP_SOURCE_DIR="")
target_link_libraries(engine PUBLIC ${WEB_LIBS})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

file(GLOB_RECURSE TOOLS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
add_library(tools STATIC ${TOOLS_SOURCES})
target_link_libraries(tools PUBLIC game)

# The page's entry replaces the desktop's.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
add_executable(strikepoint ${APP_SOURCES})
target_link_libraries(strikepoint PRIVATE tools game engine)
set_target_properties(strikepoint PROPERTIES SUFFIX ".js")

set(SP_WEB_MEMORY "512MB" CACHE STRING "The wasm heap's starting size")
target_link_options(strikepoint PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=${SP_WEB_MEMORY}
  -sEXIT_RUNTIME=0
  # Sound: SDL's audio on Web Audio, resumed by the first touch, key or click (browsers start it
  # suspended until the player does something).
  # (The names start with '$', which no build tool passes through unharmed: they are in a file.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/runtime_functions.json
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  --use-preload-cache)
option(SP_WEB_CHECKS "The runtime's own checks and readable stack traces (larger, slower)" OFF)
if(SP_WEB_CHECKS)
  target_link_options(strikepoint PRIVATE -sASSERTIONS=1 --profiling-funcs)
endif()
