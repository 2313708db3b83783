#include "controls/readandsaveini.h"

namespace cv {

bool MEMINI_include_Listboxes = false;
bool MEMINI_include_Memos = false;

void ReadIni(TComponent* form) {}
void SaveIni(TComponent* form) {}
void ReadIni(TComponent* form, bool inDocuments) {}
void SaveIni(TComponent* form, bool inDocuments) {}
void ReadIni(TComponent* form, const string& iniName) {}
void SaveIni(TComponent* form, const string& iniName) {}
void ReadIniFrom(TMyMemIniFile& ini, TComponent* form) {}
void SaveIniTo(TMyMemIniFile& ini, TComponent* form) {}

string ProgramRoot() { return u"/"; }
string AppliedDriveToken(std::u16string_view path, std::u16string_view root) { return string(path); }
string AppliedDriveToken(std::u16string_view path) { return string(path); }
string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode, std::u16string_view root) {
  return string(value);
}
string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode) { return string(value); }

}  // namespace cv
