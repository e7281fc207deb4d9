# Shared by check.sh and run.sh: package install, configure and build.

TZ8_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache mold
  python3 locales libgtest-dev libgmock-dev libbenchmark-dev
  qtbase5-dev libxcb1-dev libexpat1-dev zlib1g-dev libjemalloc-dev fonts-mplus)
TZ8_BUILD_DIR=${TZ8_BUILD_DIR:-build}

tz8_install_packages() {
  local missing=()
  local package
  for package in "${TZ8_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tz8_configure() {
  cmake -S . -B "$TZ8_BUILD_DIR" -G Ninja "$@"
}

# Builds the targets named, or everything.
tz8_build() {
  cmake --build "$TZ8_BUILD_DIR" -j "$(nproc)" ${1:+--target "$@"}
}

tz8_configure_and_build() {
  tz8_configure "$@"
  tz8_build
}
