// Page settings for printing and previewing lists: names of units and
// orientations, margins between inches, centimetres and printer dots, and
// the printable areas of a TCVPrinter_rec.
//
// Every computed length is rounded to a whole number and kept within the
// Integer range (a value that is not a number counts as 0), printable widths
// and heights are never negative, and a missing resolution (0 dots per inch)
// never divides anything.
#pragma once

#include "platform/types.h"
#include "settings_format/settings_enums.h"
#include "settings_format/sub_records.h"

namespace cv {

string OrientationToStr(print_orientation_type o);
string UnitsToStr(TPrint_measurement_units u);
Single DefaultMarginForUnits(TPrint_measurement_units u);
// A margin given in inches, expressed in u.
Single PrintMarginValue(TPrint_measurement_units u, Single inches, Integer dots_per_inch);
// A length in u as printer dots.
Integer PixelWidth(TPrint_measurement_units u, Integer dots_per_inch, Single length);
void SetPrinterUnitsToDefault(TCVPrinter_rec& rec);
// s with its first "<date>" replaced by the given day ("dd mmm yyyy").
string FormattedWithDateStr(const string& s, TDateTime today);
string FormattedWithDateStr(const string& s);
// Keeps the top-left corner and exchanges width and height.
void InvertTheRect(TRect32& r);
void SetOrientation(print_orientation_type o, TCVPrinter_rec& rec);
void SetHeaderWanted(bool b, TCVPrinter_rec& rec);
void SetFooterWanted(bool b, TCVPrinter_rec& rec);
// At most the first 80 units of s (one fewer when the 80th would split a
// surrogate pair), terminated.
void SetHeader(const string& s, TCVPrinter_rec& rec);
void SetFooter(const string& s, TCVPrinter_rec& rec);
void SetMargins(Single left, Single top, Single right, Single bottom, TPrint_measurement_units u,
                TCVPrinter_rec& rec);
// The printable areas for margins given in u: print_to_area in printer dots,
// print_to_area_MM in millimetres, and the printable width and height.
void SetPrinterSizesToMargins(Single left, Single top, Single right, Single bottom, TPrint_measurement_units u,
                              TCVPrinter_rec& rec);
// PrintToScreenRatio := DotsPerInch / ScreenPixelsPerPolegada; 0 when either
// is not above 0.
void ComputePtoS_and_StoPRatios(TCVPrinter_rec& rec);
// s without every character that is not an ASCII letter.
string LegalXMLElementTypeNamefromString(const string& s);

}  // namespace cv
