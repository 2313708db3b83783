// The style combo and the file-filter combo.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "painting/style_colour_tables.h"
#include "platform/canvas_recording.h"
#include "platform/controls.h"
#include "progress/my_adv_combo.h"
#include "progress/my_advprogressbar.h"
#include "progress/progress_register.h"

namespace cv {
namespace {

std::vector<string> ItemsOf(const TAdvCustomCombo& c) {
  std::vector<string> v;
  for (Integer i = 0; i < c.Items().Count(); ++i) v.push_back(c.Items().Strings(i));
  return v;
}

// A filter combo on a form that has its window, as in a running tool.
struct FilterOnForm {
  TWinControl* form = new TWinControl(nullptr);
  TmyAdvFilterCombo* combo = new TmyAdvFilterCombo(form);
  int changes = 0;
  explicit FilterOnForm(std::u16string_view filter = TmyAdvFilterCombo::kDefaultFilter) {
    combo->SetFilter(filter);
    combo->SetParent(form);
    form->HandleNeeded();
    combo->OnChange = [this](TAdvCustomCombo&) { ++changes; };
  }
  ~FilterOnForm() { delete form; }
};

TEST(StyleCombo, NamesAndStyles) {
  TmyAdvStyleCombo c(nullptr);
  EXPECT_EQ(c.SelectedEstilo(), 0);  // nothing selected: the style of ordinal 0
  c.AddAStylename(u"Office Blue", 3);
  c.AddAStylename(u"Office Silver", 4);
  c.AddAStylename(u"Another name", 3);  // style listed: nothing added
  c.AddAStylename(u"office blue", 9);   // name listed (the list ignores case)
  c.AddAStylename(u"Plain", 0);
  EXPECT_EQ(ItemsOf(c), (std::vector<string>{u"Office Blue", u"Office Silver", u"Plain"}));
  EXPECT_EQ(c.IndexOfAStyle(4), 1);
  EXPECT_EQ(c.IndexOfAStyle(7), -1);
  EXPECT_EQ(c.IndexOfAStyleName(u"Plain"), 2);
  EXPECT_EQ(c.IndexOfAStyleName(u"None"), -1);
  c.SetSelectedEstilo(4);
  EXPECT_EQ(c.ItemIndex(), 1);
  EXPECT_EQ(c.SelectedEstilo(), 4);
  EXPECT_EQ(c.Text(), u"Office Silver");
  c.SetSelectedEstilo(12);  // unknown: nothing selected
  EXPECT_EQ(c.ItemIndex(), -1);
  EXPECT_EQ(c.SelectedEstilo(), 0);
  // Items removed behind the selection leave nothing selected.
  c.SetSelectedEstilo(0);
  c.Items().Delete(2);
  EXPECT_EQ(c.ItemIndex(), -1);
}

TEST(FilterCombo, DefaultFilter) {
  FilterOnForm f;
  EXPECT_EQ(ItemsOf(*f.combo),
            (std::vector<string>{u"All files (*.*)", u"Text files (*.txt)", u"Web files (*.xml;*.htm;*.html)"}));
  EXPECT_EQ(f.combo->ItemIndex(), 0);
  EXPECT_EQ(f.combo->FileMask(), u"*.*");
  EXPECT_FALSE(f.combo->FilterIsStored());
  f.combo->UserSelect(2);
  EXPECT_EQ(f.combo->FileMask(), u"*.xml;*.htm;*.html");
  EXPECT_EQ(f.changes, 1);
}

TEST(FilterCombo, EachDescriptionKeepsItsOwnMask) {
  struct Case {
    const char16_t* filter;
    std::vector<string> items;
    std::vector<string> masks;
  };
  const Case cases[] = {
      // The description names no pattern, or another one: the mask is the
      // one that follows it.
      {u"All files|*|", {u"All files"}, {u"*"}},
      {u"All files|*", {u"All files"}, {u"*"}},
      {u"Corpus texts (*.txt)|*.txt;*.text|Tagged|*.xml|", {u"Corpus texts (*.txt)", u"Tagged"},
       {u"*.txt;*.text", u"*.xml"}},
      // Without the final "|" the items are the same.
      {u"All files (*.*)|*.*|Text files (*.txt)|*.txt", {u"All files (*.*)", u"Text files (*.txt)"},
       {u"*.*", u"*.txt"}},
      // A last description without a "|" after it is dropped.
      {u"A (*.a)|*.a|Lonely", {u"A (*.a)"}, {u"*.a"}},
      // An empty description is skipped; an empty mask falls back to the
      // description's parentheses.
      {u"|*.x|B (*.b)||", {u"B (*.b)"}, {u"*.b"}},
      {u"", {}, {}},
      {u"|||", {}, {}},
  };
  for (const Case& c : cases) {
    FilterOnForm f(c.filter);
    EXPECT_EQ(ItemsOf(*f.combo), c.items) << std::u16string_view(c.filter).size();
    std::vector<string> masks;
    for (Integer i = 0; i < f.combo->Items().Count(); ++i) masks.push_back(f.combo->GetAFileMask(i));
    EXPECT_EQ(masks, c.masks);
    EXPECT_EQ(f.combo->ItemIndex(), c.items.empty() ? -1 : 0);
    EXPECT_TRUE(f.combo->GetAFileMask(-1).empty());
    EXPECT_TRUE(f.combo->GetAFileMask(f.combo->Items().Count()).empty());
  }
}

TEST(FilterCombo, TypedTexts) {
  FilterOnForm f;
  f.combo->UserType(u"*.doc");
  EXPECT_EQ(f.combo->ItemIndex(), -1);
  EXPECT_EQ(f.combo->FileMask(), u"*.doc");
  f.combo->UserType(u"Word files (*.doc;*.docx)");
  EXPECT_EQ(f.combo->FileMask(), u"*.doc;*.docx");
  EXPECT_EQ(f.changes, 2);
  f.combo->SetACurrentFilemask(u"*.csv");
  EXPECT_EQ(f.combo->FileMask(), u"*.csv");
  EXPECT_EQ(f.changes, 2);
  f.combo->InsertLastText(u"Tables (*.tsv)");
  EXPECT_EQ(f.combo->ItemIndex(), 3);
  EXPECT_EQ(f.combo->FileMask(), u"*.tsv");
  f.combo->InsertLastText(u"");
  EXPECT_EQ(f.combo->Items().Count(), 4);
  // An item changed by the caller no longer takes the mask of the filter.
  f.combo->Items().SetString(0, u"Anything (*.any)");
  EXPECT_EQ(f.combo->GetAFileMask(0), u"*.any");
}

TEST(FilterCombo, FullStringMask) {
  struct Case {
    const char16_t* text;
    const char16_t* mask;
  };
  const Case cases[] = {{u"Text (*.txt) files", u"*.txt"}, {u"*.txt", u"*.txt"}, {u"open (*.x", u"open (*.x"},
                        {u"a)b(c", u"a)b(c"},                {u"()", u""},        {u"x (a) (b)", u"a"},
                        {u"", u""}};
  for (const Case& c : cases) EXPECT_EQ(TmyAdvFilterCombo::FilterFromFullString(c.text), string(c.mask));
}

TEST(FilterCombo, SettingTheFilter) {
  // Before the control has its window the list waits for it.
  TmyAdvFilterCombo lone(nullptr);
  EXPECT_EQ(lone.Items().Count(), 0);
  lone.HandleNeeded();
  EXPECT_EQ(lone.Items().Count(), 3);

  FilterOnForm f;
  // The same filter in other letter case: nothing changes, no notification.
  f.combo->SetFilter(
      u"ALL FILES (*.*)|*.*|TEXT FILES (*.TXT)|*.TXT|WEB FILES (*.XML;*.HTM;*.HTML)|*.XML;*.HTM;*.HTML|");
  EXPECT_EQ(f.changes, 0);
  EXPECT_EQ(f.combo->Filter(), TmyAdvFilterCombo::kDefaultFilter);
  f.combo->UserSelect(1);
  f.combo->SetFilter(u"Lists (*.lst)|*.lst|");
  EXPECT_EQ(f.changes, 2);
  EXPECT_EQ(ItemsOf(*f.combo), (std::vector<string>{u"Lists (*.lst)"}));
  EXPECT_EQ(f.combo->ItemIndex(), 0);
  EXPECT_TRUE(f.combo->FilterIsStored());
}

TEST(FilterCombo, StyleColourAndPaint) {
  FilterOnForm f;
  for (TTMSStyle s : {0, 5, 12, 40}) {
    f.combo->SetComponentStyle(s);
    EXPECT_EQ(f.combo->Color(), GetABaseTMSBackgroundColour(s)) << s;
  }
  TRecordingCanvas canvas;
  f.combo->Paint(canvas);
  const std::vector<TCanvasOp> texts = canvas.TextOps();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"All files (*.*)");
}

TEST(Combos, Keyboard) {
  TmyAdvStyleCombo styles(nullptr);
  int changes = 0;
  styles.OnChange = [&](TAdvCustomCombo&) { ++changes; };
  for (auto [name, s] : std::initializer_list<std::pair<const char16_t*, TTMSStyle>>{
           {u"Office", 1}, {u"Metal", 2}, {u"office dark", 3}, {u"Plain", 4}})
    styles.AddAStylename(name, s);
  struct Step {
    Cardinal msg;
    std::uintptr_t key;
    Integer index;
    int changes;
  };
  const Step steps[] = {
      {WM_KEYDOWN, VK_DOWN, 0, 1}, {WM_KEYDOWN, VK_UP, 0, 1},  // already at the top: no change
      {WM_KEYDOWN, VK_END, 3, 2},  {WM_KEYDOWN, VK_DOWN, 3, 2}, {WM_KEYDOWN, VK_HOME, 0, 3},
      {WM_CHAR, u'o', 2, 4},       // the next item beginning with "o", ASCII case ignored
      {WM_CHAR, u'O', 0, 5},       {WM_CHAR, u'x', 0, 5},     {WM_KEYDOWN, VK_TAB, 0, 5},
  };
  for (const Step& st : steps) {
    styles.Perform(st.msg, st.key);
    EXPECT_EQ(styles.ItemIndex(), st.index) << st.key;
    EXPECT_EQ(changes, st.changes) << st.key;
  }

  FilterOnForm f;
  f.combo->Perform(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(f.combo->FileMask(), u"*.txt");
  f.combo->SetACurrentFilemask(u"*.do");
  for (char16_t ch : std::u16string_view(u"cx\b\b\bc"))
    f.combo->Perform(WM_CHAR, ch);
  EXPECT_EQ(f.combo->Text(), u"*.dc");
  EXPECT_EQ(f.combo->ItemIndex(), -1);
  f.combo->SetACurrentFilemask(u"a\U0001F600");
  f.combo->Perform(WM_CHAR, u'\b');
  EXPECT_EQ(f.combo->Text(), u"a");
  // A disabled combo takes no input.
  f.combo->SetEnabled(false);
  f.combo->Perform(WM_KEYDOWN, VK_HOME);
  f.combo->Perform(WM_CHAR, u'z');
  EXPECT_EQ(f.combo->Text(), u"a");
}

TEST(AdvProgressBarPack, RegistersItsClassesOnSamples) {
  RegisterAdvProgressBarPack();
  RegisterAdvProgressBarPack();
  int found = 0;
  for (const TComponentClassEntry& e : RegisteredComponentClasses()) {
    if (e.class_name == u"TCVAdvProgressBar" || e.class_name == u"TmyAdvStyleCombo" ||
        e.class_name == u"TmyAdvFilterCombo") {
      ++found;
      EXPECT_EQ(e.palette_page, u"Samples");
    }
  }
  EXPECT_EQ(found, 3);
  TComponent form(nullptr);
  EXPECT_NE(dynamic_cast<TCVAdvProgressBar*>(CreateComponentOfClass(u"TCVAdvProgressBar", &form)), nullptr);
  EXPECT_NE(dynamic_cast<TmyAdvStyleCombo*>(CreateComponentOfClass(u"tmyadvstylecombo", &form)), nullptr);
  EXPECT_NE(dynamic_cast<TmyAdvFilterCombo*>(CreateComponentOfClass(u"TmyAdvFilterCombo", &form)), nullptr);
  EXPECT_EQ(CreateComponentOfClass(u"TNoSuchThing", &form), nullptr);
  EXPECT_EQ(form.ComponentCount(), 3);  // the form owns and frees them
}

}  // namespace
}  // namespace cv
