// The program's own templates, read by the layer's one template reader,
// shown natively with every control in place.
#include "win32_fixture.h"

namespace {

using namespace win32_test;

// Maps each control kind to the class name its native window should report. Static and Picture
// share one class of their own rather than a system class.
const wchar_t* NativeClassFor(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::Static: case ui::ControlKind::Picture: return L"VelmoraWindow";
    case ui::ControlKind::Button: case ui::ControlKind::CheckBox: case ui::ControlKind::Radio:
    case ui::ControlKind::GroupBox: return L"Button";
    case ui::ControlKind::Edit: return L"Edit";
    case ui::ControlKind::ComboBox: return L"ComboBox";
    case ui::ControlKind::ListBox: return L"ListBox";
    case ui::ControlKind::Slider: return L"msctls_trackbar32";
    case ui::ControlKind::ListView: return L"SysListView32";
    case ui::ControlKind::ProgressBar: return L"msctls_progress32";
  }
  // A kind outside the switch gives an empty name, which no real class name equals, so the check
  // fails.
  return L"";
}

TEST_F(Win32Backend, EveryShippedTemplateShowsNativelyWithEveryControlInPlace) {
  ui::resources::SetDirectory(VELMORA_SOURCE_RESOURCES);
  // The streamed message is built only when the assertion fails, so front() is read only when
  // there is at least one error.
  ASSERT_TRUE(ui::resources::Errors().empty()) << ui::resources::Errors().front().Text();
  ui::Window host;  // pages are children of the main window
  ASSERT_TRUE(host.Create(nullptr, 0, L"host", WS_POPUP | WS_CAPTION, {0, 0, 900, 700}));
  const std::vector<int> ids = ui::resources::DialogIds();
  EXPECT_GE(ids.size(), 15u);
  for (int id : ids) {
    const ui::DialogTemplate& t = *ui::resources::Dialog(id);
    SCOPED_TRACE(t.file);
    ui::Dialog dialog(id);
    // Templates with WS_CHILD are created as children of the host; all others are created
    // top-level.
    ASSERT_TRUE(dialog.Create(t.style & WS_CHILD ? &host : nullptr)) << dialog.LastError();
    dialog.ShowWindow(true);
    Settle();
    for (const ui::ControlTemplate& c : t.controls) {
      SCOPED_TRACE(c.id);
      ui::Window& control = *dialog.GetDlgItem(c.id);
      HWND hwnd = ui::win32::HandleOf(control);
      ASSERT_NE(hwnd, nullptr);
      wchar_t name[32] = {};
      GetClassNameW(hwnd, name, 32);
      EXPECT_STREQ(name, NativeClassFor(c.kind));
      RECT r{};
      GetWindowRect(hwnd, &r);
      // The window rect is in screen coordinates. Mapping its two corners into the parent's client
      // area makes it comparable with RectInParent.
      MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
      const ui::Rect want = control.RectInParent();
      // Only left, top and right are compared; the bottom edge is left out.
      EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right}), (std::vector<LONG>{want.left, want.top, want.right}));
      const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      EXPECT_EQ((style & WS_VISIBLE) != 0, (c.style & WS_VISIBLE) != 0);
      if (c.kind == ui::ControlKind::Button) {
        // BS_MULTILINE is checked only for push buttons, bit for bit against the template style.
        EXPECT_EQ(style & BS_MULTILINE, static_cast<LONG>(c.style & BS_MULTILINE));
      }
    }
    // Each dialog is destroyed before the next template is shown, so pages do not pile up on the
    // host.
    dialog.DestroyWindow();
  }
}

}  // namespace
