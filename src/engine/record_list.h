// RecordList: a list of typed entries kept in the order of their text lines,
// as the program's text lists keep theirs (StringList): unsorted lists keep
// insertion order; sorted lists keep ordinal order after case folding and,
// with ignoreDuplicates, drop an entry whose line equals (ignoring case) one
// already present. The line of each entry comes from the record codec
// (engine/finding_codec.h) and is kept beside it.
#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "base/string_list.h"
#include "base/text.h"

namespace veltrane {

template <typename Entry, std::string (*LineOf)(const Entry&)>
class RecordList {
 public:
  RecordList() = default;
  RecordList(bool sorted, bool ignoreDuplicates) : lines_(sorted, ignoreDuplicates) {}

  // As StringList: switching to sorted re-sorts the present entries (stable).
  void SetSorted(bool sorted) {
    if (sorted && !lines_.sorted()) {
      std::vector<size_t> order(entries_.size());
      std::iota(order.begin(), order.end(), size_t{0});
      std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return CompareIgnoreCase(lines_[static_cast<int>(a)], lines_[static_cast<int>(b)]) < 0;
      });
      std::vector<Entry> entries;
      entries.reserve(order.size());
      for (size_t i : order) entries.push_back(std::move(entries_[i]));
      entries_ = std::move(entries);
    }
    lines_.SetSorted(sorted);
  }
  void SetIgnoreDuplicates(bool ignore) { lines_.SetIgnoreDuplicates(ignore); }
  bool sorted() const { return lines_.sorted(); }
  bool ignoreDuplicates() const { return lines_.ignoreDuplicates(); }

  // Adds an entry; returns its index, or -1 when it was dropped as a duplicate.
  int Add(Entry entry) {
    const int index = lines_.Add(LineOf(entry));
    if (index >= 0) entries_.insert(entries_.begin() + index, std::move(entry));
    return index;
  }
  void Clear() {
    lines_.Clear();
    entries_.clear();
  }

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const Entry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // The text line of entry `index`, and all of them in list order.
  const std::string& Line(int index) const { return lines_[index]; }
  const std::vector<std::string>& Lines() const { return lines_.Lines(); }
  // The lines joined, each ended by CR LF (the program's data-file format).
  std::string Text() const { return lines_.Text(); }

 private:
  StringList lines_;
  std::vector<Entry> entries_;
};

}  // namespace veltrane
