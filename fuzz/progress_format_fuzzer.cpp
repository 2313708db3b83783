// libFuzzer harness for the progress bar's caption format and its gauge.
//
// Input: 4 bytes of value (float), 4 of Max (int32), 4 of client width and
// height (two int16), 4 of position, levels and flags, then the format as
// UTF-16LE.  The format is checked and written; the caption and the layout
// are made and painted on the recording canvas.  Inputs are capped at 4 KB.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/canvas_recording.h"
#include "platform/sysutils.h"
#include "progress/gauge_drawing.h"
#include "progress/progress_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cv;
  if (size < 16 || size > 4096) return 0;
  float value;
  std::int32_t max;
  std::int16_t w, h;
  std::memcpy(&value, data, 4);
  std::memcpy(&max, data + 4, 4);
  std::memcpy(&w, data + 8, 2);
  std::memcpy(&h, data + 10, 2);
  const std::uint8_t position = data[12], level1 = data[13], level2 = data[14], flags = data[15];
  string format;
  for (std::size_t i = 16; i + 1 < size; i += 2) format.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  static const TFormatSettings fs = InvariantFormatSettings();
  string out;
  const bool ok = FormatProgressText(format, value, max, fs, out);
  if (ok != IsValidProgressFormat(format)) __builtin_trap();

  TCVGaugeSettings s;
  s.Format = format;
  s.Value = value;
  s.Max = max;
  s.FloatPosition = static_cast<Single>(position) - 20;  // also below 0 and above 100
  s.Level1Perc = static_cast<std::int8_t>(level1);
  s.Level2Perc = static_cast<std::int8_t>(level2);
  s.Stacked = flags & 1;
  s.CompletionSmooth = flags & 2;
  s.Orientation = (flags & 4) ? poVertical : poHorizontal;
  s.Infinite = flags & 8;
  s.InfinitePos = static_cast<std::int8_t>(level1 ^ level2);
  s.ShowPercentage = flags & 16;
  s.ShowAsFloat = flags & 32;
  s.ShowGradient = flags & 64;
  s.Steps = (flags & 128) ? 0x7FFFFFFF : static_cast<std::int8_t>(position);
  s.Level0BkColor = (flags & 1) ? 0x0000FF : 0x1FFFFFFF;
  (void)GaugeCaption(s, fs);
  const TSize client{w % 600, h % 600};
  const TGaugeLayout layout = LayoutGauge(s, client);
  for (const TGaugePiece& p : layout.pieces)
    if (p.rect.Width() <= 0 || p.rect.Height() <= 0 || p.rect.Left < 0 || p.rect.Top < 0) __builtin_trap();
  TRecordingCanvas canvas(600, 600);
  canvas.Recording = false;
  DrawGauge(canvas, s, client);
  return 0;
}
