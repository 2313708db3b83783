/*
 * Draws the folder glyph in code and serves it as the "IMG_1" resource, paints the
 * edit-with-button control, and ties the folder dialog's button to the dialog host's folder
 * chooser. A left-button release inside ButtonRect calls the virtual ClickBtn.
 * TMyOpenFolderDialog's override runs the base first (OnClickBtn), then asks for a folder starting
 * at the current text; a non-empty answer is stored, becomes the text and fires OnChange.
 * Registration puts both dialog classes on the "Samples" page.
 */
#include "controls/file_folder_open_dlg.h"

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/string_catalogue.h"

namespace cv {

namespace {

// "IMG_1": a 16 x 16 folder, yellow with a darker outline, on a clear
// ground (alpha 0).
void MakeFolderGlyph(TBitmap& out) {
  out.SetSize(16, 16);
  // Every pixel starts as white with alpha 0, so whatever is not drawn below stays clear.
  std::fill(out.Pixels.begin(), out.Pixels.end(), 0x00FFFFFFu);
  constexpr std::uint32_t kBody = 0xFFF2C94Cu;
  constexpr std::uint32_t kEdge = 0xFF9C7A1Eu;
  auto put = [&out](Integer x, Integer y, std::uint32_t px) {
    // Index y * 16 + x stays inside the 256 pixels, since the loops keep x in 1..14 and y in
    // 3..13.
    out.Pixels[static_cast<std::size_t>(y) * 16 + static_cast<std::size_t>(x)] = px;
  };
  for (Integer y = 3; y <= 13; ++y)
    for (Integer x = 1; x <= 14; ++x) {
      const bool tab = y == 3 && x > 6;  // the tab is on the left only
      if (tab) continue;
      // Where row 3 is skipped (x > 6), row 4 carries the outline instead: (3,3) is edge, (10,3)
      // is clear, (10,4) is edge.
      const bool edge = y == 3 || y == 13 || x == 1 || x == 14 || (y == 4 && x > 6);
      put(x, y, edge ? kEdge : kBody);
    }
}

}  // namespace

bool LoadBitmapResource(std::u16string_view name, TBitmap& out) {
  if (name == u"IMG_1") {
    MakeFolderGlyph(out);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TEditBtn

TEditBtn::TEditBtn(TComponent* owner) : TWinControl(owner) {
  SetColor(clWindow);
  SetBounds(Left(), Top(), 121, 21);
  // The release is handled first, then passed to DefaultHandler so default processing still
  // happens.
  SetMessageHandler(WM_LBUTTONUP, [this](TMessage& m) {
    MouseUp(LParamToPoint(m.LParam));
    DefaultHandler(m);
  });
}

TEditBtn::~TEditBtn() = default;

TRect TEditBtn::ButtonRect() const {
  const TRect r = ClientRect();
  // The side is the smaller of height and width, so the button fits a narrow control; at the
  // default 121 x 21 it spans x 100..121.
  const Integer b = std::min(r.Height(), r.Width());
  return TRect{r.Right - b, r.Top, r.Right, r.Bottom};
}

void TEditBtn::MouseUp(TPoint p) {
  if (!Enabled()) return;
  const TRect b = ButtonRect();
  // Right and bottom are excluded, matching the rectangle's half-open bounds.
  if (p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom) ClickBtn();
}

void TEditBtn::ClickBtn() {
  if (OnClickBtn) OnClickBtn(*this);
}

void TEditBtn::Change() {
  if (OnChange) OnChange(*this);
}

void TEditBtn::Paint(TCanvas& canvas) {
  const TRect r = ClientRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = EffectiveColor();
  canvas.Pen.Color = 0x808080;
  canvas.Rectangle(r);
  const TRect button = ButtonRect();
  canvas.Font = Font().Data();
  if (!Enabled()) canvas.Font.Color = 0x808080;
  // A transparent background keeps the text from overpainting the fill; the old mode is restored
  // after drawing.
  const Integer old_mode = canvas.SetBkMode(TRANSPARENT);
  canvas.DrawText(Text(), TRect{r.Left + 3, r.Top + 1, button.Left - 1, r.Bottom - 1},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  canvas.SetBkMode(old_mode);
  canvas.Brush.Color = clBtnFace;
  canvas.Rectangle(button);
  if (glyph_.Width > 0 && glyph_.Height > 0) {
    // The glyph is clipped to the button less its border and centred: a 16-pixel glyph in a
    // 21-pixel button starts 2 pixels in.
    const Integer w = std::min(glyph_.Width, button.Width() - 2);
    const Integer h = std::min(glyph_.Height, button.Height() - 2);
    const Integer x = button.Left + (button.Width() - w) / 2;
    const Integer y = button.Top + (button.Height() - h) / 2;
    if (w > 0 && h > 0) canvas.DrawBitmap(TRect{x, y, x + w, y + h}, glyph_);
  }
}

// ---------------------------------------------------------------------------
// TMyOpenFolderDialog

TMyOpenFolderDialog::TMyOpenFolderDialog(TComponent* owner) : TEditBtn(owner) {
  // While designing, the glyph stays empty and Paint skips it.
  if (!Designing()) LoadBitmapResource(u"IMG_1", Glyph());
}

void TMyOpenFolderDialog::ClickBtn() {
  TEditBtn::ClickBtn();
  if (ChosenExistingFileOrFolder(Text())) {
    SetText(ffolder);
    Change();
  }
}

bool TMyOpenFolderDialog::ChosenExistingFileOrFolder(const string& suggested) {
  const string chosen = ChosenFolder(CatalogueText(_CVSelectFolder), CatalogueText(_CVSelect), suggested);
  // A cancelled chooser returns empty and leaves ffolder at its previous value.
  if (chosen.empty()) return false;
  ffolder = chosen;
  return true;
}

string ChosenFolder(const string& title, const string& ok_label, const string& suggested) {
  return CurrentDialogHost().ChooseFolder(FolderRequest{title, ok_label, suggested});
}

void RegisterFileFolderOpenDlg() {
  RegisterComponents(u"Samples", u"TMyOpenFolderDialog",
                     [](TComponent* owner) -> TComponent* { return new TMyOpenFolderDialog(owner); });
  RegisterComponents(u"Samples", u"TMyOpenFileDialog",
                     [](TComponent* owner) -> TComponent* { return new TMyOpenFileDialog(owner); });
}

}  // namespace cv
