// The whole of a file the program wrote, as bytes in a string (empty when it cannot be read).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace qxtest {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qxtest
