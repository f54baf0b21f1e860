#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly from Debian's source packages:
#   cmake/web/deps.sh OUT
# OUT/prefix gets include/ and lib/. Each package is pinned by version and built once; a package
# whose stamp is in OUT/prefix is not fetched or built again. Sources come through a private apt
# folder (OUT/apt) holding deb-src entries for the suites this machine is configured with, so
# nothing outside OUT changes. Only the parts the game links are built, at -O2.
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${SP_JOBS:-$(nproc)}

# Source package = version. A version missing from the configured suites fails loudly.
PINS=(
  bullet=3.24+dfsg-2
  recastnavigation=1.5.1+git20210215.e75adf8-1
  libsdl2=2.26.5+dfsg-1
  sqlite3=3.40.1-2+deb12u2
  pugixml=1.13-0.2
)

prefix=$out/prefix
mkdir -p "$prefix/include" "$prefix/lib" "$out/src"
CFLAGS_WASM=(-O2)

stamp() { echo "$prefix/.built-$1-$2"; }

need=()
for pin in "${PINS[@]}"; do
  [ -e "$(stamp "${pin%%=*}" "${pin#*=}")" ] || need+=("$pin")
done

# The header-only libraries come from the machine's own packages.
for h in glm nlohmann stb; do
  [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done

if [ ${#need[@]} -eq 0 ]; then exit 0; fi
echo "web deps: building ${need[*]}"

# A private apt folder with deb-src lines for every configured Debian suite.
apt=$out/apt
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
python3 "$here/deb_src.py" >"$apt/sources.list"
if [ ! -s "$apt/sources.list" ]; then
  echo "web deps: no Debian suites configured in /etc/apt; cannot fetch sources" >&2
  exit 1
fi
APT_OPTS=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
apt-get "${APT_OPTS[@]}" -qq update
(cd "$out/src" && apt-get "${APT_OPTS[@]}" -qq source --download-only "${need[@]}")

# unpack NAME VERSION: the patched source tree of one package; prints its folder.
unpack() {
  local name=$1 version=$2 upstream=${2%-*}
  local dir=$out/src/$name-$upstream
  rm -rf "$dir"
  # The files' checksums are checked against the archive's signed index by apt, and against the
  # .dsc here; the .dsc's own signature needs a keyring this machine may lack, so its warning is
  # kept in the log only.
  local log=$out/src/$name.unpack.log
  (cd "$out/src" && dpkg-source -x "${name}_${version#*:}.dsc" "$dir") >"$log" 2>&1 ||
    { cat "$log" >&2; return 1; }
  echo "$dir"
}

build_bullet() {
  local src=$1/src obj=$out/obj/bullet
  mkdir -p "$obj"
  # Bullet ships one file per library that includes all of its sources.
  local parts=(LinearMath:btLinearMathAll BulletCollision:btBulletCollisionAll
    BulletDynamics:btBulletDynamicsAll)
  local pids=()
  for p in "${parts[@]}"; do
    em++ "${CFLAGS_WASM[@]}" -w -I"$src" -c "$src/${p#*:}.cpp" -o "$obj/${p%%:*}.o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for p in "${parts[@]}"; do
    rm -f "$prefix/lib/lib${p%%:*}.a"
    emar rcs "$prefix/lib/lib${p%%:*}.a" "$obj/${p%%:*}.o"
  done
  mkdir -p "$prefix/include/bullet"
  (cd "$src" && find . -name '*.h' -print0 | tar --null -T - -cf -) | tar -C "$prefix/include/bullet" -xf -
}

build_recastnavigation() {
  local src=$1 obj=$out/obj/recast
  mkdir -p "$obj" "$prefix/include/recastnavigation"
  local lib files
  for lib in Recast Detour; do
    files=("$src/$lib/Source/"*.cpp)
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
      'em++ -O2 -w -I"$1" -c "$2" -o "$3/$(basename "$2" .cpp).o"' _ "$src/$lib/Include" {} "$obj"
    rm -f "$prefix/lib/lib$lib.a"
    emar rcs "$prefix/lib/lib$lib.a" $(for f in "${files[@]}"; do echo "$obj/$(basename "$f" .cpp).o"; done)
    cp "$src/$lib/Include/"*.h "$prefix/include/recastnavigation/"
  done
}

build_libsdl2() {
  local src=$1 obj=$out/obj/sdl2
  rm -rf "$obj" && mkdir -p "$obj"
  # SDL's own configuration for this platform, compiled directly: its build system's feature
  # probes cost minutes under the WebAssembly compiler. Without the compiler's thread support
  # the configuration has no threads, which is what the page uses.
  local dirs=(. atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten loadso/dlopen locale
    locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
    video/emscripten video/yuv2rgb libm)
  local d
  for d in "${dirs[@]}"; do
    ls "$src/src/$d/"*.c 2>/dev/null | sed 's|/\./|/|' || true
  done >"$obj/sources"
  # Each object is named by its path so that equal file names in two folders stay apart.
  xargs -P "$jobs" -I{} sh -c 'f=$1; o=$(echo "${f#$2/src/}" | tr / _); \
    emcc -O2 -w -I"$2/include" -c "$f" -o "$3/${o%.c}.o"' _ {} "$src" "$obj" <"$obj/sources"
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$obj/"*.o
  mkdir -p "$prefix/include/SDL2"
  cp "$src/include/"*.h "$prefix/include/SDL2/"
}

build_sqlite3() {
  local src=$1 gen=$out/obj/sqlite3-gen obj=$out/obj/sqlite3
  # The single-file form is generated from the source tree by its own tools, built for this
  # machine.
  rm -rf "$gen" && mkdir -p "$gen" "$obj"
  (cd "$gen" && "$src/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
  # One thread, no extension loading; the page's file system is the persisted one the engine
  # mounts.
  emcc "${CFLAGS_WASM[@]}" -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$gen/sqlite3.c" -o "$obj/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$obj/sqlite3.o"
  cp "$gen/sqlite3.h" "$gen/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$gen/sqlite3.h" "$prefix/include/"
}

build_pugixml() {
  local src=$1 obj=$out/obj/pugixml
  mkdir -p "$obj"
  em++ "${CFLAGS_WASM[@]}" -w -c "$src/src/pugixml.cpp" -o "$obj/pugixml.o"
  rm -f "$prefix/lib/libpugixml.a"
  emar rcs "$prefix/lib/libpugixml.a" "$obj/pugixml.o"
  cp "$src/src/pugixml.hpp" "$src/src/pugiconfig.hpp" "$prefix/include/"
}

# The packages build side by side; each one's own steps use the cores it gets.
pids=() names=()
for pin in "${need[@]}"; do
  name=${pin%%=*} version=${pin#*=}
  (
    t0=$SECONDS
    dir=$(unpack "$name" "$version")
    "build_$name" "$dir"
    touch "$(stamp "$name" "$version")"
    echo "web deps: $name $version built in $((SECONDS - t0)) s"
  ) &
  pids+=($!) names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "web deps: ${names[$i]} FAILED" >&2
    failed=1
  fi
done
exit $failed
