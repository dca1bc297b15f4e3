# Sourced by the benchmarks beside cairo: cairo_reference SOURCE.c PROGRAM installs libcairo2-dev
# when missing and builds the native reference program from its C source.
cairo_reference() {
  if ! { command -v pkg-config >/dev/null && pkg-config --exists cairo; }; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends libcairo2-dev pkg-config gcc >/dev/null
  fi
  gcc -O2 -o "$2" "$1" $(pkg-config --cflags --libs cairo)
}
