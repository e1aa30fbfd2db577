/*
 * Models the registry in memory for tests. Each of five roots holds a tree of shared Node objects,
 * with subkeys kept sorted in the Windows name order and values kept in insertion order. OpenKey
 * and CreateKey turn a caller path into a stored path through RedirectedPath, run the open hooks
 * and check the injected access faults. They then wrap the node in a FakeRegistryKey that shares
 * ownership of it. Deletion marks the whole subtree deleted before unlinking it, so keys still
 * open read as empty and refuse writes. Faults and enumeration limits are keyed by root code and
 * lower-cased rejoined path, and last until ClearFaults.
 */
#include "platform/fake/registry_fake.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf16.h"
#include "platform/fake/fake_names.h"

namespace veltrane {

struct FakeRegistry::Node {
  struct Value {
    std::string name;
    RegistryValueType type = RegistryValueType::kNone;
    std::string data;
    // The exact bytes of a value written raw, kept so that a read gives
    // them back even where the text above cannot (no terminator, odd size).
    std::optional<std::string> raw;

    // Text types return the UTF-16LE form of data followed by two zero bytes. Other types return
    // data exactly as stored, such as the four little-endian bytes written by SetDword.
    std::string RawBytes() const {
      if (raw) return *raw;
      const bool text = type == RegistryValueType::kString || type == RegistryValueType::kExpandString ||
                        type == RegistryValueType::kMultiString;
      // Stored as Windows stores text written with its terminator.
      return text ? Utf8ToUtf16Le(data) + std::string(2, '\0') : data;
    }
  };

  std::string name;
  std::vector<std::shared_ptr<Node>> subkeys;  // in enumeration order
  std::vector<Value> values;                    // in insertion order
  // Set on the node and on every descendant when the key is deleted; each FakeRegistryKey
  // operation checks it first.
  bool deleted = false;

  // The subkey's slot in subkeys, or nullptr: no reference count is touched.
  const std::shared_ptr<Node>* FindSubkey(std::string_view subkeyName) const {
    auto it = std::lower_bound(subkeys.begin(), subkeys.end(), subkeyName,
                               [](const std::shared_ptr<Node>& node, std::string_view n) {
                                 return fake::NameLess(node->name, n);
                               });
    // lower_bound gives the first name not less in NameLess order, and the equality test confirms
    // the match. This binary search is only correct while subkeys stay sorted.
    if (it != subkeys.end() && fake::CompareAsWindowsSorts((*it)->name, subkeyName) == 0) return &*it;
    return nullptr;
  }

  std::shared_ptr<Node> Subkey(std::string_view subkeyName) const {
    const std::shared_ptr<Node>* slot = FindSubkey(subkeyName);
    return slot ? *slot : nullptr;
  }

  std::shared_ptr<Node> AddSubkey(std::string_view subkeyName) {
    auto node = std::make_shared<Node>();
    node->name = std::string(subkeyName);
    // Inserts at the sorted position so FindSubkey's binary search stays valid. Every caller here
    // looks the name up first, because AddSubkey adds a second node if the name already exists.
    auto it = std::lower_bound(subkeys.begin(), subkeys.end(), subkeyName,
                               [](const std::shared_ptr<Node>& n, std::string_view k) {
                                 return fake::NameLess(n->name, k);
                               });
    subkeys.insert(it, node);
    return node;
  }

  void RemoveSubkey(const Node* child) {
    // Matches by address, so only that exact child is removed.
    std::erase_if(subkeys, [child](const std::shared_ptr<Node>& n) { return n.get() == child; });
  }

  Value* FindValue(std::string_view valueName) {
    for (auto& value : values) {
      // Value names match without regard to case, and the first match wins.
      if (EqualsIgnoreCase(value.name, valueName)) return &value;
    }
    return nullptr;
  }

  void SetValue(std::string_view valueName, RegistryValueType type, std::string_view data) {
    // Overwriting keeps the value's first spelling and position, and drops the raw bytes so
    // RawBytes is rebuilt from the new data.
    if (Value* value = FindValue(valueName)) {
      value->type = type;
      value->data = std::string(data);
      value->raw.reset();
      return;
    }
    values.push_back(Value{std::string(valueName), type, std::string(data), std::nullopt});
  }

  void MarkDeleted() {
    deleted = true;
    for (auto& subkey : subkeys) subkey->MarkDeleted();
  }
};

namespace {

// REG_MULTI_SZ is left out, so ReadString and StringValue refuse it and EnumerateValues reports
// empty text for it.
bool IsStringType(RegistryValueType type) {
  return type == RegistryValueType::kString || type == RegistryValueType::kExpandString;
}

// Joins the first count parts with backslashes. SIZE_MAX joins them all, and a count of 0 gives
// "".
std::string JoinPath(const std::vector<std::string_view>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i > 0) path += '\\';
    path += parts[i];
  }
  return path;
}

// The named value of a key's node; nullptr when the key or the value is missing.
const FakeRegistry::Node::Value* ValueOf(const std::shared_ptr<FakeRegistry::Node>& node, std::string_view name) {
  return node == nullptr ? nullptr : node->FindValue(name);
}

// A child of the root path "" is just its name, with no leading backslash.
std::string ChildPath(const std::string& parent, std::string_view name) {
  return parent.empty() ? std::string(name) : parent + "\\" + std::string(name);
}

}  // namespace

// One open key. It keeps its node alive, so a key deleted while open reads
// as empty instead of dangling.
class FakeRegistryKey : public RegistryKey {
 public:
  // storedPath is the path after redirection; the fault lookups for this key use it.
  FakeRegistryKey(FakeRegistry* registry, RegistryRoot root, std::string storedPath,
                  std::shared_ptr<FakeRegistry::Node> node, RegistryAccess access)
      : registry_(registry), root_(root), storedPath_(std::move(storedPath)), node_(std::move(node)),
        access_(access) {}

  std::vector<std::string> SubkeyNames() override {
    std::vector<std::string> names;
    // A deleted key enumerates as empty rather than failing.
    if (node_->deleted) return names;
    names.reserve(node_->subkeys.size());
    for (const auto& subkey : node_->subkeys) names.push_back(subkey->name);
    // An injected limit silently shortens the list, as if enumeration stopped after that many
    // entries.
    Truncate(names, registry_->subkeyEnumerationLimit_);
    return names;
  }

  std::vector<std::string> ValueNames() override {
    std::vector<std::string> names;
    if (node_->deleted) return names;
    names.reserve(node_->values.size());
    for (const auto& value : node_->values) names.push_back(value.name);
    Truncate(names, registry_->valueEnumerationLimit_);
    return names;
  }

  std::vector<RegistryValueEntry> EnumerateValues() override {
    std::vector<RegistryValueEntry> entries;
    if (node_->deleted) return entries;
    entries.reserve(node_->values.size());
    for (const auto& value : node_->values) {
      entries.push_back({value.name, value.type,
                         IsStringType(value.type) ? value.data.substr(0, value.data.find('\0')) : std::string()});
    }
    Truncate(entries, registry_->valueEnumerationLimit_);
    return entries;
  }

  std::optional<RegistryValueType> ValueType(std::string_view name) override {
    if (node_->deleted) return std::nullopt;
    const auto* value = node_->FindValue(name);
    if (value == nullptr) return std::nullopt;
    return value->type;
  }

  std::optional<std::string> ReadString(std::string_view name) override {
    if (node_->deleted) return std::nullopt;
    const auto* value = node_->FindValue(name);
    if (value == nullptr || !IsStringType(value->type)) return std::nullopt;
    return value->data.substr(0, value->data.find('\0'));
  }

  bool WriteString(std::string_view name, std::string_view value) override {
    // Deleted keys and keys opened without full access refuse writes.
    if (node_->deleted || access_ != RegistryAccess::kFullAccess) return false;
    node_->SetValue(name, RegistryValueType::kString, value);
    return true;
  }

  bool DeleteValue(std::string_view name) override { return TryDeleteValue(name) == PlatformError::kNone; }

  PlatformError TryDeleteValue(std::string_view name) override {
    if (node_->deleted) return PlatformError::kNotFound;
    if (access_ != RegistryAccess::kFullAccess) return PlatformError::kAccessDenied;
    auto* value = node_->FindValue(name);
    if (value == nullptr) return PlatformError::kNotFound;
    const auto& failing = registry_->failValueDelete_;
    // The fault is matched on the key's fault key and on the stored value name, lower-cased.
    if (!failing.empty() &&
        failing.contains(std::make_pair(FakeRegistry::MakeFaultKey(root_, storedPath_), ToLower(value->name)))) {
      return PlatformError::kAccessDenied;
    }
    // The pointer from FindValue is turned back into an index so the element can be erased in
    // place.
    node_->values.erase(node_->values.begin() + (value - node_->values.data()));
    return PlatformError::kNone;
  }

  std::optional<RawRegistryValue> ReadRawValue(std::string_view name) override {
    if (node_->deleted) return std::nullopt;
    const auto* value = node_->FindValue(name);
    if (value == nullptr) return std::nullopt;
    return RawRegistryValue{value->name, value->type, value->RawBytes()};
  }

  std::optional<std::vector<RawRegistryValue>> ReadRawValues() override {
    std::vector<RawRegistryValue> values;
    // A deleted key gives an empty list here, not nullopt.
    if (node_->deleted) return values;
    for (const auto& value : node_->values) values.push_back({value.name, value.type, value.RawBytes()});
    // Unlike ValueNames, the raw readers report an exceeded limit as a failure (nullopt) rather
    // than a shortened list. A limit equal to the size still succeeds, because the test is size >
    // limit.
    if (IsLimited(values.size(), registry_->valueEnumerationLimit_)) return std::nullopt;
    return values;
  }

  std::optional<std::vector<std::string>> ReadSubkeyNames() override {
    std::vector<std::string> names;
    if (node_->deleted) return names;
    for (const auto& subkey : node_->subkeys) names.push_back(subkey->name);
    if (IsLimited(names.size(), registry_->subkeyEnumerationLimit_)) return std::nullopt;
    return names;
  }

  bool WriteRawValue(std::string_view name, RegistryValueType type, std::string_view bytes) override {
    if (node_->deleted || access_ != RegistryAccess::kFullAccess) return false;
    std::string data(bytes);
    if (type == RegistryValueType::kString || type == RegistryValueType::kExpandString ||
        type == RegistryValueType::kMultiString) {
      // Text is kept as UTF-8 with one trailing NUL dropped, so ReadString sees clean text.
      data = Utf16LeToUtf8(bytes);
      if (!data.empty() && data.back() == '\0') data.pop_back();
    }
    node_->SetValue(name, type, data);
    // Set after SetValue because SetValue clears raw. This way ReadRawValue returns the exact
    // bytes, even an odd count or one with no terminator.
    node_->FindValue(name)->raw = std::string(bytes);
    return true;
  }

 private:
  // True when an injected enumeration fault would end a list of this size.
  bool IsLimited(size_t size, const std::map<FakeRegistry::FaultKey, size_t>& limits) const {
    // The empty check skips building a fault key in the usual case with no faults.
    if (limits.empty()) return false;
    auto it = limits.find(FakeRegistry::MakeFaultKey(root_, storedPath_));
    return it != limits.end() && size > it->second;
  }

  template <class Entry>
  void Truncate(std::vector<Entry>& names, const std::map<FakeRegistry::FaultKey, size_t>& limits) const {
    if (limits.empty()) return;
    auto it = limits.find(FakeRegistry::MakeFaultKey(root_, storedPath_));
    if (it != limits.end() && names.size() > it->second) names.resize(it->second);
  }

  FakeRegistry* registry_;
  RegistryRoot root_;
  std::string storedPath_;
  std::shared_ptr<FakeRegistry::Node> node_;
  RegistryAccess access_;
};

FakeRegistry::FakeRegistry() {
  // Five roots, codes 0 to 4. Root and Find give nullptr for a root whose code has no entry, and
  // the public operations then fail with kOther.
  for (int code = 0; code <= 4; ++code) roots_[code] = std::make_shared<Node>();
}

FakeRegistry::~FakeRegistry() = default;

FakeRegistry::Node* FakeRegistry::Root(RegistryRoot root) const {
  auto it = roots_.find(RootCode(root));
  return it == roots_.end() ? nullptr : it->second.get();
}

std::shared_ptr<FakeRegistry::Node> FakeRegistry::Find(RegistryRoot root, std::string_view storedPath) const {
  auto it = roots_.find(RootCode(root));
  if (it == roots_.end()) return nullptr;
  // Walked with plain pointers: the walk of a whole tree opens every key.
  const std::shared_ptr<Node>* slot = &it->second;
  size_t start = 0;
  // Splits on backslashes in place and skips empty segments, so a doubled backslash finds the same
  // node as a single one. An empty path returns the root.
  for (size_t i = 0; i <= storedPath.size(); ++i) {
    if (i < storedPath.size() && storedPath[i] != '\\') continue;
    if (i > start) {
      // Following slots rather than copying shared_ptrs leaves reference counts untouched at every
      // level.
      slot = (*slot)->FindSubkey(storedPath.substr(start, i - start));
      if (slot == nullptr) return nullptr;
    }
    start = i + 1;
  }
  return *slot;
}

FakeRegistry::Node* FakeRegistry::FindOrCreate(RegistryRoot root, std::string_view storedPath) {
  Node* node = Root(root);
  // Used by the test setters: every missing level is created, with no redirection and no access
  // checks.
  for (const auto& part : fake::SplitPath(storedPath)) {
    auto child = node->Subkey(part);
    node = child ? child.get() : node->AddSubkey(part).get();
  }
  return node;
}

FakeRegistry::FaultKey FakeRegistry::MakeFaultKey(RegistryRoot root, std::string_view storedPath) {
  // Parts are rejoined and lower-cased, so "Software\Foo" and "SOFTWARE\foo" give the same fault
  // key.
  return {RootCode(root), ToLower(JoinPath(fake::SplitPath(storedPath), SIZE_MAX))};
}

bool FakeRegistry::Has(const std::set<FaultKey>& faults, RegistryRoot root, std::string_view storedPath) const {
  return !faults.empty() && faults.contains(MakeFaultKey(root, storedPath));
}

std::string FakeRegistry::RedirectedPath(RegistryRoot root, std::string_view path, RegistryView view) const {
  const RegistryView effective = view == RegistryView::kDefault ? defaultView_ : view;
  const bool mayRedirect = !singleView_ && root == RegistryRoot::kLocalMachine && effective == RegistryView::k32;
  // A path with no leading, trailing or doubled backslash is tidy; when it also needs no
  // redirection it is stored exactly as given.
  const bool tidy = path.empty() || (path.front() != '\\' && path.back() != '\\' && path.find("\\\\") == path.npos);
  if (!mayRedirect && tidy) return std::string(path);  // the common case: stored as given
  const auto parts = fake::SplitPath(path);
  // Only LocalMachine paths under SOFTWARE seen through the 32-bit view move, and only when
  // singleView_ is off. SOFTWARE\A becomes SOFTWARE\Wow6432Node\A, while a path already under
  // Wow6432Node stays where it is.
  const bool redirect = mayRedirect && !parts.empty() && EqualsIgnoreCase(parts[0], "SOFTWARE") &&
                        !(parts.size() > 1 && EqualsIgnoreCase(parts[1], "Wow6432Node"));
  if (!redirect) return JoinPath(parts, parts.size());
  // Keeps the caller's spelling of the first part, such as "Software".
  std::string result = std::string(parts[0]) + "\\Wow6432Node";
  for (size_t i = 1; i < parts.size(); ++i) result.append(1, '\\').append(parts[i]);
  return result;
}

void FakeRegistry::RunOpenHooks(RegistryRoot root, const std::string& storedPath) {
  // A vanish fault fires once. It is erased, and then the key and its subtree are removed before
  // the lookup, so that one open finds nothing.
  auto vanish = vanishOnOpen_.empty() ? vanishOnOpen_.end() : vanishOnOpen_.find(MakeFaultKey(root, storedPath));
  if (vanish != vanishOnOpen_.end()) {
    vanishOnOpen_.erase(vanish);
    RemoveKey(root, storedPath);
  }
  // The hook runs before the lookup, so it can add or remove keys that this open then sees.
  if (openHook_) openHook_(root, storedPath);
}

std::unique_ptr<RegistryKey> FakeRegistry::MakeKey(RegistryRoot root, const std::string& storedPath,
                                                   std::shared_ptr<Node> node, RegistryAccess access) {
  ++openCount_;
  return std::make_unique<FakeRegistryKey>(this, root, storedPath, std::move(node), access);
}

std::unique_ptr<RegistryKey> FakeRegistry::OpenKey(RegistryRoot root, std::string_view path,
                                                   RegistryAccess access, RegistryView view,
                                                   PlatformError* error) {
  auto fail = [error](PlatformError reason) -> std::unique_ptr<RegistryKey> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };
  // A leading backslash or an unknown root is refused as kOther before any hook runs.
  if (Root(root) == nullptr || StartsWith(path, "\\")) return fail(PlatformError::kOther);
  const std::string stored = RedirectedPath(root, path, view);
  RunOpenHooks(root, stored);
  auto node = Find(root, stored);
  if (node == nullptr) return fail(PlatformError::kNotFound);
  // A missing key reports kNotFound before any access fault is considered.
  if (Has(denyAllAccess_, root, stored)) return fail(PlatformError::kAccessDenied);
  if (access == RegistryAccess::kFullAccess && Has(denyFullAccess_, root, stored)) {
    return fail(PlatformError::kAccessDenied);
  }
  if (error != nullptr) *error = PlatformError::kNone;
  return MakeKey(root, stored, node, access);
}

std::unique_ptr<RegistryKey> FakeRegistry::CreateKey(RegistryRoot root, std::string_view path, RegistryView view,
                                                     PlatformError* error) {
  auto fail = [error](PlatformError reason) -> std::unique_ptr<RegistryKey> {
    if (error != nullptr) *error = reason;
    return nullptr;
  };
  if (Root(root) == nullptr || StartsWith(path, "\\")) return fail(PlatformError::kOther);
  const std::string stored = RedirectedPath(root, path, view);
  RunOpenHooks(root, stored);
  const auto parts = fake::SplitPath(stored);
  // Walks shared_ptrs, since the final node is handed to the new key.
  std::shared_ptr<Node> node = roots_[RootCode(root)];
  for (size_t level = 0; level < parts.size(); ++level) {
    auto child = node->Subkey(parts[level]);
    if (!child) {
      // A new level needs create rights on its parent.
      const std::string parentPath = JoinPath(parts, level);
      // Level 0's parent is the root itself, which is never checked. Creating A\B\C when only A
      // exists checks A before adding B, and A\B before adding C.
      if (level > 0 && (Has(denyAllAccess_, root, parentPath) || Has(denyFullAccess_, root, parentPath))) {
        return fail(PlatformError::kAccessDenied);
      }
      child = node->AddSubkey(parts[level]);
    }
    node = child;
  }
  // The key itself must also allow full access, whether it existed or was just made.
  if (Has(denyAllAccess_, root, stored) || Has(denyFullAccess_, root, stored)) {
    return fail(PlatformError::kAccessDenied);
  }
  if (error != nullptr) *error = PlatformError::kNone;
  // A created key is always opened with full access.
  return MakeKey(root, stored, node, RegistryAccess::kFullAccess);
}

bool FakeRegistry::DeleteKey(RegistryRoot root, std::string_view path, RegistryView view) {
  return TryDeleteKey(root, path, view) == PlatformError::kNone;
}

std::string FakeRegistry::NativeKeyPath(RegistryRoot root, std::string_view path, RegistryView view) {
  return RedirectedPath(root, path, view);
}

bool FakeRegistry::DeleteKeyTree(RegistryRoot root, std::string_view path, RegistryView view) {
  return TryDeleteKeyTree(root, path, view) == PlatformError::kNone;
}

PlatformError FakeRegistry::TryDeleteKey(RegistryRoot root, std::string_view path, RegistryView view) {
  if (Root(root) == nullptr || StartsWith(path, "\\")) return PlatformError::kOther;
  const std::string stored = RedirectedPath(root, path, view);
  const auto parts = fake::SplitPath(stored);
  // The root itself cannot be deleted.
  if (parts.empty()) return PlatformError::kOther;
  auto node = Find(root, stored);
  if (node == nullptr) return PlatformError::kNotFound;
  if (Has(denyAllAccess_, root, stored) || Has(denyFullAccess_, root, stored) ||
      Has(failKeyDelete_, root, stored)) {
    return PlatformError::kAccessDenied;
  }
  // A key that still has subkeys is refused with kAccessDenied.
  if (!node->subkeys.empty()) return PlatformError::kAccessDenied;  // as RegDeleteKeyEx answers
  node->MarkDeleted();
  // The parent is found again by its stored path; it must exist because the child was just found
  // under it.
  Find(root, JoinPath(parts, parts.size() - 1))->RemoveSubkey(node.get());
  return PlatformError::kNone;
}

PlatformError FakeRegistry::TryDeleteKeyTree(RegistryRoot root, std::string_view path, RegistryView view) {
  if (Root(root) == nullptr || StartsWith(path, "\\")) return PlatformError::kOther;
  const std::string stored = RedirectedPath(root, path, view);
  const auto parts = fake::SplitPath(stored);
  if (parts.empty()) return PlatformError::kOther;
  auto node = Find(root, stored);
  if (node == nullptr) return PlatformError::kNotFound;
  return DeleteTree(root, Find(root, JoinPath(parts, parts.size() - 1)).get(), node.get(), stored);
}

PlatformError FakeRegistry::DeleteTree(RegistryRoot root, Node* parent, Node* node, const std::string& storedPath) {
  // A key that cannot be opened stops its branch before any of its children are visited.
  if (Has(denyAllAccess_, root, storedPath)) return PlatformError::kAccessDenied;  // cannot even be opened
  PlatformError result = PlatformError::kNone;
  // Last enumerated first; copy since children remove themselves.
  const auto children = node->subkeys;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const PlatformError child = DeleteTree(root, node, it->get(), ChildPath(storedPath, (*it)->name));
    // Keeps going after a failing child so every other deletable sibling is still removed; the
    // failure met last is the one reported.
    if (child != PlatformError::kNone) result = child;
  }
  // A key with a failed child stays, together with its remaining subkeys.
  if (result != PlatformError::kNone) return result;
  if (Has(denyFullAccess_, root, storedPath) || Has(failKeyDelete_, root, storedPath)) {
    return PlatformError::kAccessDenied;
  }
  node->MarkDeleted();
  parent->RemoveSubkey(node);
  return PlatformError::kNone;
}

// --- Test setters ---

void FakeRegistry::AddKey(RegistryRoot root, std::string_view path) { FindOrCreate(root, path); }

void FakeRegistry::SetValue(RegistryRoot root, std::string_view path, std::string_view name,
                            RegistryValueType type, std::string_view data) {
  FindOrCreate(root, path)->SetValue(name, type, data);
}

void FakeRegistry::SetString(RegistryRoot root, std::string_view path, std::string_view name,
                             std::string_view text) {
  SetValue(root, path, name, RegistryValueType::kString, text);
}

void FakeRegistry::SetExpandString(RegistryRoot root, std::string_view path, std::string_view name,
                                   std::string_view text) {
  SetValue(root, path, name, RegistryValueType::kExpandString, text);
}

void FakeRegistry::SetDword(RegistryRoot root, std::string_view path, std::string_view name, uint32_t value) {
  std::string bytes;
  // Little-endian: 0x01020304 gives the bytes 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  SetValue(root, path, name, RegistryValueType::kDword, bytes);
}

void FakeRegistry::SetMultiString(RegistryRoot root, std::string_view path, std::string_view name,
                                  const std::vector<std::string>& lines) {
  // Each line is followed by a NUL: {"a", "b"} gives "a", NUL, "b", NUL, and RawBytes then adds
  // the final terminator. An empty list gives empty data.
  std::string data;
  for (const auto& line : lines) {
    data += line;
    data += '\0';
  }
  SetValue(root, path, name, RegistryValueType::kMultiString, data);
}

// Test removal takes the path as stored, with no redirection and no fault checks. Keys still open
// see it as deleted.
bool FakeRegistry::RemoveKey(RegistryRoot root, std::string_view path) {
  const auto parts = fake::SplitPath(path);
  if (parts.empty()) return false;
  auto node = Find(root, path);
  if (node == nullptr) return false;
  node->MarkDeleted();
  Find(root, JoinPath(parts, parts.size() - 1))->RemoveSubkey(node.get());
  return true;
}

bool FakeRegistry::RemoveValue(RegistryRoot root, std::string_view path, std::string_view name) {
  auto node = Find(root, path);
  if (node == nullptr) return false;
  // Removes every value whose name matches without regard to case.
  return std::erase_if(node->values, [name](const Node::Value& v) { return EqualsIgnoreCase(v.name, name); }) > 0;
}

// --- Test inspectors ---

bool FakeRegistry::KeyExists(RegistryRoot root, std::string_view path) const { return Find(root, path) != nullptr; }

bool FakeRegistry::ValueExists(RegistryRoot root, std::string_view path, std::string_view name) const {
  return TypeOf(root, path, name).has_value();
}

std::optional<RegistryValueType> FakeRegistry::TypeOf(RegistryRoot root, std::string_view path,
                                                      std::string_view name) const {
  const auto* value = ValueOf(Find(root, path), name);
  return value == nullptr ? std::nullopt : std::optional(value->type);
}

std::optional<std::string> FakeRegistry::ValueData(RegistryRoot root, std::string_view path,
                                                   std::string_view name) const {
  const auto* value = ValueOf(Find(root, path), name);
  // Gives the data as stored, embedded NULs included, unlike StringValue, which cuts at the first
  // one.
  return value == nullptr ? std::nullopt : std::optional(value->data);
}

std::optional<std::string> FakeRegistry::StringValue(RegistryRoot root, std::string_view path,
                                                     std::string_view name) const {
  const auto* value = ValueOf(Find(root, path), name);
  if (value == nullptr || !IsStringType(value->type)) return std::nullopt;
  return value->data.substr(0, value->data.find('\0'));
}

std::vector<std::string> FakeRegistry::Subkeys(RegistryRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (auto node = Find(root, path)) {
    for (const auto& subkey : node->subkeys) names.push_back(subkey->name);
  }
  return names;
}

std::vector<std::string> FakeRegistry::Values(RegistryRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (auto node = Find(root, path)) {
    for (const auto& value : node->values) names.push_back(value.name);
  }
  return names;
}

// --- Fault injection ---

void FakeRegistry::DenyFullAccess(RegistryRoot root, std::string_view path) {
  denyFullAccess_.insert(MakeFaultKey(root, path));
}

void FakeRegistry::DenyAllAccess(RegistryRoot root, std::string_view path) {
  denyAllAccess_.insert(MakeFaultKey(root, path));
}

void FakeRegistry::FailValueDelete(RegistryRoot root, std::string_view path, std::string_view name) {
  failValueDelete_.insert({MakeFaultKey(root, path), ToLower(name)});
}

void FakeRegistry::FailKeyDelete(RegistryRoot root, std::string_view path) {
  failKeyDelete_.insert(MakeFaultKey(root, path));
}

void FakeRegistry::FailSubkeyEnumerationAfter(RegistryRoot root, std::string_view path, size_t count) {
  // Overwrites any earlier limit for the same key. A count of 0 makes every enumeration of it
  // empty, or make the raw reader fail.
  subkeyEnumerationLimit_[MakeFaultKey(root, path)] = count;
}

void FakeRegistry::FailValueEnumerationAfter(RegistryRoot root, std::string_view path, size_t count) {
  valueEnumerationLimit_[MakeFaultKey(root, path)] = count;
}

void FakeRegistry::VanishOnOpen(RegistryRoot root, std::string_view path) {
  vanishOnOpen_.insert(MakeFaultKey(root, path));
}

void FakeRegistry::ClearFaults() {
  denyFullAccess_.clear();
  denyAllAccess_.clear();
  failKeyDelete_.clear();
  vanishOnOpen_.clear();
  failValueDelete_.clear();
  subkeyEnumerationLimit_.clear();
  valueEnumerationLimit_.clear();
  // The open hook is cleared along with the faults.
  openHook_ = nullptr;
}

}  // namespace veltrane
