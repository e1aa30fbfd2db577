#include "definitions/fast_matcher.h"

#include <algorithm>

#include "base/fields.h"
#include "base/text.h"

// How the one pass finds what the rules find by trying every tag at every
// start position.
//
// A tag passes at a start position when it is a substring of the rest of the
// text or when the loose chain holds there. A substring anywhere in the text
// therefore passes at start 1. The loose chain is greedy: it takes the first
// occurrence of the tag's first character at or after the start, the first
// occurrence of the second character at or after that one (at most two places
// on), then of each further character after the previous one (at most three
// places on). Its outcome at a start depends only on where the first
// character next occurs, so a tag whose chain holds from position p passes
// loosely from every start after the previous occurrence of that character.
//
// Walking the text once, every position p is the possible home of a tag's
// first character; the greedy places of its second and third characters are
// the first occurrences of each character in the short windows after p, and
// the prefix index yields exactly the tags whose first three characters sit
// there. Each such tag's remaining chain is checked, and a substring at p
// (which always has a holding chain at p) lowers its start to the first.
// The winner is the lowest (start, rank), provided the piece from that start
// is at least four characters long and not shorter than the tag.

namespace veltrane {
namespace {

constexpr size_t kShortestPiece = 4;

// A text folded once: ASCII into bytes (most names), anything else through
// the decoder into code points.
class FoldedText {
 public:
  explicit FoldedText(std::string_view text) {
    unsigned char* out = inline_;
    if (text.size() > sizeof inline_) {
      heap_.resize(text.size());
      out = reinterpret_cast<unsigned char*>(heap_.data());
    }
    unsigned seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      seen |= c;
      out[i] = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0));
    }
    ascii_ = (seen & 0x80) == 0;
    if (ascii_) {
      bytes_ = out;
      length_ = text.size();
    } else {
      wide_ = FoldCase(DecodeUtf8(text));
    }
  }
  FoldedText(const FoldedText&) = delete;
  FoldedText& operator=(const FoldedText&) = delete;

  // Calls use(chars, length) with the text in its form.
  template <class Use>
  auto Visit(Use&& use) const {
    return ascii_ ? use(bytes_, length_) : use(wide_.data(), wide_.size());
  }
  // The folded text as UTF-8 (the lower-cased text), its first `count` characters.
  std::string Utf8(size_t count) const {
    if (ascii_) return std::string(reinterpret_cast<const char*>(bytes_), count);
    return EncodeUtf8(std::u32string_view(wide_).substr(0, count));
  }

 private:
  bool ascii_ = true;
  const unsigned char* bytes_ = nullptr;
  size_t length_ = 0;
  unsigned char inline_[256];
  std::string heap_;
  std::u32string wide_;
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

template <class Char>
bool SubstringAt(const Char* text, size_t n, std::u32string_view needle, size_t at) {
  if (at + needle.size() > n) return false;
  for (size_t k = 0; k < needle.size(); ++k) {
    if (text[at + k] != needle[k]) return false;
  }
  return true;
}

// The rest of the loose chain, once the tag's first `found` characters are
// found and the last of them lies at `at`: each further character is the
// first occurrence after the previous one and must lie at most three places on.
template <class Char>
bool ChainHoldsFrom(const Char* text, size_t n, std::u32string_view tag, size_t found, size_t at) {
  for (size_t k = found; k < tag.size(); ++k) {
    const size_t last = std::min(at + 3, n - 1);
    size_t next = at + 1;
    while (next <= last && text[next] != tag[k]) ++next;
    if (next > last) return false;
    at = next;
  }
  return true;
}

// Whether text[at] is the first occurrence of its character in [from, at].
template <class Char>
bool FirstSince(const Char* text, size_t from, size_t at) {
  for (size_t i = from; i < at; ++i) {
    if (text[i] == text[at]) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<const FastMatcher> FastMatcher::Build(const StringList& tags, const StringList& exclusions) {
  std::unique_ptr<FastMatcher> matcher(new FastMatcher());
  for (const auto& tag : tags) {
    matcher->tags_.push_back(FoldCase(DecodeUtf8(tag)));
    matcher->loweredTags_.push_back(EncodeUtf8(matcher->tags_.back()));
  }
  matcher->tagIndex_ = PrefixIndex(matcher->tags_);
  for (const auto& exclusion : exclusions) {
    matcher->exclusions_.push_back(FoldCase(DecodeUtf8(exclusion)));
    const std::u32string& folded = matcher->exclusions_.back();
    matcher->longestExclusion_ = std::max(matcher->longestExclusion_, folded.size());
    matcher->exclusionsHoldBackslash_ |= folded.find(U'\\') != std::u32string::npos;
  }
  matcher->exclusionIndex_ = PrefixIndex(matcher->exclusions_);
  const int count = CountSeparators(kExtensionList, U';');
  for (int i = 0; i < count; ++i) matcher->extensions_.push_back(SplitField(kExtensionList, i, U';'));
  return matcher;
}

size_t FastMatcher::MemoryBytes() const {
  size_t bytes = tagIndex_.MemoryBytes() + exclusionIndex_.MemoryBytes();
  for (const auto& tag : tags_) bytes += sizeof tag + tag.capacity() * sizeof(char32_t);
  for (const auto& tag : loweredTags_) bytes += sizeof tag + tag.capacity();
  for (const auto& exclusion : exclusions_) bytes += sizeof exclusion + exclusion.capacity() * sizeof(char32_t);
  return bytes;
}

template <class Char>
bool FastMatcher::ContainsExclusion(const Char* text, size_t n) const {
  const PrefixIndex& index = exclusionIndex_;
  for (size_t p = 0; p < n; ++p) {
    if (index.HasLength1() && !index.Find(PrefixIndex::Key(text[p])).empty()) return true;
    if (p + 1 >= n) break;
    if (index.HasLength2() && !index.Find(PrefixIndex::Key(text[p], text[p + 1])).empty()) return true;
    if (p + 2 >= n || !index.HasLength3()) continue;
    for (const uint32_t rank : index.Find(PrefixIndex::Key(text[p], text[p + 1], text[p + 2]))) {
      if (SubstringAt(text, n, exclusions_[rank], p)) return true;
    }
  }
  return false;
}

template <class Char>
FastMatcher::Hit FastMatcher::FindTag(const Char* text, size_t n, bool firstOnly) const {
  Hit best;
  if (n < kShortestPiece) return best;
  const PrefixIndex& index = tagIndex_;
  // Offers a tag that passes from start: it counts (true) when the piece
  // from there is long enough for it, and it is kept when it beats the best.
  auto offer = [&](uint32_t rank, size_t start, size_t length) {
    if (start + std::max(length, kShortestPiece) > n) return false;
    if (!best.found() || start < best.start || (start == best.start && rank < best.rank)) best = Hit{start, rank};
    return true;
  };
  // Once a tag passes at the first start, only lower ranks can win.
  auto beaten = [&](uint32_t rank) { return best.found() && best.start == 0 && rank >= best.rank; };
  // The first start from which the loose chain finds its first character
  // at p: just after that character's previous occurrence.
  auto looseStart = [&](size_t p) {
    size_t start = p;
    while (start > 0 && text[start - 1] != text[p]) --start;
    return start;
  };
  for (size_t p = 0; p < n; ++p) {
    const char32_t c0 = text[p];
    if (index.HasLength1()) {
      // A tag of one character is a substring.
      for (const uint32_t rank : index.Find(PrefixIndex::Key(c0))) {
        if (beaten(rank)) break;
        if (offer(rank, 0, 1) && firstOnly) return best;
      }
    }
    // The second character: its first occurrence from p on, at most two places on.
    for (size_t q1 = p; q1 <= std::min(p + 2, n - 1); ++q1) {
      if (!FirstSince(text, p, q1)) continue;
      const char32_t c1 = text[q1];
      if (index.HasLength2()) {
        const bool substring = p + 1 < n && text[p + 1] == c1;
        for (const uint32_t rank : index.Find(PrefixIndex::Key(c0, c1))) {
          if (beaten(rank)) break;
          if (offer(rank, substring ? 0 : looseStart(p), 2) && firstOnly) return best;
        }
      }
      if (!index.HasLength3()) continue;
      // The third: its first occurrence after the second, at most three places on.
      for (size_t q2 = q1 + 1; q2 <= std::min(q1 + 3, n - 1); ++q2) {
        if (!FirstSince(text, q1 + 1, q2)) continue;
        for (const uint32_t rank : index.Find(PrefixIndex::Key(c0, c1, text[q2]))) {
          if (beaten(rank)) break;
          const std::u32string& tag = tags_[rank];
          if (!ChainHoldsFrom(text, n, tag, 3, q2)) continue;
          const size_t start = SubstringAt(text, n, tag, p) ? 0 : looseStart(p);
          if (offer(rank, start, tag.size()) && firstOnly) return best;
        }
      }
    }
  }
  return best;
}

bool FastMatcher::IsExcluded(std::string_view text) const {
  if (longestExclusion_ == 0) return false;
  return FoldedText(text).Visit([this](const auto* chars, size_t n) { return ContainsExclusion(chars, n); });
}

bool FastMatcher::IsExcludedAfterClean(std::string_view text, size_t cleanLength) const {
  if (longestExclusion_ == 0) return false;
  // An exclusion that ends after the clean part begins at most
  // longestExclusion_ - 1 characters before its end. Where those and the
  // rest are ASCII, they are as many bytes, and nothing before them counts.
  const size_t clean = std::min(cleanLength, text.size());
  size_t from = clean >= longestExclusion_ ? clean - longestExclusion_ + 1 : 0;
  // An exclusion without a backslash lies within one name of a path: one
  // that ends after the clean part begins after the last backslash up to
  // there (the walks' clean part is the parent's path, so only the child's
  // own name is looked at).
  if (!exclusionsHoldBackslash_ && from < text.size()) {
    const size_t backslash = text.substr(from, clean + 1 - from).rfind('\\');
    if (backslash != std::string_view::npos) from += backslash + 1;
  }
  const std::string_view tail = text.substr(std::min(from, text.size()));
  return IsExcluded(IsAscii(tail) ? tail : text);
}

std::string FastMatcher::MatchTag(std::string_view text) const {
  const FoldedText folded(text);
  // The search first: most texts hold no tag, and then no exclusion matters.
  const Hit hit = folded.Visit([this](const auto* chars, size_t n) {
    const Hit found = FindTag(chars, n, false);
    return found.found() && !ContainsExclusion(chars, n) ? found : Hit{};
  });
  return hit.found() ? loweredTags_[hit.rank] : std::string();
}

TagMatchRecord FastMatcher::MatchTagWithExtension(std::string_view text) const {
  // The extension is looked for in the unchanged text, case-sensitively, and
  // only the first passing tag counts: without an extension the record is
  // empty whichever tag passes, so no tag is looked for.
  const std::string* extension = FirstExtension(text);
  if (extension == nullptr) return {};
  std::string tag = MatchTag(text);
  if (tag.empty()) return {};
  return TagMatchRecord{std::string(text), *extension, std::move(tag)};
}

const std::string* FastMatcher::FirstExtension(std::string_view text) const {
  for (const auto& extension : extensions_) {
    if (text.find(extension) != std::string_view::npos) return &extension;
  }
  return nullptr;
}

std::string FastMatcher::MatchFolderPath(std::string_view path) const { return MatchFolderPathIn(path, false); }

std::string FastMatcher::MatchFolderPathOfClean(std::string_view path) const { return MatchFolderPathIn(path, true); }

std::string FastMatcher::MatchFolderPathIn(std::string_view path, bool knownClean) const {
  const FoldedText folded(path);
  return folded.Utf8(folded.Visit(
      [this, knownClean](const auto* chars, size_t n) { return FolderPathCut(chars, n, knownClean); }));
}

template <class Char>
size_t FastMatcher::FolderPathCut(const Char* path, size_t n, bool knownClean) const {
  // The folder names are the pieces ended by a backslash; the result is the
  // lowered path cut after the first occurrence of the first name that
  // matches (which may lie in an earlier name).
  if (!knownClean && ContainsExclusion(path, n)) return 0;
  size_t begin = 0;
  for (size_t end = 0; end < n; ++end) {
    if (path[end] != U'\\') continue;
    const size_t name = begin;
    begin = end + 1;
    if (end == name || !FindTag(path + name, end - name, true).found()) continue;
    const size_t length = end - name;
    for (size_t at = 0;; ++at) {
      size_t k = 0;
      while (k < length && path[at + k] == path[name + k]) ++k;
      if (k == length) return at + length;  // at the name itself at the latest
    }
  }
  return 0;
}

}  // namespace veltrane
