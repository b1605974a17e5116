# The release build's hardening, as a Debian package expects it: fortified
# C library calls, stack protection, read-only relocations bound at start.
# C and C++ only; none of these flags touches floating-point arithmetic.
set(KAVENOR_HARDENED "$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:C,CXX>>")
add_compile_options(
  "$<${KAVENOR_HARDENED}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro,-z,now>")
