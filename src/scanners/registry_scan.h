// The registry scan: walks a key and everything below it, depth first, and
// reports value names, string data and subkey names that carry a threat tag
// together with a file extension. Nothing in the registry is changed.
//
// Each hit becomes a typed Finding of foundList ("[r]" value name, "[rv]"
// string data, "[rk]" subkey name) with the root, the view the walk ran in,
// the key's path and the value's name and data exactly as read: the clean
// acts on those, in the same view (a key of the 32-bit tree is not at that
// path in the 64-bit view). Its record, log line and row come from the codec
// (engine/finding_codec.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/app_context.h"
#include "platform/registry.h"

namespace veltrane {

// Walks root\path ("" is the root itself) in the given view. A key that
// can't be opened yields nothing; a key whose path contains an exclusion is
// skipped with everything below it. Stops before the next value or subkey
// once abortRequested is set. Each hit is recorded as the walk meets it.
void ScanRegistryTree(AppContext& context, RegistryRoot root, std::string_view path,
                      RegistryView view = RegistryView::kDefault);

}  // namespace veltrane
