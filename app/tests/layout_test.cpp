// The settings program on the Qt backend, offscreen, with controllers of
// each family, in every shipped language: every static text, button caption
// and drop-down item of every page and dialog fits its control, measured as
// Qt lays the text out, and no page covers the device-button row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QFontMetricsF>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "PageTour.h"
#include "frame_fixture.h"
#include "platform/os.h"
#include "resource.h"
#include "ui/app.h"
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

// The width Qt lays the text out in: its glyphs' advances summed exactly and
// rounded up, since a line a fraction wider than its box is broken.
int TextWidth(const QFont& font, std::wstring_view text) {
  return static_cast<int>(std::ceil(
      QFontMetricsF(font).horizontalAdvance(QString::fromWCharArray(text.data(), static_cast<int>(text.size())))));
}

// Lines the text needs when broken at blanks to `width`; a word wider than
// the width alone makes it unfit (0).
int WrappedLines(const QFont& font, const std::wstring& text, int width) {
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

// How far push buttons created after a push button, and so drawn over it,
// reach into its right side (the device buttons lie in a row).
int CoveredAtRight(const ui::Control& c) {
  if (!c.GetParent() || c.Kind() != ControlKind::Button) return 0;
  const auto& siblings = c.GetParent()->Children();
  const ui::Rect r = c.RectInParent();
  int covered = 0;
  for (auto it = std::find(siblings.begin(), siblings.end(), &c); it != siblings.end(); ++it) {
    const auto* other = dynamic_cast<const ui::Control*>(*it);
    if (!other || other == &c || other->Kind() != ControlKind::Button || !other->IsWindowVisible()) continue;
    const ui::Rect o = other->RectInParent();
    if (o.top >= r.bottom || o.bottom <= r.top) continue;
    if (o.left > r.left && o.left < r.right) covered = std::max(covered, r.right - o.left);
  }
  return covered;
}

// The width a control leaves for its caption, as the Qt style draws it; a
// button's centred caption loses on both sides what another covers on one.
int CaptionRoom(const ui::Control& c) {
  const int covered = CoveredAtRight(c);
  const int width = c.RectInParent().Width() - 2 * covered;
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

// Empty when every item of a drop-down list fits the field its arrow leaves,
// with a pixel to spare on each side; else what is wrong.
std::string UnfitItems(const ui::ComboBox& c) {
  auto* box = qobject_cast<QComboBox*>(ui::qt::WidgetOf(c));
  if (!box) return "no widget";
  QStyleOptionComboBox option;
  option.initFrom(box);
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const int room = field.width() - 2;
  for (int i = 0; i < c.GetCount(); ++i) {
    const int width = TextWidth(box->font(), c.GetLBText(i));
    if (width > room) {
      std::ostringstream what;
      what << "control " << c.GetDlgCtrlID() << " item \"" << platform::os::to_utf8(c.GetLBText(i)) << "\" needs "
           << width << " px, has " << room << " px beside its arrow";
      return what.str();
    }
  }
  return {};
}

// Empty when the caption fits, else what is wrong.
std::string Unfit(const ui::Control& c) {
  if (c.Kind() == ControlKind::ComboBox) return UnfitItems(static_cast<const ui::ComboBox&>(c));
  const std::wstring text = Drawn(c.GetWindowText());
  if (text.empty() || !Captioned(c.Kind())) return {};
  const int room = CaptionRoom(c);
  const QWidget* widget = ui::qt::WidgetOf(c);
  if (!widget) return "no widget";
  const QFont font = widget->font();  // the control's font, as its widget and its painting use it
  const int line = QFontMetrics(font).height();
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
    p["devices"] = nlohmann::json::array({ResistiveUsb(), {{"kind", "resistive"}, {"bus", "rs232"}}, Pct()});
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
  ASSERT_EQ(dlg->pm_devices.size(), 3u);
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
