// The string catalogue and its .mo reader.
#include "platform/string_catalogue.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/coding.h"
#include "platform/utf.h"

namespace cv {

namespace {

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Translations = std::unordered_map<std::string, string, TransparentHash, std::equal_to<>>;

struct Catalogue {
  Translations texts;
  std::uint32_t generation = 0;
};

Catalogue& TheCatalogue() {
  static Catalogue c;
  return c;
}

constexpr std::uint32_t kMoMagic = 0x950412deu;
constexpr std::uint32_t kMoMagicSwapped = 0xde120495u;
// A .mo file larger than this is not a catalogue of this runtime.
constexpr std::size_t kMaxMoSize = 64u << 20;

std::uint32_t Swap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Reads the 32-bit field at byte `at` in the file's byte order.
bool Field(std::string_view bytes, std::size_t at, bool swapped, std::uint32_t& v) {
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  v = DecodeFixed32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
  if (swapped) v = Swap32(v);
  return true;
}

// String i of the table at `table`: its bytes without the trailing NUL, which
// must be there.
bool TableString(std::string_view bytes, std::uint32_t table, std::uint32_t i, bool swapped,
                 std::string_view& out) {
  const std::size_t entry = static_cast<std::size_t>(table) + 8u * i;
  std::uint32_t length, offset;
  if (!Field(bytes, entry, swapped, length) || !Field(bytes, entry + 4, swapped, offset)) return false;
  if (offset > bytes.size() || length >= bytes.size() - offset) return false;  // room for the NUL
  if (bytes[offset + length] != '\0') return false;
  out = bytes.substr(offset, length);
  return true;
}

// The charset named by the header's Content-Type line, lower-cased; empty
// when there is none.
std::string HeaderCharset(std::string_view header) {
  const std::string_view key = "charset=";
  std::size_t at = header.find(key);
  if (at == std::string_view::npos) return {};
  at += key.size();
  std::string cs;
  while (at < header.size() && header[at] != '\n' && header[at] != ' ' && header[at] != ';') {
    char c = header[at++];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    cs.push_back(c);
  }
  return cs;
}

bool CharsetIsUtf8(std::string_view header) {
  const std::string cs = HeaderCharset(header);
  // No header at all, or a template's placeholder: the texts are checked as
  // UTF-8 anyway.
  return cs.empty() || cs == "utf-8" || cs == "utf8" || cs == "ascii" || cs == "us-ascii" ||
         cs == "charset";
}

bool ParseMo(std::string_view bytes, Translations& out) {
  if (bytes.size() > kMaxMoSize) return false;
  std::uint32_t magic;
  if (!Field(bytes, 0, false, magic)) return false;
  bool swapped;
  if (magic == kMoMagic) {
    swapped = false;
  } else if (magic == kMoMagicSwapped) {
    swapped = true;
  } else {
    return false;
  }
  std::uint32_t revision, n, originals, translations;
  if (!Field(bytes, 4, swapped, revision) || !Field(bytes, 8, swapped, n) ||
      !Field(bytes, 12, swapped, originals) || !Field(bytes, 16, swapped, translations)) {
    return false;
  }
  if ((revision >> 16) > 1) return false;  // an unknown major revision
  // Both tables must lie inside the file: n entries of 8 bytes each.
  const std::size_t table_bytes = 8u * static_cast<std::size_t>(n);
  if (table_bytes / 8u != n) return false;
  if (originals > bytes.size() || table_bytes > bytes.size() - originals) return false;
  if (translations > bytes.size() || table_bytes > bytes.size() - translations) return false;

  Translations texts;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::string_view id, tr;
    if (!TableString(bytes, originals, i, swapped, id) || !TableString(bytes, translations, i, swapped, tr)) {
      return false;
    }
    if (id.empty()) {
      if (!CharsetIsUtf8(tr)) return false;
      continue;
    }
    // A plural entry is looked up by its singular form and shows its first
    // translated form.
    const std::size_t id_nul = id.find('\0');
    if (id_nul != std::string_view::npos) id = id.substr(0, id_nul);
    const std::size_t tr_nul = tr.find('\0');
    if (tr_nul != std::string_view::npos) tr = tr.substr(0, tr_nul);
    if (!IsValidUtf8(id) || !IsValidUtf8(tr)) return false;
    if (tr.empty() || !FormatItemsAgree(id, tr)) continue;
    texts.insert_or_assign(std::string(id), Utf8ToUtf16(tr));
  }
  out = std::move(texts);
  return true;
}

// One format item's argument kind: 'i' integer, 'f' float, 's' string,
// 'p' pointer, '?' a malformed item.
char KindOfType(char t) {
  switch (t | 0x20) {
    case 'd': case 'u': case 'x': return 'i';
    case 'e': case 'f': case 'g': case 'n': case 'm': return 'f';
    case 's': return 's';
    case 'p': return 'p';
    default: return '?';
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The argument numbers a Format text uses, each with its kind ('!' when two
// items use one argument as different kinds).
std::map<int, char> FormatArguments(std::string_view f) {
  std::map<int, char> args;
  auto use = [&](int index, char kind) {
    auto [it, fresh] = args.emplace(index, kind);
    if (!fresh && it->second != kind) it->second = '!';
  };
  int next = 0;
  std::size_t i = 0;
  while (i < f.size()) {
    if (f[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    if (i < f.size() && f[i] == '%') {
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    std::size_t j = i;
    int number = 0;
    bool have_number = false;
    while (j < f.size() && IsDigit(f[j]) && number < 100000) {
      number = number * 10 + (f[j] - '0');
      have_number = true;
      ++j;
    }
    if (have_number && j < f.size() && f[j] == ':') {
      next = number;
      i = j + 1;
    }
    if (i < f.size() && f[i] == '-') ++i;
    if (i < f.size() && f[i] == '*') {
      use(next++, 'i');
      ++i;
    } else {
      while (i < f.size() && IsDigit(f[i])) ++i;
    }
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (i < f.size() && f[i] == '*') {
        use(next++, 'i');
        ++i;
      } else {
        while (i < f.size() && IsDigit(f[i])) ++i;
      }
    }
    if (i >= f.size()) {
      use(next, '?');
      break;
    }
    use(next++, KindOfType(f[i]));
    ++i;
  }
  return args;
}

}  // namespace

bool FormatItemsAgree(std::string_view a, std::string_view b) { return FormatArguments(a) == FormatArguments(b); }

string CatalogueText(std::string_view msgid) {
  const Translations& texts = TheCatalogue().texts;
  if (!texts.empty()) {
    auto it = texts.find(msgid);
    if (it != texts.end()) return it->second;
  }
  return Utf8ToUtf16(msgid);
}

bool LoadCatalogueFromBytes(std::string_view mo_bytes) {
  Translations texts;
  if (!ParseMo(mo_bytes, texts)) return false;
  Catalogue& c = TheCatalogue();
  c.texts = std::move(texts);
  ++c.generation;
  return true;
}

bool LoadCatalogue(const std::string& mo_path) {
  std::FILE* f = std::fopen(mo_path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char block[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, f);
    if (got == 0) break;
    if (bytes.size() + got > kMaxMoSize) {
      ok = false;
      break;
    }
    bytes.append(block, got);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok && LoadCatalogueFromBytes(bytes);
}

void ResetCatalogue() {
  Catalogue& c = TheCatalogue();
  c.texts.clear();
  ++c.generation;
}

std::size_t CatalogueSize() { return TheCatalogue().texts.size(); }

std::uint32_t CatalogueGeneration() { return TheCatalogue().generation; }

}  // namespace cv
