// Helpers every test can use: the temporary HOME of this process and temporary folders.
#pragma once

#include <string>

namespace qmtest {
// The temporary HOME made for this test process (removed when it ends).
const std::string& tempHome();
// A new empty temporary folder (not removed automatically).
std::string makeTempDir(const std::string& prefix);
}  // namespace qmtest
