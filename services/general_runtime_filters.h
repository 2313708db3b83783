// The file-type filters that the tools' file dialogs offer.
#pragma once

#include "platform/types.h"

namespace cv {

// One filter offered by a file dialog: the text shown to the user and the masks it stands for.
struct TFileTypesRec {
  string display_str;
  // One or more file-name masks separated by ';', such as "*.ali;*.vwr;*.txt".
  string mask_str;
};

// Each is a constant defined once in general_runtime_filters.cpp, so every tool shares the same
// records.
extern const TFileTypesRec TXT_FileTypes;
extern const TFileTypesRec All_FileTypes;
extern const TFileTypesRec Batch_Filetypes;
extern const TFileTypesRec Aligner_Filetypes;
extern const TFileTypesRec Chargrams_Filetypes;
extern const TFileTypesRec Kwic_Filetypes;
extern const TFileTypesRec Keywords_Filetypes;
extern const TFileTypesRec RTF_Filetypes;
extern const TFileTypesRec XML_Filetypes;
extern const TFileTypesRec WebText_Filetypes;
extern const TFileTypesRec WordList_Filetypes;
extern const TFileTypesRec CVConcgram_Filetypes;

}  // namespace cv
