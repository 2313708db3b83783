/*
 * Turns each program situation into one catalogued dialog. Each function builds its text from
 * message-catalogue entries, filled in by Format and joined with carriage returns, and passes it
 * to ShowCatalogued under its own MsgId. Functions that return Integer give the caller the raw
 * dialog result, so the caller can tell several buttons apart. Functions that return bool pass
 * that raw result through CatalogueResult with the global time-out flag;
 * OKToHighlightCollocateInConcordance uses the caller's flag instead. DoYouWantToSave first works
 * out a subject from the modified list types and shows nothing when there is none.
 */
#include "messages/cvane_error_dlgs_1.h"

#include "files/file_names.h"
#include "messages/dont_remind_me_dlg.h"
#include "platform/sysutils.h"

namespace cv {

namespace {

using T = MsgTextId;
// Lines within a message are separated by a carriage return alone.
constexpr char16_t CR = u'\r';

string Txt(T id) { return MessageText(id); }

// Fills the catalogue text's placeholders with args in order.
string Fmt(T id, std::initializer_list<FmtArg> args) { return Format(MessageText(id), args); }

// Returns ShowCatalogued's raw result. A help context of 0 is passed unless the caller gives one.
Integer Show(MsgId id, TForm* form, const string& text, Integer given_help = 0) {
  return ShowCatalogued(id, form, text, given_help);
}

// Shows the message and gives the routine's Boolean answer.
bool Ask(MsgId id, TForm* form, const string& text, Integer given_help = 0) {
  const Integer r = ShowCatalogued(id, form, text, given_help);
  // The raw result and Global_TimedOut go to CatalogueResult, which decides the Boolean for this
  // message id.
  return CatalogueResult(id, r, Global_TimedOut);
}

// Wraps the text in double quotes so that names with spaces stand out on their own line.
string Quoted(const string& s) { return u"\"" + s + u"\""; }

}  // namespace

bool NoTextsChosenSoUseThese(TForm* form, const string& name, double count) {
  // The first line is always formatted with zero; count and name fill the second line.
  return Ask(MsgId::NoTextsChosenSoUseThese, form,
             Fmt(T::YouHaveNTextsChosen, {0.0}) + CR + Fmt(T::SoUsetheNFileXIsBasedOn, {count, name}));
}

bool AssumeTextFileXIsInUnicodeQ(TForm* form, const string& name) {
  // Three pieces go into one pattern (name, "was", "Unicode"), and a question mark is added after
  // it.
  return Ask(MsgId::AssumeTextFileXIsInUnicodeQ, form,
             Fmt(T::XBEInY, {name, Txt(T::was), Txt(T::Unicode)}) + u"?");
}

void SourceTextFileNotFound(TForm* form) {
  // Information only; the dialog result is discarded.
  Show(MsgId::SourceTextFileNotFound, form, Txt(T::SourceTextNotFound));
}

bool UseCustomSortForLanguage(TForm* form, const string& language) {
  // The language name is the only placeholder.
  return Ask(MsgId::UseCustomSortForLanguage, form, Fmt(T::UseCustomSortForLanguageL, {language}));
}

bool OKtoMoveFilesToSubFolders(TForm* form, const string& what, const string& template_name) {
  // what fills the first placeholder and template_name the second.
  return Ask(MsgId::OKtoMoveFilesToSubFolders, form, Fmt(T::OKToMoveFilesToSubFolder, {what, template_name}));
}

void NoPreferredLanguageButSetTo(TForm* form, const string& language) {
  Show(MsgId::NoPreferredLanguageButSetTo, form, Fmt(T::NoPreferredLanguageButSetToL, {language}));
}

void NoFontsAvailableForLanguage(TForm* form, const string& language) {
  Show(MsgId::NoFontsAvailableForLanguage, form, Fmt(T::NoFontsAvailableForLanguageL, {language}));
}

Integer AskInstallerToSetUserReadWriteFolder(TForm* form, const string& path) {
  // Returns the raw result so the caller can act on whichever button was chosen.
  return Show(MsgId::AskInstallerToSetUserReadWriteFolder, form, Fmt(T::UserReadWriteFolderIsWrong, {path}));
}

Integer TextFileStatisticsNeededForX(TForm* form, const string& what) {
  return Show(MsgId::TextFileStatisticsNeededForX, form, Fmt(T::TextFileStatisticsNeededForX, {what}));
}

Integer ChoosingTextFilesForOK(TForm* form, tool_type tool, bool& shown) {
  const Integer r = Show(MsgId::ChoosingTextFilesForOK, form,
                         Txt(T::DifferentTextsCanBeChosenForTools) + CR +
                             Fmt(T::YoureChoosingForXTool, {Tool_Name(tool)}));
  // Set after the dialog returns, whatever the answer, so the caller can record that the message
  // has been shown.
  shown = true;
  return r;
}

Integer FirstChooseTexts(TForm* form) {
  return Show(MsgId::FirstChooseTexts, form, Txt(T::ForThisChooseTextsStr));
}

void WordlistTXTFilenameNeeded(TForm* form) {
  Show(MsgId::WordlistTXTFilenameNeeded, form, Txt(T::WordlistTXTFilenameNeeded));
}

void OutputFilenameNeeded(TForm* form) { Show(MsgId::OutputFilenameNeeded, form, Txt(T::OutputFilenameNeeded)); }

void ProblemWithXOrStopPressed(TForm* form, const string& what) {
  Show(MsgId::ProblemWithXOrStopPressed, form, Fmt(T::ProblemHandling, {what}) + CR + Txt(T::OrStopPressed));
}

Integer LimitedRoomOnDProceed(TForm* form, Int64 megabytes, const string& drive) {
  // The megabyte count is cast to long long to suit the format argument list.
  return Show(MsgId::LimitedRoomOnDProceed, form,
              Fmt(T::OnlyMbSpaceOnDriveDProceed, {static_cast<long long>(megabytes), drive}));
}

void ResultsAddedToNotes(TForm* form, const string& what) {
  Show(MsgId::ResultsAddedToNotes, form, Fmt(T::ResultsOfSHaveBeenAddedToNotes, {what}));
}

void ResultsAreInTab(TForm* form, const string& tab) {
  Show(MsgId::ResultsAreInTab, form, Fmt(T::ResultsAreVisibleInTabX, {tab}));
}

bool OKToHighlightCollocateInConcordance(TForm* form, const string& word, const string& where,
                                         const string& context, bool& timedOut) {
  const MsgId id = MsgId::OKToHighlightCollocateInConcordance;
  const string text = Fmt(T::ReXInYContextOfZ, {word, where, context}) + CR +
                      Fmt(T::DoYouWantToXorY, {Txt(T::ShowInExistingConcordance), Txt(T::ComputeNewConcordance)});
  // The address of the caller's timedOut goes to ShowCatalogued, and the same variable is then
  // read by CatalogueResult, so the call order matters.
  const Integer r = ShowCatalogued(id, form, text, 0, &timedOut);
  return CatalogueResult(id, r, timedOut);
}

void SuggestYouUpdateYourVersion(TForm* form, Integer days) {
  Show(MsgId::SuggestYouUpdateYourVersion, form, Fmt(T::VersionIsXDaysOldRunVersionUpdate, {days}));
}

Integer CouldntSaveFileInFolder(TForm* form, const string& path) {
  return Show(MsgId::CouldntSaveFileInFolder, form,
              Fmt(T::CouldNtSaveFileInFolder, {ExtractFileName(path), ExtractFileDir(path)}));
}

Integer FolderIsReadOnly(TForm* form, const string& folder) {
  return Show(MsgId::FolderIsReadOnly, form, Fmt(T::FolderIsReadOnly, {folder}));
}

void CantCompareWithSameFile(TForm* form) {
  Show(MsgId::CantCompareWithSameFile, form, Txt(T::CanTCompareWithT));
}

void N_DuplicatesFound(TForm* form, double count) {
  Show(MsgId::N_DuplicatesFound, form, Fmt(T::NDuplicatesFound, {count}));
}

bool ModifySourceTexts(TForm* form) { return Ask(MsgId::ModifySourceTexts, form, Txt(T::ModifySourceTextsQ)); }

bool ModifySourceTextsForSet(TForm* form) {
  return Ask(MsgId::ModifySourceTextsForSet, form, Txt(T::ModifySourceTextsForSetsQ));
}

bool ModifySourceTextsForSearchWord(TForm* form) {
  return Ask(MsgId::ModifySourceTextsForSearchWord, form, Txt(T::ModifySourceTextsForSearchWordQ));
}

Integer LimitOfKeywordLinksReached(TForm* form, Integer limit) {
  return Show(MsgId::LimitOfKeywordLinksReached, form, Fmt(T::KeyWordsLinksReach, {limit}));
}

Integer DoYouWantToOpenBatchFileToMergeLists(TForm* form) {
  return Show(MsgId::DoYouWantToOpenBatchFileToMergeLists, form,
              Txt(T::OpenTheZipFile) + Txt(T::ToMergeTheIndivid));
}

Integer DoYouWantToOpenBatchFileToSeeIndividualLists(TForm* form) {
  return Show(MsgId::DoYouWantToOpenBatchFileToSeeIndividualLists, form,
              Txt(T::OpenTheZipFile) + Txt(T::ToSeeTheIndividua));
}

Integer ReduceDataOK(TForm* form, double from, double to) {
  // The from and to values fill the first text, and a second line follows.
  return Show(MsgId::ReduceDataOK, form, Fmt(T::ThisWillZapYourD, {from, to}) + CR + Txt(T::ThoughItWonTDel));
}

Integer CollocateAssociationNotComputed(TForm* form) {
  return Show(MsgId::CollocateAssociationNotComputed, form,
              Txt(T::YouHavenTYetComp) + CR + Txt(T::ClickHelpForAdvic));
}

bool ClosingAndRestarting(TForm* form) {
  return Ask(MsgId::ClosingAndRestarting, form, Txt(T::ClosingDownAndRestarting));
}

bool OKToCloseNowForDownloadCheck(TForm* form) {
  return Ask(MsgId::OKToCloseNowForDownloadCheck, form, Txt(T::OKToCloseNowForVersionChecker));
}

Integer RefCorpusAndKWMismatch(TForm* form, const string& name, double found, double total) {
  return Show(MsgId::RefCorpusAndKWMismatch, form, Fmt(T::RefCorpWLincompat, {name, found, total}));
}

Integer ChangeTagOpenMarks(TForm* form, const string& name) {
  return Show(MsgId::ChangeTagOpenMarks, form,
              Fmt(T::YouHaveTagSymbolsInX, {name}) + CR + Txt(T::AreYouConcordancin));
}

void DataPartlyObscured(TForm* form) {
  Show(MsgId::DataPartlyObscured, form,
       Txt(T::WhereColumnsHaveP) + Fmt(T::ToViewItAllPull, {Txt(T::LayoutMenuOption)}));
}

void ClipboardHasPictureAndText(TForm* form) {
  Show(MsgId::ClipboardHasPictureAndText, form, Txt(T::DataCopiedToTheC));
}

void ClipboardHasPicture(TForm* form) { Show(MsgId::ClipboardHasPicture, form, Txt(T::ClipboardPasteAsPicture)); }

void ClipboardHasText(TForm* form) { Show(MsgId::ClipboardHasText, form, Txt(T::ClipboardPasteAsText)); }

Integer OpenFileInBrowserOrNotepad(TForm* form, const string& name) {
  return Show(MsgId::OpenFileInBrowserOrNotepad, form, Fmt(T::OpenInBrowserOrNotepadQ, {name}));
}

Integer ChangeLanguageFromXToY(TForm* form, const string& from, const string& to) {
  return Show(MsgId::ChangeLanguageFromXToY, form, Fmt(T::ChangeLanguageFromXToY, {from, to}));
}

Integer ChangeLanguageFrom(TForm* form, const string& language, const string& detail) {
  return Show(MsgId::ChangeLanguageFrom, form, Fmt(T::ChangeLanguageAway, {language, detail}));
}

Integer ClearLogFile(TForm* form, const string& name) {
  // "Clear" stands on its own line, followed by the name and a question mark.
  return Show(MsgId::ClearLogFile, form, Txt(T::Clear) + CR + name + u"?");
}

bool CopyIniAndOtherFilesToo(TForm* form, const string& from, const string& to) {
  // Gives five lines: the heading, from, "To" plus to, and then "Too".
  return Ask(MsgId::CopyIniAndOtherFilesToo, form,
             Txt(T::CopySettingsFiles) + CR + from + CR + Txt(T::To) + to + CR + Txt(T::Too));
}

Integer FileHasHolesSoSkipIt(TForm* form, const string& name, Integer percent, const string& context) {
  // The context follows the opening-quote text and is closed with a quote and an ellipsis, so the
  // user sees where the holes begin.
  return Show(MsgId::FileHasHolesSoSkipIt, form,
              name + CR + Fmt(T::HasHolesAtAbout, {percent}) + CR + Txt(T::ContextColonOpenQuotes) + context +
                  u"\"..." + CR + Txt(T::SkipIt));
}

Integer FileIsEmpty(TForm* form, const string& name) {
  return Show(MsgId::FileIsEmpty, form, Fmt(T::EmptyFile, {name}));
}

Integer FNameChooseNewOrBatch(TForm* form, const string& name) {
  // Three options on separate lines; the raw result is returned so the caller can tell which was
  // chosen.
  return Show(MsgId::FNameChooseNewOrBatch, form,
              Txt(T::PressYesToSaveIn) + CR + name + CR + Txt(T::OrNoToChooseToS) + CR + Txt(T::OrCancel));
}

bool MediaLookupTableNotFound(TForm* form) {
  return Ask(MsgId::MediaLookupTableNotFound, form, Txt(T::LookupTableNotFound));
}

bool MediaStartOfFilenameUndefined(TForm* form) {
  return Ask(MsgId::MediaStartOfFilenameUndefined, form, Txt(T::MediaStartOfFilenameUndefined));
}

Integer MenuShortcutAlreadyInUse(TForm* form, const string& shortcut, const string& item, const string& owner) {
  return Show(MsgId::MenuShortcutAlreadyInUse, form, Fmt(T::MenuShortcutInUse, {shortcut, item, owner}));
}

Integer NoPrinterInstalled(TForm* form) {
  return Show(MsgId::NoPrinterInstalled, form, Txt(T::NoPrinterInstalled));
}

Integer JoinClusters(TForm* form) {
  // The clusters label is formatted into the generic join question.
  return Show(MsgId::JoinClusters, form, Fmt(T::JoinXQ, {Txt(T::Clusters)}));
}

Integer JoinXtoY(TForm* form, const string& what, const string& target) {
  return Show(MsgId::JoinXtoY, form, Fmt(T::JoinXtoYQ, {what, target}));
}

Integer UnJoinAll(TForm* form) { return Show(MsgId::UnJoinAll, form, Txt(T::UnJoinAll)); }

Integer LimitOfConcordanceEntriesReached(TForm* form, Integer limit) {
  return Show(MsgId::LimitOfConcordanceEntriesReached, form, Fmt(T::ConcordanceEntries, {limit}));
}

Integer LimitOfKeywordEntriesReached(TForm* form, Int64 found, Integer limit) {
  // found is passed as a double alongside the Integer limit.
  return Show(MsgId::LimitOfKeywordEntriesReached, form,
              Fmt(T::KeyWordsEntriesReduced, {static_cast<double>(found), limit}));
}

Integer NoConcordanceEntriesFound(TForm* form) {
  return Show(MsgId::NoConcordanceEntriesFound, form, Txt(T::NoConcordanceEntri));
}

Integer NoCorruptFilesFound(TForm* form) {
  return Show(MsgId::NoCorruptFilesFound, form, Txt(T::NoCorruptFilesFound));
}

Integer NoMatchListAction(TForm* form) {
  return Show(MsgId::NoMatchListAction, form, Txt(T::ChooseAMatchListAction));
}

Integer NoLemmaList(TForm* form) { return Show(MsgId::NoLemmaList, form, Txt(T::LoadALemmaListFi)); }

Integer NoMatchList(TForm* form) { return Show(MsgId::NoMatchList, form, Txt(T::LoadAMatchListFi)); }

Integer NoMatchTemplate(TForm* form) { return Show(MsgId::NoMatchTemplate, form, Txt(T::MatchTemplateEmpty)); }

Integer InformationMessage(TForm* form, const string& text, Integer help) {
  // Shows the caller's own text and help context under a generic message id.
  return Show(MsgId::InformationMessage, form, text, help);
}

Integer NoStopList(TForm* form) { return Show(MsgId::NoStopList, form, Txt(T::LoadAStopListFil)); }

Integer NoWordsIn(TForm* form, const string& name, Int64 count) {
  // Formatted in two steps: the count goes into the valid-words text, and that text and the name
  // go into the found-in pattern.
  return Show(MsgId::NoWordsIn, form,
              Fmt(T::XFoundInY, {Fmt(T::NValidWords, {static_cast<long long>(count)}), name}));
}

Integer XLSXReadNotImplemented(TForm* form) {
  return Show(MsgId::XLSXReadNotImplemented, form, Txt(T::XLSXReadNotImplemented));
}

Integer NotImplemented(TForm* form) { return Show(MsgId::NotImplemented, form, Txt(T::SorryFunctionNot)); }

Integer UnderMaintenance(TForm* form, const string& what) {
  return Show(MsgId::UnderMaintenance, form, Fmt(T::SorryUnderMaintenance, {what}));
}

bool CouldntDoDetailedConsistencyOn(TForm* form, const TStringList& files) {
  string text = Txt(T::CouldnTProcess) + CR;
  // One file name per line, with folders removed by ExtractFileName. An empty list leaves only the
  // first line and the closing note.
  for (Integer i = 0; i < files.Count(); ++i) text += ExtractFileName(files[i]) + CR;
  text += Format(u". (%s)", {Txt(T::DifferentLanguages)});
  return Ask(MsgId::CouldntDoDetailedConsistencyOn, form, text);
}

bool FailedToCreateFileOrFolder(TForm* form, const string& name) {
  return Ask(MsgId::FailedToCreateFileOrFolder, form, Fmt(T::FailedToCreate, {name}));
}

bool FailedToPrepareTextConversion(TForm* form) {
  return Ask(MsgId::FailedToPrepareTextConversion, form, Txt(T::FailedToPrepareTe));
}

bool CantComputeKWSIfDifferentLanguages(TForm* form) {
  // The keywords label fills the generic "cannot compute if languages differ" pattern.
  return Ask(MsgId::CantComputeKWSIfDifferentLanguages, form,
             Fmt(T::CannotComputeXIfLangsDiffer, {Txt(T::Keywords)}));
}

bool NoReferenceCorpus(TForm* form) { return Ask(MsgId::NoReferenceCorpus, form, Txt(T::ReferenceCorpusNeeded)); }

bool NoChargramsFound(TForm* form) {
  return Ask(MsgId::NoChargramsFound, form, Fmt(T::NoXFoundAtCurrentSettings, {Txt(T::Chargrams)}));
}

bool NoProblem(TForm* form) { return Ask(MsgId::NoProblem, form, Txt(T::NoProblem)); }

bool NoKeyWordLinksFound(TForm* form) {
  return Ask(MsgId::NoKeyWordLinksFound, form, Fmt(T::NoXFoundAtCurrentSettings, {Txt(T::KeywordLinks)}));
}

bool NoKeyWordsFound(TForm* form) {
  return Ask(MsgId::NoKeyWordsFound, form, Fmt(T::NoXFoundAtCurrentSettings, {Txt(T::Keywords)}));
}

bool AreYouSureYouWantTo(TForm* form, const string& action, Integer help) {
  // The caller's help context reaches the dialog as given_help.
  return Ask(MsgId::AreYouSureYouWantTo, form, Fmt(T::AreYouSureYouWantTo, {action}), help);
}

bool CantFindOneOfTheFiles(TForm* form, const string& name, Integer number, Integer maximum) {
  // The file name goes on the first line, and the message's number and the maximum on the second.
  return Ask(MsgId::CantFindOneOfTheFiles, form,
             Fmt(T::CouldnTFindOneOf, {name}) + CR + Fmt(T::MessageNOfAMaxOfN, {number, maximum}));
}

bool CantDeleteThisColumnOfData(TForm* form, Integer column, const string& heading) {
  return Ask(MsgId::CantDeleteThisColumnOfData, form, Fmt(T::CanTDeleteColumn, {column, heading}));
}

bool CantEditThisColumnOfData(TForm* form, Integer column, const string& allowed) {
  return Ask(MsgId::CantEditThisColumnOfData, form,
             Fmt(T::CanTEditColumn, {column}) + CR + Txt(T::BracketsOnly) + allowed + u")");
}

bool CantFindAnyOfTheFiles(TForm* form) { return Ask(MsgId::CantFindAnyOfTheFiles, form, Txt(T::CouldnTFindAnyOf)); }

bool CantMakeClustersWithoutIndex(TForm* form) {
  return Ask(MsgId::CantMakeClustersWithoutIndex, form, Txt(T::ClustersCanOnlyBe) + CR + Txt(T::MakeOrOpenAnInde));
}

bool CantComputeMIWithoutIndex(TForm* form) {
  return Ask(MsgId::CantComputeMIWithoutIndex, form, Txt(T::MICanOnlyBeCompu) + CR + Txt(T::MakeOrOpenAnInde));
}

bool MustSelectUnjoinEntry(TForm* form) {
  return Ask(MsgId::MustSelectUnjoinEntry, form, Txt(T::YouMustSelectOne) + CR + Txt(T::DefineWhereTheTop));
}

void ConvertedTextsSavedWithConvertedExt(TForm* form, const string& ending) {
  Show(MsgId::ConvertedTextsSavedWithConvertedExt, form, Fmt(T::ConvertedTextsHaveConversionExt, {ending}));
}

void TextHasCharactersNeedingDifferentFont(TForm* form, const string& example, const string& font) {
  Show(MsgId::TextHasCharactersNeedingDifferentFont, form, Fmt(T::FontHasHighCharacters, {example, font}));
}

bool TwoNumbersAndComma(TForm* form, const string& text, const string& separator) {
  return Ask(MsgId::TwoNumbersAndComma, form, Fmt(T::IsnTTwoValidNum, {text, separator}));
}

bool OKtoDelete(TForm* form, const string& name) {
  return Ask(MsgId::OKtoDelete, form, Fmt(T::OKToDeleteXQ, {name}));
}

bool OKtoDeleteDir(TForm* form, const string& folder) {
  // The all-subfolders text is appended to the folder before formatting, so both fill one
  // placeholder.
  return Ask(MsgId::OKtoDeleteDir, form, Fmt(T::OKToDeleteXQ, {folder + Txt(T::AndAllSubFolders)}));
}

bool OKtoCreateDir(TForm* form, const string& folder) {
  return Ask(MsgId::OKtoCreateDir, form, Fmt(T::OKToCreateXQ, {folder}));
}

bool OKtoSaveAgainAs(TForm* form, const string& name) {
  return Ask(MsgId::OKtoSaveAgainAs, form, Fmt(T::OKToSaveAgainAs, {name}));
}

Integer OKtoSaveXInUnicode(TForm* form, const string& name) {
  return Show(MsgId::OKtoSaveXInUnicode, form, Fmt(T::OKToSaveXInUnicode, {name}));
}

Integer OKtoOverwriteWithBackupQ(TForm* form, const string& name, Integer number) {
  // A numbered variant with its own MsgId and a raw Integer result. The number is prefixed in
  // parentheses, e.g. "(2)" followed by the question.
  return Show(MsgId::OKtoOverwriteWithBackupQNumbered, form,
              u"(" + IntToStr(number) + u")" + Fmt(T::OverwriteXWithBackupQ, {name}));
}

bool OKtoOverwriteWithBackupQ(TForm* form, const string& name) {
  // The unnumbered overload returns a Boolean answer instead.
  return Ask(MsgId::OKtoOverwriteWithBackupQ, form, Fmt(T::OverwriteXWithBackupQ, {name}));
}

Integer OKtoReplaceWithNewVersion(TForm* form, const string& name) {
  return Show(MsgId::OKtoReplaceWithNewVersion, form, Fmt(T::ReplaceXWithNewVersionQ, {name}));
}

Integer OKtoReplaceWithNewVersionWithBackup(TForm* form, const string& name) {
  return Show(MsgId::OKtoReplaceWithNewVersionWithBackup, form, Fmt(T::ReplaceXWithNewVersionWithBackupQ, {name}));
}

bool OmitUntaggedWordsQ(TForm* form) {
  // Reuses the generic are-you-sure pattern with a fixed action text.
  return Ask(MsgId::OmitUntaggedWordsQ, form, Fmt(T::AreYouSureYouWantTo, {Txt(T::OmitAnyUntaggedWords)}));
}

void CantMergeWithSameFile(TForm* form) { Show(MsgId::CantMergeWithSameFile, form, Txt(T::CanTMergeWithSam)); }

bool CantDoThisOnNetworkVersion(TForm* form, const string& action) {
  // The action is appended straight after the catalogue text, so any spacing must come from the
  // text itself.
  return Ask(MsgId::CantDoThisOnNetworkVersion, form, Txt(T::CanT) + action + CR + Txt(T::InNetworkVersion));
}

bool CantSortOnContextWord(TForm* form) {
  return Ask(MsgId::CantSortOnContextWord, form, Txt(T::CantSortOnContex) + CR + Txt(T::NoContextWordSpe));
}

bool ChooseLanguage(TForm* form) { return Ask(MsgId::ChooseLanguage, form, Txt(T::ChooseTheLanguage)); }

bool ConvertMixedFormatsToUNicode(TForm* form) {
  return Ask(MsgId::ConvertMixedFormatsToUNicode, form,
             Txt(T::MixedTextFormats) + CR + Fmt(T::DoYouWantToX, {Txt(T::ConvertIntoUnicode)}));
}

bool ConfirmDoThisOnNetworkVersion(TForm* form, const string& action) {
  return Ask(MsgId::ConfirmDoThisOnNetworkVersion, form,
             Txt(T::SureYouWantTo) + action + CR + Txt(T::InThisNetworkVers));
}

bool CantPlayMedia(TForm* form, const string& name) {
  return Ask(MsgId::CantPlayMedia, form, Txt(T::FailedToPlay) + CR + name);
}

bool IncludeZipsToo(TForm* form) { return Ask(MsgId::IncludeZipsToo, form, Txt(T::IncludeZipFiles)); }

bool NFilesLoaded(TForm* form, double count) {
  return Ask(MsgId::NFilesLoaded, form, Fmt(T::NFilesLoaded, {count}));
}

bool NFilesSaved(TForm* form, double count) { return Ask(MsgId::NFilesSaved, form, Fmt(T::NFilesSaved, {count})); }

void ProvideAFilenameOrCancel(TForm* form) {
  Show(MsgId::ProvideAFilenameOrCancel, form, Txt(T::ProvideAFilenameO));
}

Integer StartNewToolInstance(TForm* form) {
  // The tool is taken from current_tool_var, not from a parameter.
  return Show(MsgId::StartNewToolInstance, form,
              Txt(T::StartAnother) + Tool_Name(current_tool_var) + Txt(T::Window));
}

string DoYouWantToSaveSubject(const string& name, const TCorvaneListSet6& lists) {
  // An empty set returns the name unchanged, without the modified wrapper.
  if (lists == TCorvaneListSet6()) return name;
  string joined;
  // Names of every list type in the set are joined with ", ", and types with an empty name are
  // skipped. Two named types x and y give the modified text for "x, y".
  for (int i = 0; i < kCorvaneListCount; ++i) {
    if (!lists.Has(i)) continue;
    const string n = list_type_as_string[i];
    if (n.empty()) continue;
    if (!joined.empty()) joined += u", ";
    joined += n;
  }
  if (!joined.empty()) return Fmt(T::XModified, {joined});
  // If no chosen type has a name, the name is used instead; with both empty the subject is empty.
  if (!name.empty()) return Fmt(T::XModified, {name});
  return string();
}

bool DoYouWantToSave(TForm* form, const string& name, const TCorvaneListSet6& lists) {
  const string subject = DoYouWantToSaveSubject(name, lists);
  // An empty subject shows no dialog and counts as a negative answer.
  if (subject.empty()) return false;
  return Ask(MsgId::DoYouWantToSave, form, Fmt(T::SaveXQ, {subject}));
}

bool CreateFolderYesNo(TForm* form, const string& folder) {
  return Ask(MsgId::CreateFolderYesNo, form, Txt(T::Create) + folder + u"?");
}

bool NModificationsMade(TForm* form, double count) {
  return Ask(MsgId::NModificationsMade, form, Fmt(T::NmanyModificationsMade, {count}));
}

bool NFilesPresentOnDisk(TForm* form, double present, double total) {
  string text;
  // Zero or fewer present gives the none text, present equal to total gives the all text, and 3 of
  // 5 gives the only-X-of-Y text with 3 and 5.
  if (present <= 0) text = Txt(T::NoFilesPresentOnDisk);
  else if (present == total) text = Fmt(T::AllXPresentOnDisk, {present});
  else text = Fmt(T::OnlyXPresentOnDisk, {present, total});
  return Ask(MsgId::NFilesPresentOnDisk, form, text);
}

void NoFilesSelected(TForm* form) { Show(MsgId::NoFilesSelected, form, Txt(T::NoFilesSelected)); }

void NoColumnSelected(TForm* form) { Show(MsgId::NoColumnSelected, form, Txt(T::NoColumnSelected)); }

void NoKwicClustersOfSize(TForm* form, Integer highest, Integer smallest, Integer largest, Integer minimum) {
  Show(MsgId::NoKwicClustersOfSize, form,
       Fmt(T::TooFewKwicClustersOf, {smallest, largest, minimum}) + CR + Fmt(T::MostFrequentWas, {highest}));
}

void NoClustersOfSizeIn(TForm* form, Integer highest, Integer frequency, const TWordClusterSettingsRec& settings,
                        const string& name) {
  Show(MsgId::NoClustersOfSizeIn, form,
       Fmt(T::NoClustersThoseSettings, {settings.cluster_size_min, settings.cluster_size_max, frequency,
                                        static_cast<double>(settings.max_working_percent), name}) +
           CR + Fmt(T::MostFrequentWas, {highest}));
}

void NoMutualInfoData(TForm* form, Integer frequency, double percent, const string& name) {
  // frequency, percent and name fill the pattern in that order.
  Show(MsgId::NoMutualInfoData, form, Fmt(T::TooLittleDataWith, {frequency, percent, name}));
}

void IndexFilenameNeeded(TForm* form) { Show(MsgId::IndexFilenameNeeded, form, Txt(T::FirstINeedAnInde)); }

bool ChangeFontsColoursEtc(TForm* form) {
  return Ask(MsgId::ChangeFontsColoursEtc, form, Txt(T::UpdateFontsColour));
}

bool CantCommunicateWith(TForm* form, tool_type tool) {
  // The tool's name is appended directly to the catalogue text.
  return Ask(MsgId::CantCommunicateWith, form, Txt(T::CannotCommunicateW) + Tool_Name(tool));
}

bool IsntCVaneFile(TForm* form, const string& name) {
  return Ask(MsgId::IsntCVaneFile, form, name + CR + Txt(T::IsnTACorvaneTo));
}

bool IsntACurrentCVaneFile(TForm* form, const string& name) {
  return Ask(MsgId::IsntACurrentCVaneFile, form, name + CR + Txt(T::ANoLongerCurre));
}

bool WrongToolForFile(TForm* form, const string& name, tool_type tool) {
  // Three lines: the file name, the catalogue text, and the tool that should open it.
  return Ask(MsgId::WrongToolForFile, form, name + CR + Txt(T::HasToBeOpenedWit) + CR + Tool_Name(tool));
}

void FailedToSave(TForm* form, const string& name) {
  // The name is quoted on its own line.
  Show(MsgId::FailedToSave, form, Txt(T::FailedToSave) + CR + Quoted(name));
}

void FailedToInstall(TForm* form, Integer code, bool found) {
  Show(MsgId::FailedToInstall, form,
       Fmt(T::FailedToInstall, {code, found ? Txt(T::FoundTheRightPlace) : Txt(T::NotFoundTheRightPlace)}));
}

void SavedOK(TForm* form, const string& name) { Show(MsgId::SavedOK, form, name + CR + Txt(T::SavedOK)); }

Integer FileIsOpenPleaseCloseIt(TForm* form, const string& name) {
  return Show(MsgId::FileIsOpenPleaseCloseIt, form, Fmt(T::FileIsOpenPleaseCloseIt, {name}));
}

Integer FailedToFindX(TForm* form, const string& name, Integer help) {
  return Show(MsgId::FailedToFindX, form, Fmt(T::CouldnTFindS, {name}), help);
}

Integer FailedToFind(TForm* form, const string& name) {
  // A blank or whitespace-only name asks the user to choose a file instead of reporting one as
  // missing.
  const string text =
      Trim(name).empty() ? Txt(T::NoFileSpecifiedPleaseChooseOne) : Fmt(T::CouldnTFindFileS, {name});
  return Show(MsgId::FailedToFind, form, text);
}

Integer FailedToFindIni(TForm* form, const string& name) {
  // Formatted in two steps: the defaults-file text takes the name and then fills the couldn't-find
  // pattern.
  return Show(MsgId::FailedToFindIni, form, Fmt(T::CouldnTFindS, {Fmt(T::DefaultsFile, {name})}));
}

bool InsertBrackets(TForm* form, const string& example) {
  return Ask(MsgId::InsertBrackets, form, Fmt(T::InsertBracket, {example}));
}

bool InvalidWordAndFrequency(TForm* form, const string& word, Int64 frequency) {
  // The frequency is cast to long long to suit the format argument list.
  return Ask(MsgId::InvalidWordAndFrequency, form,
             Fmt(T::SUnacceptableNFrequency, {word, static_cast<long long>(frequency)}));
}

bool InvalidNumber(TForm* form, const string& text) {
  return Ask(MsgId::InvalidNumber, form, Fmt(T::IsnTAValidNumbe, {text}));
}

bool StoppedWhenProcessingX(TForm* form, const string& what) {
  return Ask(MsgId::StoppedWhenProcessingX, form, Fmt(T::StoppedWhenTryingToProcessX, {what}));
}

bool FailedToRead(TForm* form, const string& name) {
  return Ask(MsgId::FailedToRead, form, Fmt(T::FailedToReadX, {name}));
}

bool FailedToRename(TForm* form, const string& from, const string& to) {
  return Ask(MsgId::FailedToRename, form, Fmt(T::FailedToRenameXasY, {from, to}));
}

Integer SourceIndexDifferentFromMutualIndex(TForm* form, const string& source, const string& default_index) {
  // The source appears twice. The parentheses after the source and the default index are closed
  // here, and the final line holds only a question mark.
  return Show(MsgId::SourceIndexDifferentFromMutualIndex, form,
              Txt(T::SourceIndexFile) + source + u")" + CR + Txt(T::IsNotTheDefaultI) + default_index + u")" + CR +
                  Txt(T::ResetDefaultTo) + CR + source + CR + u"?");
}

bool UndefinedTimeLineBasis(TForm* form) {
  return Ask(MsgId::UndefinedTimeLineBasis, form, Txt(T::UndefinedTimeLineBasis));
}

bool UnMatchedBracketInX(TForm* form, const string& text) {
  return Ask(MsgId::UnMatchedBracketInX, form, Fmt(T::unmatched_bracket, {text}));
}

bool UseLayoutToMoveAnyColumns(TForm* form) {
  return Ask(MsgId::UseLayoutToMoveAnyColumns, form,
             Fmt(T::UseXOptionToDoY, {Txt(T::LayoutMenuOption), Txt(T::MoveColumns)}));
}

bool UsingTempFile(TForm* form, const string& name) {
  // The temporary file's name is quoted on its own line.
  return Ask(MsgId::UsingTempFile, form, Txt(T::TempFileCreated) + CR + Quoted(name));
}

}  // namespace cv
