// Terminators for the fixed texts of the settings records.
//
// A fixed text is a zero-terminated UTF-16 array of N units holding at most
// N - 1 characters.  Whole-record setters call ForceTerminators() on the
// caller's copy before storing it, so that every reader finds a terminator
// inside each field whatever the caller passed.
//
// Every record that a setter stores has an overload here.  There is no
// catch-all: a record without its own overload does not compile, so a new
// record with texts cannot slip through unterminated.  Records that hold no
// texts say so with an empty inline overload.
#pragma once

#include "settings_format/shared_record.h"
#include "settings_format/sub_records.h"

namespace cv {

void ForceTerminators(Tfixed_lang_details32& r);
void ForceTerminators(TText_segment_rec& r);
void ForceTerminators(TTextsett_rec32& r);
void ForceTerminators(TWordlist_index_settings_rec& r);
void ForceTerminators(CV_keywords_settings_type32& r);
void ForceTerminators(TConcgramMutualChecks& r);
void ForceTerminators(TCVPrinter_rec& r);
void ForceTerminators(TMediaParseRec& r);
void ForceTerminators(TSelectTextFile_RecW& r);
void ForceTerminators(TProxySettings& r);
void ForceTerminators(TMatchListSettingsRec& r);
void ForceTerminators(TVersionAndDateRec& r);
void ForceTerminators(TConcSettingsRec32& r);
void ForceTerminators(tProgressParams& r);

// Records without fixed texts.
inline void ForceTerminators(TCVClipboardSettings&) {}
inline void ForceTerminators(TCVStartupOptions&) {}
inline void ForceTerminators(TCharGramSettings&) {}
inline void ForceTerminators(TCollocateScriptSettings&) {}
inline void ForceTerminators(TConcgramSettings&) {}
inline void ForceTerminators(TDetConsistSettings&) {}
inline void ForceTerminators(TGeneralPlotSettings&) {}
inline void ForceTerminators(TKeyWord_Database_settings&) {}
inline void ForceTerminators(TLemmaListSettingsRec&) {}
inline void ForceTerminators(TMovingWindowSettings&) {}
inline void ForceTerminators(TRulerPlotWordCloudColoursRec&) {}
inline void ForceTerminators(TStoplistSettingsRec&) {}
inline void ForceTerminators(TTagPreferencesRec&) {}
inline void ForceTerminators(TWordCloudSettingsRec&) {}
inline void ForceTerminators(TWordlist_settings_rec&) {}

}  // namespace cv
