/*
 * Indexes a folded list by the first one to three characters of each entry, so a search can go
 * straight to the entries that could start at a place. Each non-empty entry gets a key from its
 * first min(3, length) characters. The sorted key–rank pairs are grouped into runs in ranks_. Each
 * run is reached through an open-addressed slot table, and a bit filter rejects most keys before
 * that table is probed.
 */
#include "definitions/prefix_index.h"

#include <algorithm>
#include <utility>

namespace veltrane {

PrefixIndex::PrefixIndex(const std::vector<std::u32string>& entries) {
  std::vector<std::pair<uint64_t, uint32_t>> keyed;
  keyed.reserve(entries.size());
  for (size_t rank = 0; rank < entries.size(); ++rank) {
    const std::u32string& entry = entries[rank];
    if (entry.empty()) continue;
    // Index 0, 1 or 2 for one, two, or three and more characters, which lets a search skip the key
    // lengths no entry has.
    hasLength_[std::min<size_t>(entry.size(), 3) - 1] = true;
    const uint64_t key = entry.size() == 1   ? Key(entry[0])
                         : entry.size() == 2 ? Key(entry[0], entry[1])
                                             : Key(entry[0], entry[1], entry[2]);
    keyed.emplace_back(key, static_cast<uint32_t>(rank));
  }
  // By key, and within a key by rank (the list's order).
  std::sort(keyed.begin(), keyed.end());

  size_t keys = 0;
  // Counts distinct keys: the pairs are sorted, so equal keys are adjacent.
  for (size_t i = 0; i < keyed.size(); ++i) keys += i == 0 || keyed[i].first != keyed[i - 1].first;
  // The slot table gets at least twice as many slots as keys, so probing always meets an empty
  // slot. E.g. 5 keys: 16 slots; filter 6→8 bits, so 256 bits in 4 words.
  int slotBits = 1;
  while ((size_t{1} << slotBits) < 2 * keys) ++slotBits;
  // About 32 filter bits a key: few places pass it by chance, and it stays
  // small enough to be kept in the processor's first cache.
  int filterBits = 6;
  while (filterBits < 17 && (size_t{1} << filterBits) < 32 * keys) ++filterBits;
  slots_.assign(size_t{1} << slotBits, Slot{});
  slotShift_ = 64 - slotBits;
  // filterBits is at least 6, so the filter always has at least one word.
  filter_.assign((size_t{1} << filterBits) / 64, 0);
  filterShift_ = 64 - filterBits;

  ranks_.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size();) {
    const uint64_t key = keyed[i].first;
    const auto begin = static_cast<uint32_t>(ranks_.size());
    for (; i < keyed.size() && keyed[i].first == key; ++i) ranks_.push_back(keyed[i].second);
    const uint64_t hash = key * 0x9E3779B97F4A7C15ull;
    filter_[hash >> filterShift_ >> 6] |= uint64_t{1} << (hash >> filterShift_ & 63);
    size_t slot = hash >> slotShift_;
    while (slots_[slot].key != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = Slot{key, begin, static_cast<uint32_t>(ranks_.size())};
  }
}

size_t PrefixIndex::MemoryBytes() const {
  return slots_.capacity() * sizeof(Slot) + ranks_.capacity() * sizeof(uint32_t) +
         filter_.capacity() * sizeof(uint64_t);
}

}  // namespace veltrane
