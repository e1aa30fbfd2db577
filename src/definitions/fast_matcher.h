// The matching rules with an index: the same results as the reference rules
// (reference_matcher.h) for every input, in one pass over the text instead of
// one search per tag and start position.
//
// Built once per definition load, and again whenever a download replaces a
// list. A built matcher never changes and keeps nothing between calls: one
// matcher may be read from several threads at once.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"
#include "definitions/prefix_index.h"
#include "definitions/tag_match.h"

namespace veltrane {

class FastMatcher {
 public:
  // Tags and exclusions are taken in list order (the order decides which tag
  // is reported); empty entries never match.
  static std::unique_ptr<const FastMatcher> Build(const StringList& tags, const StringList& exclusions);

  bool IsExcluded(std::string_view text) const;
  // IsExcluded(text) when text's first cleanLength bytes are known to hold
  // no exclusion (see Definitions::IsExcludedAfterClean).
  bool IsExcludedAfterClean(std::string_view text, size_t cleanLength) const;
  // The first matching tag, lower-cased, or "".
  std::string MatchTag(std::string_view text) const;
  TagMatchRecord MatchTagWithExtension(std::string_view text) const;
  // The lower-cased path cut after the first matching folder name, or "".
  std::string MatchFolderPath(std::string_view path) const;
  // The same for a path known to hold no exclusion (see
  // Definitions::MatchFolderPathOfClean).
  std::string MatchFolderPathOfClean(std::string_view path) const;

  // Bytes held by the indexes and the folded lists.
  size_t MemoryBytes() const;

 private:
  // The tag that wins in a folded text: the earliest start position
  // (0-based), then the lowest rank.
  struct Hit {
    static constexpr uint32_t kNone = UINT32_MAX;
    size_t start = 0;
    uint32_t rank = kNone;
    bool found() const { return rank != kNone; }
  };

  FastMatcher() = default;

  // Texts are folded code points: ASCII as bytes, anything else as char32_t.
  template <class Char>
  bool ContainsExclusion(const Char* text, size_t n) const;
  // With firstOnly, stops at the first passing tag of any start position
  // (enough to know whether a folder name matches at all).
  template <class Char>
  Hit FindTag(const Char* text, size_t n, bool firstOnly) const;
  template <class Char>
  size_t FolderPathCut(const Char* path, size_t n, bool knownClean) const;
  std::string MatchFolderPathIn(std::string_view path, bool knownClean) const;
  // The first entry of the extension list (in its order) that occurs in the
  // unchanged text, case-sensitively, or nullptr.
  const std::string* FirstExtension(std::string_view text) const;

  std::vector<std::u32string> tags_;  // folded, in list order
  std::vector<std::string> loweredTags_;  // the same as UTF-8, as reported
  PrefixIndex tagIndex_;
  std::vector<std::u32string> exclusions_;
  PrefixIndex exclusionIndex_;
  size_t longestExclusion_ = 0;
  bool exclusionsHoldBackslash_ = false;  // some exclusion may span two names of a path
  std::vector<std::string> extensions_;
};

}  // namespace veltrane
