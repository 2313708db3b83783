// The string catalogue: every user-facing text of the runtime in the user's
// language.
//
// Texts are written in the sources in English, UTF-8, marked with CV_N_ so
// that xgettext (keyword CV_N_) collects them into po/corvane.pot; the English
// text is the key (msgid).  A translation is a GNU .mo file made by msgfmt
// from a .po file; LoadCatalogue replaces the current translation with one
// such file, ResetCatalogue goes back to the built-in English.  A text without
// a translation is its English source.
//
// .mo layout (all fields 32-bit, in the byte order the magic number shows):
//   magic:0x950412de revision N O T S H
//   O: N x (length offset)   -- the msgids, sorted; each at offset, length
//   T: N x (length offset)   -- the translations, in the same order
//   every string is followed by a NUL byte, which `length` does not count;
//   a msgid "ctx\x04id" carries a context, "id\0plural" a plural form, and
//   a translation of a plural entry holds its forms separated by NULs.
// The hash table (S, H) is not used.  The empty msgid holds the header,
// whose Content-Type must name UTF-8 (or ASCII) as the charset.
//
// Loading checks the whole file before anything changes: the revision, every
// offset and length against the file's size, the NUL after each string and
// the UTF-8 of each text.  A translation whose format items (Format's "%d",
// "%s", "%1:s", ...) differ from its msgid's is left out, so a bad
// translation can never give a Format call fewer or other arguments than it
// expects.  Empty translations are left out too (gettext's rule).
//
// Tables of translated texts that are built once can compare
// CatalogueGeneration() with the value they were built under and rebuild when
// the language has changed.
//
// The runtime starts no threads; the catalogue is not locked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// Marks an English source text for xgettext (keyword CV_N_).  It expands to
// the text itself, so a table of marked texts is a table of msgids.
#define CV_N_(s) s

namespace cv {

// The current translation of an English source text (msgid, UTF-8), as
// UTF-16; the text itself when the catalogue has no translation.  Never fails.
// A text translated in a context is looked up as "context\x04text".
string CatalogueText(std::string_view msgid);

// Loads a GNU .mo file.  Bad input (missing file, damage, a charset other than
// UTF-8) leaves the current catalogue as it was and returns false.
bool LoadCatalogue(const std::string& mo_path);

// As LoadCatalogue, from the bytes of a .mo file.
bool LoadCatalogueFromBytes(std::string_view mo_bytes);

// Back to the built-in English.
void ResetCatalogue();

// The number of translated texts now loaded (0 for the built-in English).
std::size_t CatalogueSize();

// Changes whenever LoadCatalogue succeeds or ResetCatalogue runs.
std::uint32_t CatalogueGeneration();

// True when the format items of two texts ask for the same arguments: the
// same argument numbers, each with the same kind (integer d u x, float e f g
// n m, string s, pointer p; a "*" width or precision is an integer).
bool FormatItemsAgree(std::string_view a, std::string_view b);

}  // namespace cv
