// The Qt backend, offscreen. Renders every shipped dialog template and
// checks that each visible control left marks in its rectangle. The PNGs stay
// in <build>/tests/ui-render for people to look at. Also: window icons and
// the minimised state on the top-level widget, multi-line buttons, and where
// file dialogs start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "ui/app.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "velmora_test/qt_offscreen.h"
#include "ui/qt_backend.h"
#include "ui/resources.h"

namespace {

using namespace ui;

class QtRender : public ::testing::Test {
 protected:
  // Resources are set for the whole suite, since every test builds dialogs from the shipped
  // templates.
  static void SetUpTestSuite() {
    velmora_test::InstallQt();
    resources::SetDirectory(VELMORA_SOURCE_RESOURCES);
  }
};

// Pixels in `r` that differ from the dialog's background.
int MarksIn(const QImage& image, const Rect& r, QRgb background) {
  int marks = 0;
  // The loops clamp the rectangle to the image, so a control lying partly outside is judged only
  // on its visible pixels. Right and bottom are exclusive.
  for (int y = std::max(0, r.top); y < std::min(image.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(image.width(), r.right); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) ++marks;
  // Alpha is masked off on both sides, so only the RGB colour decides whether a pixel counts.
  return marks;
}

// Decides which controls must leave marks. Hidden controls, and controls under 2 pixels wide or
// high, never must. Static text must only when it has text, a picture only when it has a bitmap,
// and a button unless it is owner drawn.
bool LeavesMarks(const Control& c) {
  if (!c.IsWindowVisible() || c.RectInParent().Width() < 2 || c.RectInParent().Height() < 2) return false;
  switch (c.Kind()) {
    case ControlKind::Static: return !c.GetWindowText().empty();
    case ControlKind::Picture: return static_cast<const Static&>(c).GetBitmap().has_value();
    case ControlKind::Button: return !static_cast<const Button&>(c).IsOwnerDrawn();
    default: return true;
  }
}

TEST_F(QtRender, EveryShippedTemplateDrawsItsControls) {
  // The images are written under the working directory, where they stay after the run.
  auto dir = std::filesystem::current_path() / "ui-render";
  std::filesystem::create_directories(dir);
  auto ids = resources::DialogIds();
  ASSERT_FALSE(ids.empty());
  for (int id : ids) {
    Dialog dialog(id);
    ASSERT_TRUE(dialog.Create(nullptr)) << dialog.LastError();
    dialog.ShowWindow(true);
    PumpMessages();
    auto file = dir / ("dialog-" + std::to_string(id) + ".png");
    ASSERT_TRUE(qt::SaveWindowPng(dialog, file)) << file;
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    // The image width must equal the client width, so control rectangles in client coordinates
    // index the image directly.
    EXPECT_EQ(image.width(), dialog.GetClientRect().Width()) << id;
    // The background is rebuilt from kWindowBackground. Pixels of exactly this colour are not
    // marks.
    QRgb background = qRgb(RedOf(kWindowBackground), GreenOf(kWindowBackground), BlueOf(kWindowBackground));
    int checked = 0;
    for (Window* child : dialog.Children()) {
      auto* c = dynamic_cast<Control*>(child);
      if (!c || !LeavesMarks(*c)) continue;
      ++checked;
      EXPECT_GT(MarksIn(image, c->RectInParent(), background), 0)
          << "dialog " << id << " control " << c->GetDlgCtrlID() << " left no marks in " << file;
    }
    // A dialog whose controls are all skipped by LeavesMarks fails here instead of passing with
    // nothing checked.
    EXPECT_GT(checked, 0) << "dialog " << id;
    dialog.DestroyWindow();
  }
}

TEST_F(QtRender, TopLevelWidgetShowsTheIconsAndFollowsTheMinimisedState) {
  Dialog dialog(resources::DialogIds().front());
  ASSERT_TRUE(dialog.Create(nullptr)) << dialog.LastError();
  dialog.ShowWindow(true);
  // Builds a size-by-size icon filled with a single ARGB colour.
  auto solid = [](int size, std::uint32_t argb) {
    Bitmap icon;
    icon.width = icon.height = size;
    icon.pixels.assign(static_cast<std::size_t>(size) * size, argb);
    return icon;
  };
  dialog.SetIcon(solid(32, 0xFFC01020), true);
  dialog.SetIcon(Bitmap{16, 16, {}, "inside.ico"}, false);  // no pixels: left out
  PumpMessages();
  QWidget* widget = qt::WidgetOf(dialog);
  ASSERT_NE(widget, nullptr);
  QIcon icon = widget->windowIcon();
  // Only the 32-pixel icon is present, because the 16-pixel one has no pixels.
  ASSERT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32)}));
  // Sampled inside the icon, the pixel must be exactly the fill colour.
  EXPECT_EQ(icon.pixmap(32, 32).toImage().pixel(5, 5), 0xFFC01020u);

  dialog.SetIcon(solid(16, 0xFF00A000), false);
  PumpMessages();
  // A 16-pixel icon that has pixels is added, giving two sizes.
  EXPECT_EQ(widget->windowIcon().availableSizes().size(), 2);

  dialog.Minimize(true);
  PumpMessages();
  EXPECT_TRUE(widget->isMinimized());
  dialog.Minimize(false);
  PumpMessages();
  EXPECT_FALSE(widget->isMinimized());

  // The window system minimising and restoring it.
  widget->showMinimized();
  // No pump runs between the Qt call and IsIconic, so the dialog's state must follow the widget at
  // once.
  EXPECT_TRUE(dialog.IsIconic());
  widget->showNormal();
  EXPECT_FALSE(dialog.IsIconic());
  dialog.DestroyWindow();
}

// A program makes all its pages and dialogs at its start and shows one at a
// time: a page made hidden costs no widgets until it is first shown, and then
// sits in the stacking order its window has among its siblings.
TEST_F(QtRender, AHiddenPageGetsItsWidgetsWhenFirstShownInItsPlaceAmongItsSiblings) {
  // Ids of two shipped templates, a main window and a page on it.
  constexpr int kMainWindow = 102, kAdvancedPage = 176;
  Dialog main(kMainWindow);
  ASSERT_TRUE(main.Create(nullptr)) << main.LastError();
  main.ShowWindow(true);
  PumpMessages();
  // Counted after the main window is shown, so the widgets it needs are already included.
  const auto widgets_before = QApplication::allWidgets().size();
  Dialog page(kAdvancedPage);
  ASSERT_TRUE(page.Create(&main)) << page.LastError();
  Button later;
  ASSERT_TRUE(later.Create(&main, 9001, L"later", style::WS_CHILD | style::WS_VISIBLE, {0, 0, 40, 20}));
  PumpMessages();
  // Creating the page hidden adds no widgets. Only the button adds its one.
  EXPECT_EQ(QApplication::allWidgets().size(), widgets_before + 1) << "only the button made after the page";

  page.ShowWindow(true);
  PumpMessages();
  // After the first show there is more than one new widget per template control, since the page
  // itself and each of its controls get widgets.
  EXPECT_GT(QApplication::allWidgets().size(), widgets_before + 1 + resources::Dialog(kAdvancedPage)->controls.size());
  const QObjectList& stack = qt::WidgetOf(main)->children();
  // A lower index in the parent's child list is lower in the stacking order. The page is created
  // before the button but gets its widget later, and it must still sit below the button.
  EXPECT_LT(stack.indexOf(qt::WidgetOf(page)), stack.indexOf(qt::WidgetOf(later)))
      << "the button made after the page stays above it";
  later.DestroyWindow();
  page.DestroyWindow();
  main.DestroyWindow();
}

TEST_F(QtRender, MultiLineButtonsBreakTheirCaptionAtBlanksToFit) {
  Dialog dialog(resources::DialogIds().front());
  ASSERT_TRUE(dialog.Create(nullptr)) << dialog.LastError();
  Button multi, single;
  // At 100 pixels wide, "Automatisch erkennen" does not fit on one line.
  multi.Create(&dialog, 9001, L"Automatisch erkennen", style::WS_CHILD | style::WS_VISIBLE | style::BS_MULTILINE,
               {0, 0, 100, 30});
  single.Create(&dialog, 9002, L"Automatisch erkennen", style::WS_CHILD | style::WS_VISIBLE, {0, 40, 100, 70});
  PumpMessages();
  auto* wrapped = qobject_cast<QPushButton*>(qt::WidgetOf(multi));
  auto* plain = qobject_cast<QPushButton*>(qt::WidgetOf(single));
  ASSERT_TRUE(wrapped && plain);
  // BS_MULTILINE breaks at the blank, while the plain button keeps its caption. A later short
  // caption is set without any break.
  EXPECT_EQ(wrapped->text(), "Automatisch\nerkennen");
  EXPECT_EQ(plain->text(), "Automatisch erkennen");
  multi.SetWindowText(L"OK");
  PumpMessages();
  EXPECT_EQ(wrapped->text(), "OK");
  dialog.DestroyWindow();
}

// What the file dialog shows when it opens: its folder and its name box.
struct FileDialogStart {
  QString folder, name;
};

// A 10 ms timer is started before FileDialog blocks in its modal loop. Each tick looks for the
// active modal QFileDialog, records its folder and name box, and rejects it, so FileDialog returns
// nothing.
FileDialogStart OpenAndCancel(const FileDialogRequest& request) {
  FileDialogStart seen;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.folder = dialog->directory().absolutePath();
    // If there is no child of that name, the name stays empty.
    if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) seen.name = edit->text();
    dialog->reject();
  });
  probe.start(10);
  EXPECT_FALSE(FileDialog(nullptr, request));
  return seen;
}

TEST_F(QtRender, FileDialogsStartInTheFolderNamedTheWindowsWayWithAPlainName) {
  struct Case {
    bool open;
    std::wstring file_name;
    QString name;
  };
  // The cases are open without a name, save without a name, and save with "touch.bin". The name
  // box shows the given name, or nothing.
  for (const Case& c : {Case{true, L"", ""}, Case{false, L"", ""}, Case{false, L"touch.bin", "touch.bin"}}) {
    FileDialogRequest request;
    request.open = c.open;
    request.filter = L"bin File (*.bin)|*.bin||";
    // ".\\" is the current folder written with a Windows separator. It must open at
    // QDir::currentPath.
    request.initial_dir = L".\\";
    request.file_name = c.file_name;
    const FileDialogStart seen = OpenAndCancel(request);
    EXPECT_EQ(seen.name, c.name) << (c.open ? "open" : "save");
    EXPECT_EQ(seen.folder, QDir::currentPath());
  }
}

}  // namespace
