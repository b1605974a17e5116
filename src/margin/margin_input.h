// Reading the fingerprint files that kavenor-margin is given.
#pragma once

#include <string>
#include <vector>

namespace kavenor {

// Every Fingerprint of the fingerprint file `name`, one per record that
// holds a value, read with kavenor's own loader through its file slot 10:
// the same names, locks and run-time stops as in a kavenor run.
std::vector<double> loadWholeFingerprintFile(const std::string& name);

}  // namespace kavenor
