# Shared by scripts/play, scripts/test and .ci/run: the Debian packages and the CMake build.
#   source scripts/setup.sh game   what the game needs to build and run
#   source scripts/setup.sh tests  that, and everything the tests, benchmarks and scripts use
#   source scripts/setup.sh ci     that, and the second compiler and the install checks of CI
game_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-dejavu-core)
packages=("${game_packages[@]}" ccache faketime libgtest-dev libgmock-dev libbenchmark-dev libx11-dev xvfb xdotool x11-utils
  imagemagick python3 syncthing openbox)
ci_packages=("${packages[@]}" git clang desktop-file-utils appstream debhelper lintian devscripts mmdebstrap chromium)

install_missing_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure DIR [CMAKE OPTIONS...]: through ccache where it is installed (its cache is in
# the user's cache folder, ~/.cache/ccache), so a build of sources compiled before is quick.
configure() {
  local dir=$1
  shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
}

# configure_and_build DIR [CMAKE OPTIONS...]: every target.
configure_and_build() {
  configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

case "${1:-}" in
  game) install_missing_packages "${game_packages[@]}" ;;
  ci) install_missing_packages "${ci_packages[@]}" ;;
  *) install_missing_packages "${packages[@]}" ;;
esac
