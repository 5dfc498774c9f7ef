// Bytes a bound box shows and writes, named by what holds them: the open declaration's block
// (through its model, which moves the revision and tells its listeners) or a working copy a
// dialog edits until OK or Cancel. A box reaches its value through a FieldRef into one of them,
// never through an address.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace doc {

class ByteTarget {
 public:
  virtual ~ByteTarget() = default;
  virtual std::span<const std::uint8_t> Bytes() const = 0;
  // A value given by the user or a rule; false (nothing written) outside the bytes.
  virtual bool Store(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;
  // A value that only showing derives from what is stored (a rounding to the shown decimals,
  // blanks for zero bytes): it is written, and the declaration does not become modified by it.
  virtual bool Derive(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;

  // Where a stretch of writes the user may take back whole begins (a list browsed, then left with
  // Escape). Once its writes are put back, BackTo leaves the target as it was there: when every
  // byte is as it was then, what the writes moved besides (a declaration's revision and its edited
  // mark) moves back, so the declaration is modified only if it was.
  struct Waypoint {
    std::vector<std::uint8_t> bytes;
    std::uint64_t revision = 0;
    bool edited = false;
  };
  virtual Waypoint Here() const {
    const std::span<const std::uint8_t> b = Bytes();
    return {std::vector<std::uint8_t>(b.begin(), b.end())};
  }
  virtual void BackTo(const Waypoint&) {}

 protected:
  static bool Fits(std::size_t size, std::size_t offset, std::size_t length) {
    return offset <= size && length <= size - offset;
  }
};

// A dialog's own copy of a record (or of a whole annex area) that its controls edit, named so
// that a reader of the code knows which bytes a box writes. OK hands `Bytes()` to the
// declaration's model in one transaction; Cancel drops the copy.
class WorkingCopy final : public ByteTarget {
 public:
  WorkingCopy(std::string name, std::size_t size) : name_(std::move(name)), bytes_(size, 0) {}
  WorkingCopy(std::string name, std::span<const std::uint8_t> bytes)
      : name_(std::move(name)), bytes_(bytes.begin(), bytes.end()) {}

  const std::string& Name() const { return name_; }
  std::span<const std::uint8_t> Bytes() const override { return bytes_; }
  // The copy's owner writes it freely: it is nobody's declaration until OK.
  std::span<std::uint8_t> Edit() { return bytes_; }
  bool Store(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    if (!Fits(bytes_.size(), offset, bytes.size())) return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
  }
  bool Derive(std::size_t offset, std::span<const std::uint8_t> bytes) override { return Store(offset, bytes); }
  void Assign(std::span<const std::uint8_t> bytes) { bytes_.assign(bytes.begin(), bytes.end()); }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace doc
