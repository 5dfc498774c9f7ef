// A seam between two of the test process's file calls, where another member of a shared folder
// would put something at a name: while a qxtest::FileCallSeam lives, `step` runs before each stat,
// lstat, open and fopen the process makes on the thread that made the seam (the program's own, the
// database engine's, the libraries'), with the call's name and path and, for an opening, its flags
// (an fopen's as open's). It may change what stands at the name; the file calls it makes itself are
// not stepped. A call it answers false is not made: it fails with ENXIO, as an opening that would
// wait on a pipe fails when made without waiting. The test programs that include this are linked
// with file_calls.cpp, which stands in for the C library's calls.
#pragma once

#include <functional>
#include <string_view>

namespace qxtest {

struct FileCall {
  std::string_view name;  // "stat", "lstat", "open", "fopen"
  std::string_view path;
  int flags = 0;  // an opening's O_* flags
};

class FileCallSeam {
 public:
  explicit FileCallSeam(std::function<bool(const FileCall& call)> step);
  ~FileCallSeam();
  FileCallSeam(const FileCallSeam&) = delete;
  FileCallSeam& operator=(const FileCallSeam&) = delete;
};

}  // namespace qxtest
