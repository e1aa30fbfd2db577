// The file-name part of a path as the tool pages cut it: the text after the
// last "\" or ":" (the whole text when it has neither).
#pragma once

#include <string_view>

namespace veltrane {

inline std::string_view FileNamePart(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The folder part, keeping its final "\" or ":" ("" when there is none).
inline std::string_view FolderPart(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

}  // namespace veltrane
