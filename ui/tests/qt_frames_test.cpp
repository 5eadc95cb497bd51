// The Qt backend shows what the dialog manager decides: top-level frames
// from the window styles, message-box icons from their flags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "ui/app.h"
#include "ui/backend.h"
#include "ui/window.h"
#include "velmora_test/qt_offscreen.h"

namespace {

using namespace ui;
using namespace ui::style;

class QtFrames : public ::testing::Test {
 protected:
  // The Qt backend is installed once for the whole suite, before any test creates a window.
  static void SetUpTestSuite() { velmora_test::InstallQt(); }
};

TEST_F(QtFrames, TopLevelFramesFollowTheStyles) {
  struct Case {
    const char* name;
    Style style;
    bool title, close, minimize, maximize, fixed;
  };
  // Each case gives whether the widget shows a title, a close, a minimise and a maximise button,
  // and whether its size is fixed. Only the case with WS_THICKFRAME leaves the size free.
  const Case cases[] = {
      {"main window", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, true, true, false, true},
      {"progress pop-up", DS_MODALFRAME | WS_POPUP, false, false, false, false, true},
      {"wait pop-up", WS_POPUP | WS_DLGFRAME, false, false, false, false, true},
      {"sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    ASSERT_TRUE(w.Create(nullptr, 0, L"frame", c.style, {10, 10, 210, 110}));
    w.ShowWindow(true);
    // The window is shown and the loop pumped before its Qt widget's flags are read.
    PumpMessages();
    QWidget* widget = qt::WidgetOf(w);
    ASSERT_NE(widget, nullptr);
    const Qt::WindowFlags flags = widget->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), c.title);
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
    // A fixed size shows as equal minimum and maximum sizes.
    EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), c.fixed);
    // Each case's window is destroyed before the next case is created.
    w.DestroyWindow();
  }
}

TEST_F(QtFrames, MessageBoxIconsComeFromTheFlags) {
  struct Case {
    unsigned type;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {{MB_YESNO, QMessageBox::NoIcon},
                        {MB_OK | MB_ICONWARNING, QMessageBox::Warning},
                        {MB_OK | MB_ICONERROR, QMessageBox::Critical},
                        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question},
                        {MB_OK | MB_ICONINFORMATION, QMessageBox::Information}};
  for (const Case& c : cases) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    bool seen = false;
    QTimer watch;
    // MessageBox blocks in its own loop, so this 10 ms timer fires inside it. The timer finds the
    // visible box among the top-level widgets, records its icon and closes it with Ok so the call
    // returns.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
          shown = box->icon();
          seen = true;
          box->done(QMessageBox::Ok);
        }
    });
    watch.start(10);
    MessageBox(nullptr, L"text", L"Velmora", c.type);
    // seen confirms that a box was actually found before its icon is compared.
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, c.icon) << "type " << c.type;
  }
}

}  // namespace
