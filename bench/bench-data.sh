# Shell functions of the solver benchmarks (solver-bench.sh, spectra-bench.sh),
# sourced by them.

# Unpacks the C80 set of bench/data into the file $1 unless it is there.
unpack_c80() {
  if [ ! -s "$1" ]; then
    xz -dkc "$repo/bench/data/C80.w0d.xz" > "$1.part"
    mv "$1.part" "$1"
  fi
}

# Makes $1/libkavenor-lapack.so the system's liblapack.so.3, so that a
# program whose LD_LIBRARY_PATH is $1 loads it in place of the solver
# library; $2 names the calling script in messages.
system_solver_folder() {
  system=$(ldconfig -p | sed -n 's/^[[:space:]]*liblapack\.so\.3 (libc6,x86-64) => //p' | head -n 1)
  [ -n "$system" ] || { echo "$2: ldconfig knows no liblapack.so.3" >&2; exit 2; }
  mkdir -p "$1"
  ln -sf "$system" "$1/libkavenor-lapack.so"
}
