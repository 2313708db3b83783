// Every message routine, driven headlessly and compared with the catalogue
// and the texts as read here, a second time, straight from
// messages/message_catalogue.txt and messages/message_strings.txt (not from
// the generated tables the routines use).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/my_types_mini.h"
#include "messages/cvane_error_dlgs_1.h"
#include "messages/dont_remind_me_dlg.h"
#include "platform/classes.h"
#include "platform/dialogs.h"
#include "platform/utf.h"
#include "services/my_kpsmall.h"

namespace cv {
namespace {

// ---------------------------------------------------------------------------
// The independent reading of the two source files.

std::string SourceDir() {
  // The data files are found under CV_SOURCE_DIR, or under the current folder when that is unset.
  const char* d = std::getenv("CV_SOURCE_DIR");
  return d ? d : ".";
}

// Returns every line of messages/<name> except empty lines and lines starting with '#'. A file
// that cannot be opened records a failure and gives an empty list.
std::vector<std::string> DataLines(const std::string& name) {
  std::ifstream in(SourceDir() + "/messages/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

// Empty fields are kept: "a||b" gives three fields and "" gives one empty field. The catalogue's
// fixed field count depends on this, since its optional fields may be blank.
std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// One catalogue line. buttons is a bitmask with bit i set for the button at index i of
// kButtonNames, and help holds digits, "given" (the routine's own argument) or nothing, which
// means 0.
struct ParsedEntry {
  std::string name;
  TMsgDlgType kind;
  unsigned buttons = 0;
  std::optional<TMsgDlgBtn> default_button;
  std::string help;  // digits, "given" or empty
  int seconds = 0;
  bool box = false;
  bool waits = false;
  std::string caption;
  std::string result;
};

// The order must match TMsgDlgBtn, because ButtonNamed casts the index straight to the enum.
const char* const kButtonNames[] = {"Yes", "No",      "OK",         "Cancel", "Abort", "Retry",
                                    "Ignore", "All", "No to all", "Yes to all", "Help", "Close"};

// An unknown name records a failure and falls back to OK, so parsing goes on and the later
// comparisons show the damage.
TMsgDlgBtn ButtonNamed(const std::string& s) {
  for (int i = 0; i < 12; ++i)
    if (s == kButtonNames[i]) return static_cast<TMsgDlgBtn>(i);
  ADD_FAILURE() << "unknown button " << s;
  return mbOK;
}

// texts maps each identifier to its UTF-16 text, and index maps each entry name to its position in
// entries.
struct Parsed {
  std::map<std::string, string> texts;
  std::vector<ParsedEntry> entries;
  std::map<std::string, std::size_t> index;
};

// Parsed once, through a function-local static, and shared by every test. A strings line is an
// identifier, a tab and the text, in which only the two characters "\r" become a carriage return
// and other backslashes stay. A catalogue line is eleven '|'-separated fields: name, kind,
// '+'-joined buttons, default button, help, seconds, "box", "waits", caption identifier and result
// kind.
const Parsed& Source() {
  static const Parsed p = [] {
    Parsed p;
    for (const std::string& line : DataLines("message_strings.txt")) {
      // A line without a tab gives npos, and npos + 1 wraps to 0, so both identifier and text
      // become the whole line.
      const std::size_t tab = line.find('\t');
      std::string text = line.substr(tab + 1);
      std::string out;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
          out += '\r';
          ++i;
        } else {
          out += text[i];
        }
      }
      p.texts[line.substr(0, tab)] = Utf8ToUtf16(out);
    }
    const std::map<std::string, TMsgDlgType> kinds = {{"warning", mtWarning},
                                                       {"error", mtError},
                                                       {"information", mtInformation},
                                                       {"confirmation", mtConfirmation}};
    for (const std::string& line : DataLines("message_catalogue.txt")) {
      const auto f = SplitOn(line, '|');
      EXPECT_EQ(f.size(), 11u) << line;
      if (f.size() != 11) continue;
      ParsedEntry e;
      e.name = f[0];
      // at() throws for a kind not in this map, instead of inserting a default.
      e.kind = kinds.at(f[1]);
      for (const auto& b : SplitOn(f[2], '+')) e.buttons |= 1u << ButtonNamed(b);
      if (!f[3].empty()) e.default_button = ButtonNamed(f[3]);
      e.help = f[4];
      e.seconds = f[5].empty() ? 0 : std::stoi(f[5]);
      e.box = f[6] == "box";
      e.waits = f[7] == "waits";
      e.caption = f[8];
      e.result = f[9];
      // A repeated name points index at its last entry, while entries keeps both copies.
      p.index[e.name] = p.entries.size();
      p.entries.push_back(e);
    }
    return p;
  }();
  return p;
}

// A text by identifier.
string S(const std::string& id) {
  // A missing identifier records a failure and gives empty text, so the test goes on.
  const auto it = Source().texts.find(id);
  EXPECT_NE(it, Source().texts.end()) << id;
  return it == Source().texts.end() ? string() : it->second;
}

// Fills the format items of a text, in order, with texts already rendered:
// every "%" item but "%%" takes the next one.
string F(const std::string& id, std::vector<string> args) {
  // For example, a text "%s of %.3f%%" with arguments {u"a", u"1.250"} gives "a of 1.250%". Digits
  // and '.' after '%' are skipped as width and precision, and exactly one type letter must follow
  // them. The number of items must equal the number of arguments.
  const string t = S(id);
  string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != u'%') {
      out += t[i];
      continue;
    }
    if (i + 1 < t.size() && t[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < t.size() && ((t[j] >= u'0' && t[j] <= u'9') || t[j] == u'.')) ++j;
    EXPECT_LT(next, args.size()) << id;
    if (next < args.size()) out += args[next++];
    // Setting i to j, and then the loop's ++i, steps past the type letter.
    i = j;  // the type letter
  }
  EXPECT_EQ(next, args.size()) << id;
  return out;
}

// Message parts are joined with a bare carriage return, as the routines do.
const string CR = u"\r";

// ---------------------------------------------------------------------------
// The routines, each with arguments and the text it must show.

using Ret = std::optional<long long>;  // nullopt: the routine returns nothing

template <typename Fn>
std::function<Ret()> R(Fn fn) {
  // Normalises every routine to Ret: void gives nullopt, bool gives 1 or 0, and any other result
  // is widened to long long, so all rows compare the same way against Expected.
  return [fn]() -> Ret {
    using Out = decltype(fn());
    if constexpr (std::is_void_v<Out>) {
      fn();
      return std::nullopt;
    } else if constexpr (std::is_same_v<Out, bool>) {
      return fn() ? 1 : 0;
    } else {
      return static_cast<long long>(fn());
    }
  };
}

// name must equal the catalogue entry at the same position, and call runs the routine on the given
// form. given_help is the help number expected when the catalogue says "given".
struct Row {
  std::string name;
  std::function<Ret(TForm*)> call;
  string text;
  Integer given_help = 0;
};

// The help number passed to the routines that take one, and expected back on their dialogs.
constexpr Integer kHelpArg = 777;

// Builds one row per catalogue entry, in catalogue order, with fixed arguments N, M and K.
// 16777217 is 2^24 + 1, the first whole number a float cannot hold, and its expected text
// "16,777,217" shows that the count keeps every digit and gets thousands separators. The 64-bit
// values go beyond 32 bits; some routines show them grouped and others plain, as each row's text
// states.
std::vector<Row> Rows() {
  const string N = u"alpha.txt";
  const string M = u"beta";
  const string K = u"gamma";
  TWordClusterSettingsRec clusters;
  clusters.cluster_size_min = 2;
  clusters.cluster_size_max = 5;
  clusters.max_working_percent = 2.5f;
  auto files = std::make_shared<TStringList>();
  files->Add(u"/a/b/one.txt");
  files->Add(u"/c/two.txt");
  const TCorvaneListSet6 lists{lt_word_list, lt_concordance_list};
  const string tool = Tool_Name(tt_kwic);
  const string current = Tool_Name(current_tool_var);

// #name gives the row the routine's own name. The row's lambda copies the locals, binds f to the
// form it is given, and evaluates expr inside R, so void, bool and numeric routines all return
// Ret.
#define ROW(name, expr, text) Row{#name, [=](TForm* f) { return R([&] { return expr; })(); }, text}
// The same as ROW, but the row expects kHelpArg on the dialog when the catalogue's help is
// "given".
#define ROWH(name, expr, text) Row{#name, [=](TForm* f) { return R([&] { return expr; })(); }, text, kHelpArg}
  // Rows whose expression is a lambda run extra checks or pass a flag variable. For example,
  // ChoosingTextFilesForOK must report that it showed its dialog.
  return {
      ROW(NoTextsChosenSoUseThese, NoTextsChosenSoUseThese(f, N, 12.0),
          F("_CVYouHaveNTextsChosen", {u"0"}) + CR + F("_CVSoUsetheNFileXIsBasedOn", {u"12", N})),
      ROW(AssumeTextFileXIsInUnicodeQ, AssumeTextFileXIsInUnicodeQ(f, N),
          F("_CVXBEInY", {N, S("_CVwas"), S("_CVUnicode")}) + u"?"),
      ROW(SourceTextFileNotFound, SourceTextFileNotFound(f), S("_CVSourceTextNotFound")),
      ROW(UseCustomSortForLanguage, UseCustomSortForLanguage(f, M), F("_CVUseCustomSortForLanguageL", {M})),
      ROW(OKtoMoveFilesToSubFolders, OKtoMoveFilesToSubFolders(f, M, K), F("_CVOKToMoveFilesToSubFolder", {M, K})),
      ROW(NoPreferredLanguageButSetTo, NoPreferredLanguageButSetTo(f, M), F("_CVNoPreferredLanguageButSetToL", {M})),
      ROW(NoFontsAvailableForLanguage, NoFontsAvailableForLanguage(f, M), F("_CVNoFontsAvailableForLanguageL", {M})),
      ROW(AskInstallerToSetUserReadWriteFolder, AskInstallerToSetUserReadWriteFolder(f, N),
          F("_CVUserReadWriteFolderIsWrong", {N})),
      ROW(TextFileStatisticsNeededForX, TextFileStatisticsNeededForX(f, M), F("_CVTextFileStatisticsNeededForX", {M})),
      ROW(ChoosingTextFilesForOK, ([&] { bool shown = false; auto r = ChoosingTextFilesForOK(f, tt_kwic, shown); EXPECT_TRUE(shown); return r; }()),
          S("_CVDifferentTextsCanBeChosenForTools") + CR + F("_CVYoureChoosingForXTool", {tool})),
      ROW(FirstChooseTexts, FirstChooseTexts(f), S("_CVForThisChooseTextsStr")),
      ROW(WordlistTXTFilenameNeeded, WordlistTXTFilenameNeeded(f), S("_CVWordlistTXTFilenameNeeded")),
      ROW(OutputFilenameNeeded, OutputFilenameNeeded(f), S("_CVOutputFilenameNeeded")),
      ROW(ProblemWithXOrStopPressed, ProblemWithXOrStopPressed(f, M),
          F("_CVProblemHandling", {M}) + CR + S("_CVOrStopPressed")),
      ROW(LimitedRoomOnDProceed, LimitedRoomOnDProceed(f, Int64{5000000000}, u"D:"),
          F("_CVOnlyMbSpaceOnDriveDProceed", {u"5000000000", u"D:"})),
      ROW(ResultsAddedToNotes, ResultsAddedToNotes(f, M), F("_CVResultsOfSHaveBeenAddedToNotes", {M})),
      ROW(ResultsAreInTab, ResultsAreInTab(f, M), F("_CVResultsAreVisibleInTabX", {M})),
      ROW(OKToHighlightCollocateInConcordance,
          ([&] { bool t = true; auto r = OKToHighlightCollocateInConcordance(f, M, K, N, t); return r; }()),
          F("_CVReXInYContextOfZ", {M, K, N}) + CR +
              F("_CVDoYouWantToXorY", {S("_CVShowInExistingConcordance"), S("_CVComputeNewConcordance")})),
      ROW(SuggestYouUpdateYourVersion, SuggestYouUpdateYourVersion(f, 400),
          F("_CVVersionIsXDaysOldRunVersionUpdate", {u"400"})),
      ROW(CouldntSaveFileInFolder, CouldntSaveFileInFolder(f, u"/data/out/list.lst"),
          F("_CVCouldNtSaveFileInFolder", {u"list.lst", u"/data/out"})),
      ROW(FolderIsReadOnly, FolderIsReadOnly(f, M), F("_CVFolderIsReadOnly", {M})),
      ROW(CantCompareWithSameFile, CantCompareWithSameFile(f), S("_CVCanTCompareWithT")),
      ROW(N_DuplicatesFound, N_DuplicatesFound(f, 16777217.0), F("_CVNDuplicatesFound", {u"16,777,217"})),
      ROW(ModifySourceTexts, ModifySourceTexts(f), S("_CVModifySourceTextsQ")),
      ROW(ModifySourceTextsForSet, ModifySourceTextsForSet(f), S("_CVModifySourceTextsForSetsQ")),
      ROW(ModifySourceTextsForSearchWord, ModifySourceTextsForSearchWord(f), S("_CVModifySourceTextsForSearchWordQ")),
      ROW(LimitOfKeywordLinksReached, LimitOfKeywordLinksReached(f, 50), F("_CVKeyWordsLinksReach", {u"50"})),
      ROW(DoYouWantToOpenBatchFileToMergeLists, DoYouWantToOpenBatchFileToMergeLists(f),
          S("_CVOpenTheZipFile") + S("_CVToMergeTheIndivid")),
      ROW(DoYouWantToOpenBatchFileToSeeIndividualLists, DoYouWantToOpenBatchFileToSeeIndividualLists(f),
          S("_CVOpenTheZipFile") + S("_CVToSeeTheIndividua")),
      ROW(ReduceDataOK, ReduceDataOK(f, 30000000.0, 1000.0),
          F("_CVThisWillZapYourD", {u"30,000,000", u"1,000"}) + CR + S("_CVThoughItWonTDel")),
      ROW(CollocateAssociationNotComputed, CollocateAssociationNotComputed(f),
          S("_CVYouHavenTYetComp") + CR + S("_CVClickHelpForAdvic")),
      ROW(ClosingAndRestarting, ClosingAndRestarting(f), S("_CVClosingDownAndRestarting")),
      ROW(OKToCloseNowForDownloadCheck, OKToCloseNowForDownloadCheck(f), S("_CVOKToCloseNowForVersionChecker")),
      ROW(RefCorpusAndKWMismatch, RefCorpusAndKWMismatch(f, M, 16777217.0, 20000001.0),
          F("_CVRefCorpWLincompat", {M, u"16,777,217", u"20,000,001"})),
      ROW(ChangeTagOpenMarks, ChangeTagOpenMarks(f, N), F("_CVYouHaveTagSymbolsInX", {N}) + CR + S("_CVAreYouConcordancin")),
      ROW(DataPartlyObscured, DataPartlyObscured(f),
          S("_CVWhereColumnsHaveP") + F("_CVToViewItAllPull", {S("_CVLayoutMenuOption")})),
      ROW(ClipboardHasPictureAndText, ClipboardHasPictureAndText(f), S("_CVDataCopiedToTheC")),
      ROW(ClipboardHasPicture, ClipboardHasPicture(f), S("_CVClipboardPasteAsPicture")),
      ROW(ClipboardHasText, ClipboardHasText(f), S("_CVClipboardPasteAsText")),
      ROW(OpenFileInBrowserOrNotepad, OpenFileInBrowserOrNotepad(f, N), F("_CVOpenInBrowserOrNotepadQ", {N})),
      ROW(ChangeLanguageFromXToY, ChangeLanguageFromXToY(f, M, K), F("_CVChangeLanguageFromXToY", {M, K})),
      ROW(ChangeLanguageFrom, ChangeLanguageFrom(f, M, K), F("_CVChangeLanguageAway", {M, K})),
      ROW(ClearLogFile, ClearLogFile(f, N), S("_CVClear") + CR + N + u"?"),
      ROW(CopyIniAndOtherFilesToo, CopyIniAndOtherFilesToo(f, M, K),
          S("_CVCopySettingsFiles") + CR + M + CR + S("_CVTo") + K + CR + S("_CVToo")),
      ROW(FileHasHolesSoSkipIt, FileHasHolesSoSkipIt(f, N, 40, M),
          N + CR + F("_CVHasHolesAtAbout", {u"40"}) + CR + u"context : \"" + M + u"\"..." + CR + S("_CVSkipIt")),
      ROW(FileIsEmpty, FileIsEmpty(f, N), F("_CVEmptyFile", {N})),
      ROW(FNameChooseNewOrBatch, FNameChooseNewOrBatch(f, N),
          S("_CVPressYesToSaveIn") + CR + N + CR + S("_CVOrNoToChooseToS") + CR + S("_CVOrCancel")),
      ROW(MediaLookupTableNotFound, MediaLookupTableNotFound(f), S("_CVLookupTableNotFound")),
      ROW(MediaStartOfFilenameUndefined, MediaStartOfFilenameUndefined(f), S("_CVMediaStartOfFilenameUndefined")),
      ROW(MenuShortcutAlreadyInUse, MenuShortcutAlreadyInUse(f, u"Ctrl+S", M, K), F("_CVMenuShortcutInUse", {u"Ctrl+S", M, K})),
      ROW(NoPrinterInstalled, NoPrinterInstalled(f), S("_CVNoPrinterInstalled")),
      ROW(JoinClusters, JoinClusters(f), F("_CVJoinXQ", {S("_CVClusters")})),
      ROW(JoinXtoY, JoinXtoY(f, M, K), F("_CVJoinXtoYQ", {M, K})),
      ROW(UnJoinAll, UnJoinAll(f), S("_CVUnJoinAll")),
      ROW(LimitOfConcordanceEntriesReached, LimitOfConcordanceEntriesReached(f, 1000), F("_CVConcordanceEntries", {u"1000"})),
      ROW(LimitOfKeywordEntriesReached, LimitOfKeywordEntriesReached(f, Int64{3000000000}, 500),
          F("_CVKeyWordsEntriesReduced", {u"3,000,000,000", u"500"})),
      ROW(NoConcordanceEntriesFound, NoConcordanceEntriesFound(f), S("_CVNoConcordanceEntri")),
      ROW(NoCorruptFilesFound, NoCorruptFilesFound(f), S("_CVNoCorruptFilesFound")),
      ROW(NoMatchListAction, NoMatchListAction(f), S("_CVChooseAMatchListAction")),
      ROW(NoLemmaList, NoLemmaList(f), S("_CVLoadALemmaListFi")),
      ROW(NoMatchList, NoMatchList(f), S("_CVLoadAMatchListFi")),
      ROW(NoMatchTemplate, NoMatchTemplate(f), S("_CVMatchTemplateEmpty")),
      ROWH(InformationMessage, InformationMessage(f, u"free text", kHelpArg), u"free text"),
      ROW(NoStopList, NoStopList(f), S("_CVLoadAStopListFil")),
      ROW(NoWordsIn, NoWordsIn(f, N, Int64{5000000000}), F("_CVXFoundInY", {F("_CVNValidWords", {u"5000000000"}), N})),
      ROW(XLSXReadNotImplemented, XLSXReadNotImplemented(f), S("_CVXLSXReadNotImplemented")),
      ROW(NotImplemented, NotImplemented(f), S("_CVSorryFunctionNot")),
      ROW(UnderMaintenance, UnderMaintenance(f, M), F("_CVSorryUnderMaintenance", {M})),
      ROW(CouldntDoDetailedConsistencyOn, CouldntDoDetailedConsistencyOn(f, *files),
          S("_CVCouldnTProcess") + CR + u"one.txt" + CR + u"two.txt" + CR + u". (" + S("_CVDifferentLanguages") + u")"),
      ROW(FailedToCreateFileOrFolder, FailedToCreateFileOrFolder(f, N), F("_CVFailedToCreate", {N})),
      ROW(FailedToPrepareTextConversion, FailedToPrepareTextConversion(f), S("_CVFailedToPrepareTe")),
      ROW(CantComputeKWSIfDifferentLanguages, CantComputeKWSIfDifferentLanguages(f),
          F("_CVCannotComputeXIfLangsDiffer", {S("_CVKeywords")})),
      ROW(NoReferenceCorpus, NoReferenceCorpus(f), S("_CVReferenceCorpusNeeded")),
      ROW(NoChargramsFound, NoChargramsFound(f), F("_CVNoXFoundAtCurrentSettings", {S("_CVChargrams")})),
      ROW(NoProblem, NoProblem(f), S("_CVNoProblem")),
      ROW(NoKeyWordLinksFound, NoKeyWordLinksFound(f), F("_CVNoXFoundAtCurrentSettings", {S("_CVKeywordLinks")})),
      ROW(NoKeyWordsFound, NoKeyWordsFound(f), F("_CVNoXFoundAtCurrentSettings", {S("_CVKeywords")})),
      ROWH(AreYouSureYouWantTo, AreYouSureYouWantTo(f, M, kHelpArg), F("_CVAreYouSureYouWantTo", {M})),
      ROW(CantFindOneOfTheFiles, CantFindOneOfTheFiles(f, N, 3, 9),
          F("_CVCouldnTFindOneOf", {N}) + CR + F("_CVMessageNOfAMaxOfN", {u"3", u"9"})),
      ROW(CantDeleteThisColumnOfData, CantDeleteThisColumnOfData(f, 4, M), F("_CVCanTDeleteColumn", {u"4", M})),
      ROW(CantEditThisColumnOfData, CantEditThisColumnOfData(f, 4, M),
          F("_CVCanTEditColumn", {u"4"}) + CR + S("_CVBracketsOnly") + M + u")"),
      ROW(CantFindAnyOfTheFiles, CantFindAnyOfTheFiles(f), S("_CVCouldnTFindAnyOf")),
      ROW(CantMakeClustersWithoutIndex, CantMakeClustersWithoutIndex(f),
          S("_CVClustersCanOnlyBe") + CR + S("_CVMakeOrOpenAnInde")),
      ROW(CantComputeMIWithoutIndex, CantComputeMIWithoutIndex(f), S("_CVMICanOnlyBeCompu") + CR + S("_CVMakeOrOpenAnInde")),
      ROW(MustSelectUnjoinEntry, MustSelectUnjoinEntry(f), S("_CVYouMustSelectOne") + CR + S("_CVDefineWhereTheTop")),
      ROW(ConvertedTextsSavedWithConvertedExt, ConvertedTextsSavedWithConvertedExt(f, u".cv"),
          F("_CVConvertedTextsHaveConversionExt", {u".cv"})),
      ROW(TextHasCharactersNeedingDifferentFont, TextHasCharactersNeedingDifferentFont(f, M, K),
          F("_CVFontHasHighCharacters", {M, K})),
      ROW(TwoNumbersAndComma, TwoNumbersAndComma(f, M, u","), F("_CVIsnTTwoValidNum", {M, u","})),
      ROW(OKtoDelete, OKtoDelete(f, N), F("_CVOKToDeleteXQ", {N})),
      ROW(OKtoDeleteDir, OKtoDeleteDir(f, M), F("_CVOKToDeleteXQ", {M + S("_CVAndAllSubFolders")})),
      ROW(OKtoCreateDir, OKtoCreateDir(f, M), F("_CVOKToCreateXQ", {M})),
      ROW(OKtoSaveAgainAs, OKtoSaveAgainAs(f, N), F("_CVOKToSaveAgainAs", {N})),
      ROW(OKtoSaveXInUnicode, OKtoSaveXInUnicode(f, N), F("_CVOKToSaveXInUnicode", {N})),
      ROW(OKtoOverwriteWithBackupQNumbered, OKtoOverwriteWithBackupQ(f, N, 3),
          u"(3)" + F("_CVOverwriteXWithBackupQ", {N})),
      ROW(OKtoOverwriteWithBackupQ, OKtoOverwriteWithBackupQ(f, N), F("_CVOverwriteXWithBackupQ", {N})),
      ROW(OKtoReplaceWithNewVersion, OKtoReplaceWithNewVersion(f, N), F("_CVReplaceXWithNewVersionQ", {N})),
      ROW(OKtoReplaceWithNewVersionWithBackup, OKtoReplaceWithNewVersionWithBackup(f, N),
          F("_CVReplaceXWithNewVersionWithBackupQ", {N})),
      ROW(OmitUntaggedWordsQ, OmitUntaggedWordsQ(f), F("_CVAreYouSureYouWantTo", {S("_CVOmitAnyUntaggedWords")})),
      ROW(CantMergeWithSameFile, CantMergeWithSameFile(f), S("_CVCanTMergeWithSam")),
      ROW(CantDoThisOnNetworkVersion, CantDoThisOnNetworkVersion(f, M), S("_CVCanT") + M + CR + S("_CVInNetworkVersion")),
      ROW(CantSortOnContextWord, CantSortOnContextWord(f), S("_CVCantSortOnContex") + CR + S("_CVNoContextWordSpe")),
      ROW(ChooseLanguage, ChooseLanguage(f), S("_CVChooseTheLanguage")),
      ROW(ConvertMixedFormatsToUNicode, ConvertMixedFormatsToUNicode(f),
          S("_CVMixedTextFormats") + CR + F("_CVDoYouWantToX", {S("_CVConvertIntoUnicode")})),
      ROW(ConfirmDoThisOnNetworkVersion, ConfirmDoThisOnNetworkVersion(f, M),
          S("_CVSureYouWantTo") + M + CR + S("_CVInThisNetworkVers")),
      ROW(CantPlayMedia, CantPlayMedia(f, N), S("_CVFailedToPlay") + CR + N),
      ROW(IncludeZipsToo, IncludeZipsToo(f), S("_CVIncludeZipFiles")),
      ROW(NFilesLoaded, NFilesLoaded(f, 16777217.0), F("_CVNFilesLoaded", {u"16,777,217"})),
      ROW(NFilesSaved, NFilesSaved(f, 1234.0), F("_CVNFilesSaved", {u"1,234"})),
      ROW(ProvideAFilenameOrCancel, ProvideAFilenameOrCancel(f), S("_CVProvideAFilenameO")),
      ROW(StartNewToolInstance, StartNewToolInstance(f), S("_CVStartAnother") + current + S("_CVWindow")),
      ROW(DoYouWantToSave, DoYouWantToSave(f, N, lists),
          F("_CVSaveXQ", {F("_CVXModified", {u"Word list, Concordance list"})})),
      ROW(CreateFolderYesNo, CreateFolderYesNo(f, M), S("_CVCreate") + M + u"?"),
      ROW(NModificationsMade, NModificationsMade(f, 20000001.0), F("_CVNmanyModificationsMade", {u"20,000,001"})),
      ROW(NFilesPresentOnDisk, NFilesPresentOnDisk(f, 7.0, 16777217.0),
          F("_CVOnlyXPresentOnDisk", {u"7", u"16,777,217"})),
      ROW(NoFilesSelected, NoFilesSelected(f), S("_CVNoFilesSelected")),
      ROW(NoColumnSelected, NoColumnSelected(f), S("_CVNoColumnSelected")),
      ROW(NoKwicClustersOfSize, NoKwicClustersOfSize(f, 9, 2, 4, 3),
          F("_CVTooFewKwicClustersOf", {u"2", u"4", u"3"}) + CR + F("_CVMostFrequentWas", {u"9"})),
      ROW(NoClustersOfSizeIn, NoClustersOfSizeIn(f, 9, 3, clusters, N),
          F("_CVNoClustersThoseSettings", {u"2", u"5", u"3", u"2.500", N}) + CR + F("_CVMostFrequentWas", {u"9"})),
      ROW(NoMutualInfoData, NoMutualInfoData(f, 5, 1.25, N), F("_CVTooLittleDataWith", {u"5", u"1.250", N})),
      ROW(IndexFilenameNeeded, IndexFilenameNeeded(f), S("_CVFirstINeedAnInde")),
      ROW(ChangeFontsColoursEtc, ChangeFontsColoursEtc(f), S("_CVUpdateFontsColour")),
      ROW(CantCommunicateWith, CantCommunicateWith(f, tt_kwic), S("_CVCannotCommunicateW") + tool),
      ROW(IsntCVaneFile, IsntCVaneFile(f, N), N + CR + S("_CVIsnTACorvaneTo")),
      ROW(IsntACurrentCVaneFile, IsntACurrentCVaneFile(f, N), N + CR + S("_CVANoLongerCurre")),
      ROW(WrongToolForFile, WrongToolForFile(f, N, tt_kwic), N + CR + S("_CVHasToBeOpenedWit") + CR + tool),
      ROW(FailedToSave, FailedToSave(f, N), S("_CVFailedToSave") + CR + u"\"" + N + u"\""),
      ROW(FailedToInstall, FailedToInstall(f, 5, false), F("_CVFailedToInstall", {u"5", S("_CVNotFoundTheRightPlace")})),
      ROW(SavedOK, SavedOK(f, N), N + CR + S("_CVSavedOK")),
      ROW(FileIsOpenPleaseCloseIt, FileIsOpenPleaseCloseIt(f, N), F("_CVFileIsOpenPleaseCloseIt", {N})),
      ROWH(FailedToFindX, FailedToFindX(f, N, kHelpArg), F("_CVCouldnTFindS", {N})),
      ROW(FailedToFind, FailedToFind(f, u"   "), S("_CVNoFileSpecifiedPleaseChooseOne")),
      ROW(FailedToFindIni, FailedToFindIni(f, N), F("_CVCouldnTFindS", {F("_CVDefaultsFile", {N})})),
      ROW(InsertBrackets, InsertBrackets(f, M), F("_CVInsertBracket", {M})),
      ROW(InvalidWordAndFrequency, InvalidWordAndFrequency(f, M, Int64{-5000000000}),
          F("_CVSUnacceptableNFrequency", {M, u"-5000000000"})),
      ROW(InvalidNumber, InvalidNumber(f, M), F("_CVIsnTAValidNumbe", {M})),
      ROW(StoppedWhenProcessingX, StoppedWhenProcessingX(f, M), F("_CVStoppedWhenTryingToProcessX", {M})),
      ROW(FailedToRead, FailedToRead(f, N), F("_CVFailedToReadX", {N})),
      ROW(FailedToRename, FailedToRename(f, M, K), F("_CVFailedToRenameXasY", {M, K})),
      ROW(SourceIndexDifferentFromMutualIndex, SourceIndexDifferentFromMutualIndex(f, M, K),
          S("_CVSourceIndexFile") + M + u")" + CR + S("_CVIsNotTheDefaultI") + K + u")" + CR + S("_CVResetDefaultTo") +
              CR + M + CR + u"?"),
      ROW(UndefinedTimeLineBasis, UndefinedTimeLineBasis(f), S("_CVUndefinedTimeLineBasis")),
      ROW(UnMatchedBracketInX, UnMatchedBracketInX(f, M), F("_CVunmatched_bracket", {M})),
      ROW(UseLayoutToMoveAnyColumns, UseLayoutToMoveAnyColumns(f),
          F("_CVUseXOptionToDoY", {S("_CVLayoutMenuOption"), S("_CVMoveColumns")})),
      ROW(UsingTempFile, UsingTempFile(f, N), S("_CVTempFileCreated") + CR + u"\"" + N + u"\""),
  };
#undef ROW
#undef ROWH
}

// What a routine of the given result kind returns for a modal result.
Ret Expected(const std::string& kind, Integer modal, bool timed_out) {
  // "yes" and "ok" are 1 only for that button's result, and "not_ok" is the reverse of "ok".
  // "result" passes the modal result through, "true" and "false" are constants, and "save" is also
  // 1 on a time-out. For example, "save" after a Wait gives Cancel with timed_out true, so 1. Any
  // other kind means the routine returns nothing, matching the nullopt from R.
  if (kind == "yes") return modal == mrYes ? 1 : 0;
  if (kind == "ok") return modal == mrOk ? 1 : 0;
  if (kind == "not_ok") return modal != mrOk ? 1 : 0;
  if (kind == "result") return modal;
  if (kind == "true") return 1;
  if (kind == "false") return 0;
  if (kind == "save") return modal == mrYes || timed_out ? 1 : 0;
  return std::nullopt;  // nothing
}

// Each test starts with no user folder, so nothing is remembered, and with the time-out and busy
// flags clear. The help hook counts its calls and records the help number visible while it runs.
class MessageCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDialogHost(&host_);
    Global_user_ReadWrite_folder.clear();
    Global_TimedOut = false;
    Global_ErrorMessageBusy = false;
    help_calls_ = 0;
    Global_HelpProc = [this](void*) {
      ++help_calls_;
      help_ctx_seen_ = Global_MessageHelpCtx;
    };
  }
  void TearDown() override {
    SetDialogHost(nullptr);
    Global_HelpProc = nullptr;
  }

  HeadlessDialogHost host_;
  TForm form_;
  int help_calls_ = 0;
  Integer help_ctx_seen_ = 0;
};

// Each routine is answered by its default button and must show exactly one dialog. That dialog
// must match its catalogue entry in text, type, buttons, default, help number, time-out, box,
// caption and ownership.
TEST_F(MessageCatalogue, EveryRoutineShowsItsEntryAndText) {
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), Source().entries.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const ParsedEntry& e = Source().entries[i];
    SCOPED_TRACE(row.name);
    // The first routine found out of order stops the test, since every later pairing would also be
    // wrong.
    ASSERT_EQ(row.name, e.name) << "routines in the catalogue's order";

    host_.ClearShown();
    host_.Script(ScriptedAnswer::Default());
    row.call(&form_);
    ASSERT_EQ(host_.Shown().size(), 1u);
    const DialogRequest& q = host_.Shown()[0];
    EXPECT_EQ(q.message, row.text);
    EXPECT_EQ(q.kind, e.kind);
    EXPECT_EQ(q.buttons, e.buttons);
    // A blank default in the catalogue means the platform rule: OK if present, else Yes, else
    // Retry.
    const TMsgDlgBtn def = e.default_button ? *e.default_button
                           : (e.buttons & (1u << mbOK))  ? mbOK
                           : (e.buttons & (1u << mbYes)) ? mbYes
                                                         : mbRetry;
    EXPECT_EQ(q.default_button, def);
    // "given" takes the row's own help number, blank gives 0, and anything else is parsed as
    // digits.
    const Integer help = e.help == "given" ? row.given_help : e.help.empty() ? 0 : std::stoi(e.help);
    EXPECT_EQ(q.help_context, help);
    // The dialog leaves Global_MessageHelpCtx set to its help number afterwards.
    EXPECT_EQ(Global_MessageHelpCtx, help);
    EXPECT_EQ(q.timeout_seconds, e.seconds);
    EXPECT_EQ(q.with_dont_show, e.box);
    // The caption field is an identifier into the strings file, and a blank field means no
    // caption.
    EXPECT_EQ(q.caption, e.caption.empty() ? string() : S(e.caption));
    EXPECT_TRUE(q.owned);
    // The busy flag must be clear again once the routine returns.
    EXPECT_FALSE(Global_ErrorMessageBusy);
  }
}

TEST_F(MessageCatalogue, EveryButtonGivesTheEntrysResult) {
  const std::vector<Row> rows = Rows();
  // Every button on each entry is pressed in turn, and closing without a button counts as Cancel.
  for (std::size_t i = 0; i < rows.size() && i < Source().entries.size(); ++i) {
    const ParsedEntry& e = Source().entries[i];
    SCOPED_TRACE(e.name);
    for (int b = 0; b < kMsgDlgBtnCount; ++b) {
      // Help is skipped here because pressing it does not close the dialog; the next test covers
      // it.
      if (!(e.buttons & (1u << b)) || b == mbHelp) continue;
      host_.Script(ScriptedAnswer::Press(static_cast<TMsgDlgBtn>(b)));
      const Integer modal = ModalResultOfButton(static_cast<TMsgDlgBtn>(b));
      EXPECT_EQ(rows[i].call(&form_), Expected(e.result, modal, false)) << kButtonNames[b];
    }
    // Closed without a button: Cancel.
    host_.Script(ScriptedAnswer::Close());
    EXPECT_EQ(rows[i].call(&form_), Expected(e.result, mrCancel, false));
    // No answer may be left over, so each call consumed exactly the one it was given.
    EXPECT_EQ(host_.PendingAnswers(), 0u);
  }
}

TEST_F(MessageCatalogue, HelpButtonCallsTheToolsHelpWithTheNumber) {
  const std::vector<Row> rows = Rows();
  for (std::size_t i = 0; i < rows.size() && i < Source().entries.size(); ++i) {
    const ParsedEntry& e = Source().entries[i];
    if (!(e.buttons & (1u << mbHelp))) continue;
    SCOPED_TRACE(e.name);
    help_calls_ = 0;
    help_ctx_seen_ = -1;
    // Help comes after 1 s and calls the hook; the Default answer then closes the dialog.
    host_.Script(ScriptedAnswer::Press(mbHelp, 1));
    host_.Script(ScriptedAnswer::Default());
    rows[i].call(&form_);
    EXPECT_EQ(help_calls_, 1);
    const Integer help = e.help == "given" ? rows[i].given_help : e.help.empty() ? 0 : std::stoi(e.help);
    EXPECT_EQ(help_ctx_seen_, help);
  }
}

// Wait lets each timed entry's timer expire. The clock must advance by that entry's seconds, and
// the result must be computed as for Cancel with timed_out true. The collocate question reports
// its time-out through its own flag, not Global_TimedOut. At least five timed entries are
// expected.
TEST_F(MessageCatalogue, SelfClosingNoticesTimeOutAndSetTheFlag) {
  const std::vector<Row> rows = Rows();
  int seen = 0;
  for (std::size_t i = 0; i < rows.size() && i < Source().entries.size(); ++i) {
    const ParsedEntry& e = Source().entries[i];
    if (e.seconds == 0) continue;
    SCOPED_TRACE(e.name);
    ++seen;
    const TDateTime before = host_.Now();
    host_.Script(ScriptedAnswer::Wait());
    const Ret r = rows[i].call(&form_);
    EXPECT_NEAR((host_.Now() - before) * 86400.0, e.seconds, 1e-6);
    EXPECT_EQ(r, Expected(e.result, mrCancel, true));
    if (e.name != "OKToHighlightCollocateInConcordance") {
      EXPECT_TRUE(Global_TimedOut);
    }
  }
  EXPECT_GE(seen, 5);
}

TEST_F(MessageCatalogue, OwnTimedOutFlagOfTheCollocateQuestion) {
  // own starts true so the first call shows that the routine resets it.
  bool own = true;
  Global_TimedOut = false;
  host_.Script(ScriptedAnswer::Press(mbYes, 2));
  EXPECT_TRUE(OKToHighlightCollocateInConcordance(&form_, u"a", u"b", u"c", own));
  EXPECT_FALSE(own);  // reset, then the answer came in time
  host_.Script(ScriptedAnswer::Press(mbYes, 6));  // after the 5 s time-out
  EXPECT_FALSE(OKToHighlightCollocateInConcordance(&form_, u"a", u"b", u"c", own));
  EXPECT_TRUE(own);
  EXPECT_FALSE(Global_TimedOut);
}

// Every case starts with Global_TimedOut set, as a stale flag from an earlier dialog. With or
// without a form, DoYouWantToSave must return only what this dialog answered and leave the flag
// clear.
TEST_F(MessageCatalogue, NoRoutineActsOnAStaleTimeOut) {
  // Without a form the dialog leaves the flag alone: the routine itself must
  // clear what an earlier dialog left.
  struct Case {
    TForm* form;
    ScriptedAnswer answer;
    bool saves;
  };
  const Case cases[] = {
      {nullptr, ScriptedAnswer::Press(mbNo), false},
      {&form_, ScriptedAnswer::Press(mbNo), false},
      {nullptr, ScriptedAnswer::Press(mbYes), true},
      {&form_, ScriptedAnswer::Wait(), false},  // no time-out on this one: closed, Cancel
  };
  const TCorvaneListSet6 none;
  for (const Case& c : cases) {
    Global_TimedOut = true;
    host_.Script(c.answer);
    EXPECT_EQ(DoYouWantToSave(c.form, u"x.lst", none), c.saves);
    EXPECT_FALSE(Global_TimedOut);
  }
}

// With no lists, the subject is the bare name, or nothing when the name is empty; an empty subject
// means no dialog is shown and the answer is false. lt_none_in_use adds no list name but still
// gives the "modified" wording around the name. Lists appear in a fixed order, Word list before
// Concordance list before Sort, whatever order they were included in.
TEST_F(MessageCatalogue, DoYouWantToSaveSubjects) {
  struct Case {
    std::vector<TCorvaneList> lists;
    string name;
    string subject;
  };
  const Case cases[] = {
      {{}, u"", u""},
      {{}, u"my.lst", u"my.lst"},
      {{lt_none_in_use}, u"my.lst", F("_CVXModified", {u"my.lst"})},
      {{lt_none_in_use}, u"", u""},
      {{lt_concordance_list, lt_word_list}, u"my.lst",
       F("_CVXModified", {u"Word list, Concordance list"})},
      {{lt_sorting}, u"", F("_CVXModified", {u"Sort"})},
      {{lt_sorting, lt_none_in_use, lt_word_list}, u"n", F("_CVXModified", {u"Word list, Sort"})},
  };
  for (const Case& c : cases) {
    TCorvaneListSet6 set;
    for (TCorvaneList l : c.lists) set.Include(l);
    EXPECT_EQ(DoYouWantToSaveSubject(c.name, set), c.subject);
    host_.ClearShown();
    host_.Script(ScriptedAnswer::Press(mbYes));
    EXPECT_EQ(DoYouWantToSave(&form_, c.name, set), !c.subject.empty());
    EXPECT_EQ(host_.Shown().size(), c.subject.empty() ? 0u : 1u);
    // When nothing was shown, the scripted Yes is still pending. The loop below calls Show
    // directly until the queue is empty, so no answer leaks into the next case.
    if (c.subject.empty()) host_.Script(ScriptedAnswer::Default());  // unused
    while (host_.PendingAnswers()) host_.Show(DialogRequest{}, {});
  }
}

// Texts chosen by argument values: an empty file name asks for a file. Present files equal to the
// total use the "all" wording. Zero or a negative count of present files uses the "none" wording.
// The install flag picks between two reasons. The last case pins the exact English text of the
// numbered overwrite question.
TEST_F(MessageCatalogue, TextsThatDependOnArguments) {
  struct Case {
    std::function<void()> call;
    string text;
  };
  const Case cases[] = {
      {[&] { FailedToFind(&form_, u""); }, S("_CVNoFileSpecifiedPleaseChooseOne")},
      {[&] { FailedToFind(&form_, u"a.txt"); }, F("_CVCouldnTFindFileS", {u"a.txt"})},
      {[&] { NFilesPresentOnDisk(&form_, 12, 12); }, F("_CVAllXPresentOnDisk", {u"12"})},
      {[&] { NFilesPresentOnDisk(&form_, 0, 12); }, S("_CVNoFilesPresentOnDisk")},
      {[&] { NFilesPresentOnDisk(&form_, -1, 12); }, S("_CVNoFilesPresentOnDisk")},
      {[&] { NFilesPresentOnDisk(&form_, 16777217.0, 16777217.0); }, F("_CVAllXPresentOnDisk", {u"16,777,217"})},
      {[&] { FailedToInstall(&form_, 3, true); }, F("_CVFailedToInstall", {u"3", S("_CVFoundTheRightPlace")})},
      {[&] { OKtoOverwriteWithBackupQ(&form_, u"f", 3); }, u"(3)Overwrite f (with backup)?"},
  };
  for (const Case& c : cases) {
    host_.ClearShown();
    c.call();
    ASSERT_EQ(host_.Shown().size(), 1u);
    EXPECT_EQ(host_.Shown()[0].message, c.text);
  }
}

// The routine returns false only when OK is pressed; closing the dialog, which gives Cancel,
// returns true.
TEST_F(MessageCatalogue, CantDoThisOnNetworkVersionIsFalseOnOKOnly) {
  host_.Script(ScriptedAnswer::Press(mbOK));
  EXPECT_FALSE(CantDoThisOnNetworkVersion(&form_, u"x"));
  host_.Script(ScriptedAnswer::Close());
  EXPECT_TRUE(CantDoThisOnNetworkVersion(&form_, u"x"));
}

TEST_F(MessageCatalogue, WaitingNoticesHoldTheBusyFlagWhileShown) {
  bool busy_while_shown = false;
  // Answers every dialog at once with its default button's result and records whether
  // Global_ErrorMessageBusy was set during Show. Its clock stays at 0.
  class Spy : public DialogHost {
   public:
    explicit Spy(bool& seen) : seen_(seen) {}
    DialogOutcome Show(const DialogRequest& r, const std::function<void()>&) override {
      seen_ = Global_ErrorMessageBusy;
      DialogOutcome o;
      o.modal_result = ModalResultOfButton(r.default_button);
      return o;
    }
    TDateTime Now() override { return 0; }

   private:
    bool& seen_;
  } spy(busy_while_shown);
  SetDialogHost(&spy);
  // ClipboardHasText must hold the busy flag while its dialog is shown and clear it again
  // afterwards.
  ClipboardHasText(&form_);
  EXPECT_TRUE(busy_while_shown);
  EXPECT_FALSE(Global_ErrorMessageBusy);
  // SavedOK does not set the flag, so the spy records false this time.
  SavedOK(&form_, u"x");  // does not wait
  EXPECT_FALSE(busy_while_shown);
}

}  // namespace
}  // namespace cv
