#!/bin/sh
# Runs a command with address space layout randomisation off for it and
# its children, where the kernel lets this process turn it off; elsewhere
# runs it as it is. ThreadSanitizer fails at start-up ("unexpected memory
# mapping") on kernels that randomise more address bits than it expects.
#
#   sh tools/without-aslr.sh COMMAND [ARGUMENT...]
set -eu
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R "$@"
fi
echo "without-aslr.sh: randomisation stays on here; running as it is" >&2
exec "$@"
