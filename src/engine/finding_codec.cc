/*
 * Builds every text shown or stored for findings, add-ons and shortcuts, and gives findings a
 * lossless escaped line form. The record, log and location builders write field texts unescaped.
 * EncodeFinding instead escapes all 16 fields through AppendEscaped. DecodeFinding reverses it by
 * splitting on ';', unescaping each field, and then checking the kind, row, root code and view
 * before filling the struct.
 */
#include "engine/finding_codec.h"

#include <vector>

namespace veltrane {
namespace {

// Drops ';' (and '=' when dropEquals) so the text cannot end a field, or the name part, early;
// e.g. "a;b=c" with dropEquals gives "abc".
std::string WithoutFieldSeparators(std::string_view text, bool dropEquals) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    if (ch == ';' || (dropEquals && ch == '=')) continue;
    result += ch;
  }
  return result;
}

std::string RootText(const Finding& finding) { return std::string(RootName(finding.root)); }

// Field 0 of EncodeFinding; "" only for a value outside the enum.
std::string_view KindCode(FindingKind kind) {
  switch (kind) {
    case FindingKind::kFolder: return "folder";
    case FindingKind::kRegistryValue: return "r";
    case FindingKind::kRegistryData: return "rv";
    case FindingKind::kRegistryKey: return "rk";
    case FindingKind::kAddon: return "addon";
  }
  return "";
}

// Inverts KindCode by trying each kind, so a new kind needs a case there and an entry here; an
// unknown code gives nullopt.
std::optional<FindingKind> KindFromCode(std::string_view code) {
  for (FindingKind kind : {FindingKind::kFolder, FindingKind::kRegistryValue, FindingKind::kRegistryData,
                           FindingKind::kRegistryKey, FindingKind::kAddon}) {
    if (KindCode(kind) == code) return kind;
  }
  return std::nullopt;
}

// Escaping '%' too means every '%' in the output starts a three-character code. The appended ';'
// ends the field, so the last field also ends with ';'. E.g. "a;b" becomes "a%3Bb;".
void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '%': out += "%25"; break;
      case ';': out += "%3B"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out += ch;
    }
  }
  out += ';';
}

// Accepts only the four upper-case codes AppendEscaped writes. A '%' too near the end gets a code
// shorter than two characters from substr, matches none, and fails; e.g. "x%3" gives nullopt. The
// i += 2 skips the code's two characters.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const std::string_view code = text.substr(i + 1, 2);
    if (code == "25") {
      out += '%';
    } else if (code == "3B") {
      out += ';';
    } else if (code == "0D") {
      out += '\r';
    } else if (code == "0A") {
      out += '\n';
    } else {
      return std::nullopt;
    }
    i += 2;
  }
  return out;
}

// The 9-character cap, sign included, keeps the value below 10^9, so the int cannot overflow. "",
// "-", "+1" and "1a" give nullopt, while leading zeros are accepted ("007" gives 7).
std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
  }
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  return negative ? -value : value;
}

constexpr int kEncodedFields = 16;

}  // namespace

// kDefault gives "", the empty view field.
std::string_view RegistryViewField(RegistryView view) {
  switch (view) {
    case RegistryView::k32: return "32";
    case RegistryView::k64: return "64";
    case RegistryView::kDefault: break;
  }
  return "";
}

std::string AddonLineName(const Addon& addon) { return WithoutFieldSeparators(addon.name, true); }

// '=' is kept in the address but not the name, where "=;" separates the name; browser, path, date
// and kind are written as they are.
std::string AddonLine(const Addon& addon) {
  std::string line = AddonLineName(addon);
  line += "=;";
  line += addon.browser;
  line += ';';
  line += addon.path;
  line += ';';
  line += addon.date;
  line += ';';
  line += WithoutFieldSeparators(addon.address, false);
  line += ';';
  line += addon.kind;
  line += ';';
  return line;
}

std::string ShortcutLine(const Shortcut& shortcut) {
  return shortcut.targetName + "=;" + shortcut.targetPath + ";" + shortcut.linkPath + ";";
}

std::string FindingObjectText(const Finding& finding) {
  const std::string code = std::to_string(RootCode(finding.root));
  switch (finding.kind) {
    case FindingKind::kFolder: return finding.folderPath;
    case FindingKind::kRegistryValue: return "[r]" + code + "," + finding.keyPath + "->" + finding.valueName;
    case FindingKind::kRegistryData:
      return "[rv]" + code + "," + finding.keyPath + "->" + finding.valueName + "->" + finding.valueData;
    case FindingKind::kRegistryKey: return "[rk]" + code + "," + finding.keyPath;
    case FindingKind::kAddon: return "[addon]" + AddonLineName(finding.addon) + "=";
  }
  return "";
}

// Registry records end with the view field and two empty fields. The add-on record's own ';'
// endings come from AddonLine.
std::string FindingRecord(const Finding& finding) {
  const std::string row = std::to_string(finding.row);
  switch (finding.kind) {
    case FindingKind::kFolder: return row + ";" + finding.folderPath + ";" + finding.caption + ";";
    case FindingKind::kRegistryValue:
    case FindingKind::kRegistryData:
    case FindingKind::kRegistryKey:
      return row + ";" + FindingObjectText(finding) + ";" + finding.caption + ";" +
             std::string(RegistryViewField(finding.view)) + ";;;";
    case FindingKind::kAddon: return row + ";[addon]" + AddonLine(finding.addon);
  }
  return "";
}

// A registry key finding joins root and key with "->", the value findings with "\\".
std::string FindingLogText(const Finding& finding) {
  const std::string keyText = RootText(finding) + "\\" + finding.keyPath;
  switch (finding.kind) {
    case FindingKind::kFolder:
      return ": Malware Object (" + finding.caption + ") " + finding.folderPath + " -> No action taken.";
    case FindingKind::kRegistryValue:
      return ": Infected registry key (" + finding.caption + ") " + keyText + "->" + finding.valueName +
             " -> No action taken.";
    case FindingKind::kRegistryData:
      return ": Infected registry key (" + finding.caption + ") " + keyText + "->" + finding.valueName + "->" +
             finding.valueData + " -> No action taken.";
    case FindingKind::kRegistryKey:
      return ": Infected registry key (" + finding.caption + ") " + RootText(finding) + "->" + finding.keyPath +
             " -> No action taken.";
    case FindingKind::kAddon:
      return ": " + finding.addon.browser + " Malware Addon (" + finding.caption + ") -> " +
             AddonLineName(finding.addon) + " -> No action taken.";
  }
  return "";
}

std::string FindingLocation(const Finding& finding) {
  switch (finding.kind) {
    case FindingKind::kFolder: return finding.folderPath;
    case FindingKind::kRegistryValue:
    case FindingKind::kRegistryData: return RootText(finding) + "\\" + finding.keyPath + "\\" + finding.valueName;
    case FindingKind::kRegistryKey: return RootText(finding) + "\\" + finding.keyPath;
    case FindingKind::kAddon: return "Malware Addon (" + finding.caption + ") ";
  }
  return "";
}

// DecodeFinding reads fields by index, so this order must change in both. Root code and view are
// written for every kind, and decoding always requires a valid root.
std::string EncodeFinding(const Finding& finding) {
  const std::string row = std::to_string(finding.row);
  const std::string rootCode = std::to_string(RootCode(finding.root));
  std::string line;
  for (std::string_view field :
       {KindCode(finding.kind), std::string_view(row), std::string_view(finding.caption),
        std::string_view(finding.tag), std::string_view(rootCode),
        RegistryViewField(finding.view), std::string_view(finding.keyPath), std::string_view(finding.valueName),
        std::string_view(finding.valueData), std::string_view(finding.folderPath),
        std::string_view(finding.addon.name), std::string_view(finding.addon.browser),
        std::string_view(finding.addon.path), std::string_view(finding.addon.date),
        std::string_view(finding.addon.address), std::string_view(finding.addon.kind)}) {
    AppendEscaped(line, field);
  }
  return line;
}

std::optional<Finding> DecodeFinding(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // An escaped field holds no raw ';', so each ';' ends exactly one field.
  for (size_t end; (end = line.find(';', start)) != std::string_view::npos; start = end + 1) {
    auto field = Unescaped(line.substr(start, end - start));
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
  }
  // Text after the last ';' means the line is not ';'-ended; e.g. a line ending "...;x" is
  // rejected.
  if (start != line.size() || fields.size() != kEncodedFields) return std::nullopt;

  Finding finding;
  const auto kind = KindFromCode(fields[0]);
  const auto row = Number(fields[1]);
  const auto rootCode = Number(fields[4]);
  // RootFromCode is asked only when the code parsed; an unknown code also rejects the line.
  const auto root = rootCode ? RootFromCode(*rootCode) : std::nullopt;
  if (!kind || !row || !root) return std::nullopt;
  finding.kind = *kind;
  finding.row = *row;
  finding.caption = std::move(fields[2]);
  finding.tag = std::move(fields[3]);
  finding.root = *root;
  // Any view text other than "32", "64" or "" rejects the line, mirroring RegistryViewField.
  if (fields[5] == "32") {
    finding.view = RegistryView::k32;
  } else if (fields[5] == "64") {
    finding.view = RegistryView::k64;
  } else if (fields[5].empty()) {
    finding.view = RegistryView::kDefault;
  } else {
    return std::nullopt;
  }
  finding.keyPath = std::move(fields[6]);
  finding.valueName = std::move(fields[7]);
  finding.valueData = std::move(fields[8]);
  finding.folderPath = std::move(fields[9]);
  finding.addon = Addon{std::move(fields[10]), std::move(fields[11]), std::move(fields[12]),
                        std::move(fields[13]), std::move(fields[14]), std::move(fields[15])};
  return finding;
}

}  // namespace veltrane
