// The catalogue of messages: one routine per situation the tools report.
//
// Each routine builds its text from the message texts and its arguments and
// shows it with FormCentredMessageDlg, with the kind, buttons, default
// button, help number, time-out, box and caption of its catalogue entry
// (message_catalogue.txt).  The form may be null: the dialog is then the
// platform's plain one.  Every routine resets the time-out flag it uses
// before its dialog.  Counts are doubles or 64-bit integers, never single
// floats (which hold whole numbers exactly only up to 16,777,216).
#pragma once

#include "core/my_types_mini.h"
#include "messages/message_texts.h"
#include "platform/classes.h"
#include "platform/dialogs.h"
#include "settings_format/sub_records.h"
#include "stored/wdef_vocabulary.h"

namespace cv {

// count is a double, so a count of texts beyond the range of a single float still reaches the
// message whole.
bool NoTextsChosenSoUseThese(TForm* form, const string& name, double count);
bool AssumeTextFileXIsInUnicodeQ(TForm* form, const string& name);
void SourceTextFileNotFound(TForm* form);
bool UseCustomSortForLanguage(TForm* form, const string& language);
bool OKtoMoveFilesToSubFolders(TForm* form, const string& what, const string& template_name);
void NoPreferredLanguageButSetTo(TForm* form, const string& language);
void NoFontsAvailableForLanguage(TForm* form, const string& language);
Integer AskInstallerToSetUserReadWriteFolder(TForm* form, const string& path);
Integer TextFileStatisticsNeededForX(TForm* form, const string& what);
// shown is taken by non-const reference, so the routine can write a flag back to the caller as
// well as return its Integer result.
Integer ChoosingTextFilesForOK(TForm* form, tool_type tool, bool& shown);
Integer FirstChooseTexts(TForm* form);
void WordlistTXTFilenameNeeded(TForm* form);
void OutputFilenameNeeded(TForm* form);
void ProblemWithXOrStopPressed(TForm* form, const string& what);
// megabytes is an Int64, so a free-space figure beyond the Integer range is passed without being
// cut.
Integer LimitedRoomOnDProceed(TForm* form, Int64 megabytes, const string& drive);
void ResultsAddedToNotes(TForm* form, const string& what);
void ResultsAreInTab(TForm* form, const string& tab);
// timedOut is taken by reference, so this routine can report a time-out into a flag the caller
// owns rather than only through the shared Global_TimedOut.
bool OKToHighlightCollocateInConcordance(TForm* form, const string& word, const string& where,
                                         const string& context, bool& timedOut);
void SuggestYouUpdateYourVersion(TForm* form, Integer days);
Integer CouldntSaveFileInFolder(TForm* form, const string& path);
Integer FolderIsReadOnly(TForm* form, const string& folder);
void CantCompareWithSameFile(TForm* form);
// As with the other counts here, the number of duplicates is a double.
void N_DuplicatesFound(TForm* form, double count);
bool ModifySourceTexts(TForm* form);
bool ModifySourceTextsForSet(TForm* form);
bool ModifySourceTextsForSearchWord(TForm* form);
Integer LimitOfKeywordLinksReached(TForm* form, Integer limit);
Integer DoYouWantToOpenBatchFileToMergeLists(TForm* form);
Integer DoYouWantToOpenBatchFileToSeeIndividualLists(TForm* form);
// from and to are doubles, so sizes above the Integer range can be shown on both sides of the
// reduction.
Integer ReduceDataOK(TForm* form, double from, double to);
Integer CollocateAssociationNotComputed(TForm* form);
bool ClosingAndRestarting(TForm* form);
bool OKToCloseNowForDownloadCheck(TForm* form);
// found and total are doubles, like the other counts in this catalogue.
Integer RefCorpusAndKWMismatch(TForm* form, const string& name, double found, double total);
Integer ChangeTagOpenMarks(TForm* form, const string& name);
void DataPartlyObscured(TForm* form);
void ClipboardHasPictureAndText(TForm* form);
void ClipboardHasPicture(TForm* form);
void ClipboardHasText(TForm* form);
Integer OpenFileInBrowserOrNotepad(TForm* form, const string& name);
Integer ChangeLanguageFromXToY(TForm* form, const string& from, const string& to);
Integer ChangeLanguageFrom(TForm* form, const string& language, const string& detail);
Integer ClearLogFile(TForm* form, const string& name);
bool CopyIniAndOtherFilesToo(TForm* form, const string& from, const string& to);
Integer FileHasHolesSoSkipIt(TForm* form, const string& name, Integer percent, const string& context);
Integer FileIsEmpty(TForm* form, const string& name);
Integer FNameChooseNewOrBatch(TForm* form, const string& name);
bool MediaLookupTableNotFound(TForm* form);
bool MediaStartOfFilenameUndefined(TForm* form);
Integer MenuShortcutAlreadyInUse(TForm* form, const string& shortcut, const string& item, const string& owner);
Integer NoPrinterInstalled(TForm* form);
Integer JoinClusters(TForm* form);
Integer JoinXtoY(TForm* form, const string& what, const string& target);
Integer UnJoinAll(TForm* form);
Integer LimitOfConcordanceEntriesReached(TForm* form, Integer limit);
// found is an Int64 while limit is an Integer, so a found count larger than any limit can still be
// reported.
Integer LimitOfKeywordEntriesReached(TForm* form, Int64 found, Integer limit);
Integer NoConcordanceEntriesFound(TForm* form);
Integer NoCorruptFilesFound(TForm* form);
Integer NoMatchListAction(TForm* form);
Integer NoLemmaList(TForm* form);
Integer NoMatchList(TForm* form);
Integer NoMatchTemplate(TForm* form);
// help is the routine's own help number; ShowCatalogued uses a routine's own number only when the
// catalogue entry's help is kGivenHelp.
Integer InformationMessage(TForm* form, const string& text, Integer help);
Integer NoStopList(TForm* form);
// count is an Int64, so word totals beyond the Integer range are reported whole.
Integer NoWordsIn(TForm* form, const string& name, Int64 count);
Integer XLSXReadNotImplemented(TForm* form);
Integer NotImplemented(TForm* form);
Integer UnderMaintenance(TForm* form, const string& what);
bool CouldntDoDetailedConsistencyOn(TForm* form, const TStringList& files);
bool FailedToCreateFileOrFolder(TForm* form, const string& name);
bool FailedToPrepareTextConversion(TForm* form);
bool CantComputeKWSIfDifferentLanguages(TForm* form);
bool NoReferenceCorpus(TForm* form);
bool NoChargramsFound(TForm* form);
bool NoProblem(TForm* form);
bool NoKeyWordLinksFound(TForm* form);
bool NoKeyWordsFound(TForm* form);
// The help argument serves the same purpose as in InformationMessage: the number used when the
// entry asks for the routine's own help.
bool AreYouSureYouWantTo(TForm* form, const string& action, Integer help);
bool CantFindOneOfTheFiles(TForm* form, const string& name, Integer number, Integer maximum);
bool CantDeleteThisColumnOfData(TForm* form, Integer column, const string& heading);
bool CantEditThisColumnOfData(TForm* form, Integer column, const string& allowed);
bool CantFindAnyOfTheFiles(TForm* form);
bool CantMakeClustersWithoutIndex(TForm* form);
bool CantComputeMIWithoutIndex(TForm* form);
bool MustSelectUnjoinEntry(TForm* form);
void ConvertedTextsSavedWithConvertedExt(TForm* form, const string& ending);
void TextHasCharactersNeedingDifferentFont(TForm* form, const string& example, const string& font);
bool TwoNumbersAndComma(TForm* form, const string& text, const string& separator);
bool OKtoDelete(TForm* form, const string& name);
bool OKtoDeleteDir(TForm* form, const string& folder);
bool OKtoCreateDir(TForm* form, const string& folder);
bool OKtoSaveAgainAs(TForm* form, const string& name);
Integer OKtoSaveXInUnicode(TForm* form, const string& name);
// This overload takes a number and returns an Integer; the one that follows takes only the name
// and returns a bool.
Integer OKtoOverwriteWithBackupQ(TForm* form, const string& name, Integer number);
bool OKtoOverwriteWithBackupQ(TForm* form, const string& name);
Integer OKtoReplaceWithNewVersion(TForm* form, const string& name);
Integer OKtoReplaceWithNewVersionWithBackup(TForm* form, const string& name);
bool OmitUntaggedWordsQ(TForm* form);
void CantMergeWithSameFile(TForm* form);
bool CantDoThisOnNetworkVersion(TForm* form, const string& action);
bool CantSortOnContextWord(TForm* form);
bool ChooseLanguage(TForm* form);
bool ConvertMixedFormatsToUNicode(TForm* form);
bool ConfirmDoThisOnNetworkVersion(TForm* form, const string& action);
bool CantPlayMedia(TForm* form, const string& name);
bool IncludeZipsToo(TForm* form);
// The file count is a double, as the catalogue's counts are.
bool NFilesLoaded(TForm* form, double count);
bool NFilesSaved(TForm* form, double count);
void ProvideAFilenameOrCancel(TForm* form);
Integer StartNewToolInstance(TForm* form);
// The subject of this question is what DoYouWantToSaveSubject gives for the same name and lists.
bool DoYouWantToSave(TForm* form, const string& name, const TCorvaneListSet6& lists);
bool CreateFolderYesNo(TForm* form, const string& folder);
bool NModificationsMade(TForm* form, double count);
// present and total are both doubles, so either may exceed the Integer range.
bool NFilesPresentOnDisk(TForm* form, double present, double total);
void NoFilesSelected(TForm* form);
void NoColumnSelected(TForm* form);
void NoKwicClustersOfSize(TForm* form, Integer highest, Integer smallest, Integer largest, Integer minimum);
void NoClustersOfSizeIn(TForm* form, Integer highest, Integer frequency, const TWordClusterSettingsRec& settings,
                        const string& name);
void NoMutualInfoData(TForm* form, Integer frequency, double percent, const string& name);
void IndexFilenameNeeded(TForm* form);
bool ChangeFontsColoursEtc(TForm* form);
bool CantCommunicateWith(TForm* form, tool_type tool);
bool IsntCVaneFile(TForm* form, const string& name);
bool IsntACurrentCVaneFile(TForm* form, const string& name);
bool WrongToolForFile(TForm* form, const string& name, tool_type tool);
void FailedToSave(TForm* form, const string& name);
void FailedToInstall(TForm* form, Integer code, bool found);
void SavedOK(TForm* form, const string& name);
Integer FileIsOpenPleaseCloseIt(TForm* form, const string& name);
// help is passed on in the same way as in InformationMessage.
Integer FailedToFindX(TForm* form, const string& name, Integer help);
Integer FailedToFind(TForm* form, const string& name);
Integer FailedToFindIni(TForm* form, const string& name);
bool InsertBrackets(TForm* form, const string& example);
// frequency is an Int64, so a frequency too large for an Integer can still be shown in the
// complaint.
bool InvalidWordAndFrequency(TForm* form, const string& word, Int64 frequency);
bool InvalidNumber(TForm* form, const string& text);
bool StoppedWhenProcessingX(TForm* form, const string& what);
bool FailedToRead(TForm* form, const string& name);
bool FailedToRename(TForm* form, const string& from, const string& to);
Integer SourceIndexDifferentFromMutualIndex(TForm* form, const string& source, const string& default_index);
bool UndefinedTimeLineBasis(TForm* form);
bool UnMatchedBracketInX(TForm* form, const string& text);
bool UseLayoutToMoveAnyColumns(TForm* form);
bool UsingTempFile(TForm* form, const string& name);

// The text DoYouWantToSave would ask about (empty: nothing to ask).
string DoYouWantToSaveSubject(const string& name, const TCorvaneListSet6& lists);

}  // namespace cv
