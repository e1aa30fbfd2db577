// The registry's destructive operations say why they failed, so that the
// removal can tell "already gone" from "refused".
#include <vector>

#include "contract/registry_contract.h"

namespace veltrane {
namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;

// Three values go in: the one to delete, a DWORD that must survive, and the default value, whose
// name is the empty string.
TEST_P(RegistryContractTest, TryDeleteValueTellsDeletedFromGoneFromRefused) {
  ASSERT_TRUE(scratch_.writeValue("", "Target", RegistryValueType::kString, "x"));
  ASSERT_TRUE(scratch_.writeValue("", "Kept", RegistryValueType::kDword, std::string("\1\0\0\0", 4)));
  ASSERT_TRUE(scratch_.writeValue("", "", RegistryValueType::kString, "default"));

  auto reader = registry().OpenKey(kHkcu, Path(), RegistryAccess::kRead);
  ASSERT_NE(reader, nullptr);
  // A handle opened for reading must refuse with kAccessDenied rather than kNotFound, and the next
  // line checks that the refusal left the value in place.
  EXPECT_EQ(reader->TryDeleteValue("Target"), PlatformError::kAccessDenied);
  EXPECT_TRUE(reader->ValueType("Target").has_value());

  auto key = registry().OpenKey(kHkcu, Path(), RegistryAccess::kFullAccess);
  ASSERT_NE(key, nullptr);
  // "TARGET" removes the value written as "Target", so value names are matched without regard to
  // case.
  EXPECT_EQ(key->TryDeleteValue("TARGET"), PlatformError::kNone);
  EXPECT_FALSE(key->ValueType("Target").has_value());
  // Deleting the same value a second time, or a name that never existed, gives kNotFound, which
  // the removal can treat as already done.
  EXPECT_EQ(key->TryDeleteValue("Target"), PlatformError::kNotFound);
  EXPECT_EQ(key->TryDeleteValue("Never there"), PlatformError::kNotFound);
  // The default value is a value like any other: the key and its other values stay.
  EXPECT_EQ(key->TryDeleteValue(""), PlatformError::kNone);
  EXPECT_FALSE(key->ValueType("").has_value());
  EXPECT_EQ(key->ValueType("Kept"), RegistryValueType::kDword);
}

TEST_P(RegistryContractTest, TryDeleteKeyTreeTellsDeletedFromGone) {
  // Values two levels deep and in a second branch make the delete walk the whole tree.
  ASSERT_TRUE(scratch_.writeValue("Tree\\A\\Deep", "v", RegistryValueType::kString, "x"));
  ASSERT_TRUE(scratch_.writeValue("Tree\\B", "v", RegistryValueType::kString, "x"));
  // "Tree Sibling" begins with "Tree", so its survival shows that the tree is matched by whole key
  // name and not by prefix.
  ASSERT_TRUE(scratch_.writeValue("Tree Sibling", "v", RegistryValueType::kString, "x"));

  // The lowercase "tree" deletes "Tree", so key paths are matched without regard to case.
  EXPECT_EQ(registry().TryDeleteKeyTree(kHkcu, Path("tree")), PlatformError::kNone);
  EXPECT_EQ(registry().OpenKey(kHkcu, Path("Tree"), RegistryAccess::kRead), nullptr);
  EXPECT_NE(registry().OpenKey(kHkcu, Path("Tree Sibling"), RegistryAccess::kRead), nullptr);
  EXPECT_EQ(registry().TryDeleteKeyTree(kHkcu, Path("Tree")), PlatformError::kNotFound);
  // A path whose parent is missing as well is still kNotFound, not some other error.
  EXPECT_EQ(registry().TryDeleteKeyTree(kHkcu, Path("Missing\\Deeper")), PlatformError::kNotFound);
  // The root itself is never deleted.
  EXPECT_EQ(registry().TryDeleteKeyTree(kHkcu, ""), PlatformError::kOther);
  // The refused root delete leaves the rest of the scratch key as it was.
  EXPECT_NE(registry().OpenKey(kHkcu, Path("Tree Sibling"), RegistryAccess::kRead), nullptr);
}

TEST_P(RegistryContractTest, TryDeleteKeyTakesOnlyAKeyWithoutSubkeys) {
  ASSERT_TRUE(scratch_.writeValue("Parent\\Child", "v", RegistryValueType::kString, "x"));

  // A key that still has a subkey is refused; the contract rules out only kNone and kNotFound and
  // does not fix which other code comes back.
  const PlatformError parent = registry().TryDeleteKey(kHkcu, Path("Parent"));
  EXPECT_NE(parent, PlatformError::kNone);
  EXPECT_NE(parent, PlatformError::kNotFound);
  EXPECT_NE(registry().OpenKey(kHkcu, Path("Parent\\Child"), RegistryAccess::kRead), nullptr);

  EXPECT_EQ(registry().TryDeleteKey(kHkcu, Path("Parent\\Child")), PlatformError::kNone);
  EXPECT_EQ(registry().TryDeleteKey(kHkcu, Path("Parent\\Child")), PlatformError::kNotFound);
  // The empty path names the root, which is refused with kOther, as TryDeleteKeyTree refuses it.
  EXPECT_EQ(registry().TryDeleteKey(kHkcu, ""), PlatformError::kOther);
}

}  // namespace
}  // namespace veltrane
