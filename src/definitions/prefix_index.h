// The entries of a folded list (tags or exclusions) by their first
// characters: for one, two or three characters, the ranks of the entries
// whose first min(3, length) characters are exactly those, ascending. A
// search that stands at a place of a text asks for the characters it finds
// there; most places begin no entry, and a small filter of bits says so
// before the table is read.
//
// Immutable once built: safe to read from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltrane {

class PrefixIndex {
 public:
  PrefixIndex() = default;
  // Ranks are the entries' places in the list; empty entries are left out.
  explicit PrefixIndex(const std::vector<std::u32string>& entries);

  // The key of an entry's first characters (each code point plus one, so
  // that no key is 0 and a NUL character still counts).
  static uint64_t Key(char32_t c0) { return uint64_t{c0} + 1; }
  static uint64_t Key(char32_t c0, char32_t c1) { return Key(c0) | (uint64_t{c1} + 1) << 21; }
  static uint64_t Key(char32_t c0, char32_t c1, char32_t c2) { return Key(c0, c1) | (uint64_t{c2} + 1) << 42; }

  // The ranks of the entries that begin with key's characters (all of them
  // for entries of one or two characters), ascending; empty when none.
  std::span<const uint32_t> Find(uint64_t key) const {
    const uint64_t hash = key * 0x9E3779B97F4A7C15ull;
    if (((filter_[hash >> filterShift_ >> 6] >> (hash >> filterShift_ & 63)) & 1) == 0) return {};
    for (size_t slot = hash >> slotShift_;; slot = (slot + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[slot];
      if (s.key == key) return std::span<const uint32_t>(ranks_.data() + s.begin, s.end - s.begin);
      if (s.key == 0) return {};
    }
  }

  // Whether some entry has one, two, or three characters or more.
  bool HasLength1() const { return hasLength_[0]; }
  bool HasLength2() const { return hasLength_[1]; }
  bool HasLength3() const { return hasLength_[2]; }

  size_t MemoryBytes() const;

 private:
  struct Slot {
    uint64_t key = 0;  // 0: empty
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  // Open addressing on the key's hash (its top bits), at most half full.
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  int slotShift_ = 63;
  std::vector<uint32_t> ranks_;
  // One bit for each value of the hash's top bits: set where some key lies.
  std::vector<uint64_t> filter_ = std::vector<uint64_t>(1);
  int filterShift_ = 58;
  bool hasLength_[3] = {false, false, false};
};

}  // namespace veltrane
