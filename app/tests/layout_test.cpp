// The settings program on the Qt backend, offscreen, with a controller of
// each family, in every shipped language: every static text and button
// caption of every page and dialog fits its control, measured with the
// backend's own text metrics, and no page covers the device-button row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <set>
#include <sstream>

#include "PageTour.h"
#include "frame_fixture.h"
#include "platform/os.h"
#include "resource.h"
#include "ui/backend.h"
#include "ui/qt_backend.h"
#include "ui/styles.h"
#include "velmora_test/qt_offscreen.h"

namespace {

using ui::ControlKind;

// The caption as drawn: "&&" is an ampersand, a single "&" marks the next letter.
std::wstring Drawn(const std::wstring& caption) {
  std::wstring text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

int TextWidth(const ui::Font& font, std::wstring_view text) { return ui::CurrentBackend().TextExtent(font, text).cx; }

// Lines the text needs when broken at blanks to `width`; a word wider than
// the width alone makes it unfit (0).
int WrappedLines(const ui::Font& font, const std::wstring& text, int width) {
  std::wistringstream words(text);
  std::wstring word, line;
  int lines = 1;
  while (words >> word) {
    if (TextWidth(font, word) > width) return 0;
    const std::wstring longer = line.empty() ? word : line + L" " + word;
    if (TextWidth(font, longer) <= width) {
      line = longer;
    } else {
      ++lines;
      line = word;
    }
  }
  return lines;
}

int Metric(QStyle::PixelMetric metric) { return QApplication::style()->pixelMetric(metric); }

bool Captioned(ControlKind kind) {
  return kind == ControlKind::Static || kind == ControlKind::Button || kind == ControlKind::CheckBox ||
         kind == ControlKind::Radio || kind == ControlKind::GroupBox;
}

// The width a control leaves for its caption, as the Qt style draws it.
int CaptionRoom(const ui::Control& c) {
  const int width = c.RectInParent().Width();
  switch (c.Kind()) {
    case ControlKind::Static: return width;
    case ControlKind::Button:
      return static_cast<const ui::Button&>(c).IsOwnerDrawn()
                 ? width - 8
                 : width - Metric(QStyle::PM_ButtonMargin) - 2 * Metric(QStyle::PM_DefaultFrameWidth);
    case ControlKind::CheckBox: return width - Metric(QStyle::PM_IndicatorWidth) - Metric(QStyle::PM_CheckBoxLabelSpacing);
    case ControlKind::Radio:
      return width - Metric(QStyle::PM_ExclusiveIndicatorWidth) - Metric(QStyle::PM_RadioButtonLabelSpacing);
    case ControlKind::GroupBox: return width - 16;
    default: return 0;
  }
}

// Empty when the caption fits, else what is wrong.
std::string Unfit(const ui::Control& c) {
  const std::wstring text = Drawn(c.GetWindowText());
  if (text.empty() || !Captioned(c.Kind())) return {};
  const int room = CaptionRoom(c);
  const ui::Font font = c.GetFont();
  const int line = ui::CurrentBackend().Metrics(font).height;
  const bool wraps = c.Kind() == ControlKind::Static || (c.GetStyle() & ui::style::BS_MULTILINE);
  const int fits_lines = wraps ? std::max(1, c.RectInParent().Height() / std::max(1, line)) : 1;
  const int needed = wraps ? WrappedLines(font, text, room) : (TextWidth(font, text) <= room ? 1 : 0);
  if (needed >= 1 && needed <= fits_lines) return {};
  std::ostringstream what;
  what << "control " << c.GetDlgCtrlID() << " \"" << platform::os::to_utf8(text) << "\" needs "
       << TextWidth(font, text) << " px" << (wraps ? " (wrapped to " + std::to_string(needed) + " lines)" : "")
       << ", has " << room << " x " << c.RectInParent().Height() << " px";
  return what.str();
}

class LayoutTest : public FrameTest {
 protected:
  static void SetUpTestSuite() { velmora_test::InstallQt(); }
  nlohmann::json profile() const override {
    auto p = FrameTest::profile();
    p["devices"] = nlohmann::json::array({ResistiveUsb(), Pct()});
    return p;
  }

  // The lowest edge of the device buttons and of "<" and ">".
  int ButtonRowBottom() const {
    int bottom = 0;
    for (const auto& button : dlg->pm_devices) bottom = std::max(bottom, button->RectInParent().bottom);
    for (int id : {IDC_PREV_DEVICES, IDC_NEXT_DEVICES})
      bottom = std::max(bottom, dlg->GetDlgItem(id)->RectInParent().bottom);
    return bottom;
  }
};

TEST_F(LayoutTest, EveryCaptionFitsItsControlAndNoPageCoversTheDeviceButtons) {
  StartWithDevices();
  ASSERT_EQ(dlg->pm_devices.size(), 2u);
  const int row_bottom = ButtonRowBottom();
  std::set<std::string> languages, stops;
  TourEveryPage(*dlg, [&](const TourStop& stop) {
    languages.insert(stop.language);
    stops.insert(stop.FileStem());
    // A grab paints the page, so it shows what it reads on a paint.
    if (QWidget* widget = ui::qt::WidgetOf(stop.window)) widget->grab();
    ui::PumpMessages();
    if (stop.family != "dialog") {
      EXPECT_GE(stop.shown.RectInParent().top, row_bottom) << stop.FileStem() << " covers the device buttons";
    }
    // The page's controls, and the main window's own: the device buttons above the page.
    std::vector<ui::Window*> controls = stop.shown.Children();
    if (&stop.window != &stop.shown) controls.insert(controls.end(), dlg->Children().begin(), dlg->Children().end());
    for (ui::Window* child : controls) {
      auto* control = dynamic_cast<ui::Control*>(child);
      if (!control || !control->IsWindowVisible()) continue;
      const std::string unfit = Unfit(*control);
      EXPECT_TRUE(unfit.empty()) << stop.FileStem() << ": " << unfit;
    }
  });
  EXPECT_EQ(languages, (std::set<std::string>{"0409", "0407", "0404"}));
  EXPECT_EQ(stops.size(), 3u * (7 + 3 + 5)) << "seven resistive pages, three PCT pages, five dialogs";
}

}  // namespace
