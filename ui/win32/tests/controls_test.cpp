// Every control of a template is a native window at the layer's rectangle,
// and what the user does to it reaches the page as on the other backends.
#include "win32_fixture.h"

namespace {

using namespace win32_test;
using ui::win32::HandleOf;

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

RECT RectInParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(Win32Test, EveryControlIsTheSystemsOwnAtItsTemplateRectangle) {
  const struct {
    int id;
    const wchar_t* native_class;
  } cases[] = {
      {IDC_TEXT, L"VelmoraWindow"},         {IDC_PICTURE, L"VelmoraWindow"},    {IDC_PUSH, L"Button"},
      {IDC_OWNER_DRAWN, L"Button"},         {IDC_CHECK, L"Button"},             {IDC_RADIO_A, L"Button"},
      {IDC_GROUP, L"Button"},               {IDC_EDIT, L"Edit"},                {IDC_PASSWORD, L"Edit"},
      {IDC_SLIDER, L"msctls_trackbar32"},   {IDC_COMBO, L"ComboBox"},           {IDC_LIST, L"SysListView32"},
      {IDC_PROGRESS, L"msctls_progress32"}, {IDC_CANVAS, L"VelmoraWindow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    HWND hwnd = Native(c.id);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClassOf(hwnd), c.native_class);
    EXPECT_EQ(GetParent(hwnd), Native());
    EXPECT_EQ(GetDlgCtrlID(hwnd), c.id);
    const ui::Rect want = page.GetDlgItem(c.id)->RectInParent();
    const RECT got = RectInParent(hwnd);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    if (c.id != IDC_COMBO) {  // a closed drop-down list is one line
      EXPECT_EQ(got.bottom, want.bottom);
    }
  }
  // The dialog's client area is its rectangle, the caption and frame outside it.
  RECT client{};
  GetClientRect(Native(), &client);
  EXPECT_EQ(client.right, page.GetClientRect().right);
  EXPECT_EQ(client.bottom, page.GetClientRect().bottom);
  POINT origin{0, 0};
  ClientToScreen(Native(), &origin);
  EXPECT_EQ(origin.x, page.GetWindowRect().left);
  EXPECT_EQ(origin.y, page.GetWindowRect().top);
  wchar_t caption[64] = {};
  GetWindowTextW(Native(), caption, 64);
  EXPECT_STREQ(caption, L"All controls");
  // Placed at the screen's corner, the caption is still on the screen.
  RECT frame{}, work{};
  GetWindowRect(Native(), &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(frame.top, work.top);
  EXPECT_GE(frame.left, work.left);
}

// The layer's one formula gives the pixels the system's own dialog manager
// gives for the same dialog font.
TEST_F(Win32Test, DialogUnitsMapAsTheDialogManagerMapsThem) {
  struct {
    DLGTEMPLATE head;
    WORD menu = 0, window_class = 0, title = 0, points = 8;
    wchar_t face[13] = L"MS Shell Dlg";
  } dialog{};
  dialog.head.style = DS_SETFONT | WS_POPUP;
  dialog.head.cx = 100;
  dialog.head.cy = 50;
  HWND native = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialog.head, nullptr, nullptr, 0);
  ASSERT_NE(native, nullptr);
  for (const ui::Rect du : {ui::Rect{7, 7, 67, 15}, ui::Rect{180, 176, 230, 190}, ui::Rect{3, 2, 93, 10}}) {
    RECT mapped{du.left, du.top, du.right, du.bottom};
    MapDialogRect(native, &mapped);
    EXPECT_EQ(page.MapDialogRect(du), (ui::Rect{mapped.left, mapped.top, mapped.right, mapped.bottom}));
  }
  DestroyWindow(native);
}

TEST_F(Win32Test, ButtonClicksReachThePageAndChecksFollowTheLayersModel) {
  Click(Native(IDC_PUSH));
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 503 0"}));

  SendMessageW(Native(IDC_CHECK), BM_CLICK, 0, 0);
  Settle();
  EXPECT_EQ(page.Item<ui::Button>(IDC_CHECK).GetCheck(), 1);
  EXPECT_EQ(SendMessageW(Native(IDC_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);

  // A radio of the group takes the check from the other, natively too.
  page.Item<ui::Button>(IDC_RADIO_A).SetCheck(1);
  Settle();
  Click(Native(IDC_RADIO_B));
  EXPECT_EQ(page.Item<ui::Button>(IDC_RADIO_A).GetCheck(), 0);
  EXPECT_EQ(page.Item<ui::Button>(IDC_RADIO_B).GetCheck(), 1);
  EXPECT_EQ(SendMessageW(Native(IDC_RADIO_A), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(Native(IDC_RADIO_B), BM_GETCHECK, 0, 0), BST_CHECKED);

  // A disabled button is disabled natively and takes no click.
  page.GetDlgItem(IDC_PUSH)->EnableWindow(false);
  Settle();
  EXPECT_FALSE(IsWindowEnabled(Native(IDC_PUSH)));
  page.Take();
  Click(Native(IDC_PUSH));
  EXPECT_EQ(page.Take(), std::vector<std::string>{});
}

// The system's own input: the pointer moved over the button and pressed.
TEST_F(Win32Test, ASystemMouseClickOnAButtonReachesThePage) {
  // Test programs running side by side share the desktop, their windows in
  // the same place: the click goes to whichever is on top there.
  SetWindowPos(Native(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Native());
  RECT r{};
  GetWindowRect(Native(IDC_PUSH), &r);
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ASSERT_EQ(WindowFromPoint(middle), Native(IDC_PUSH));
  SetCursorPos(middle.x, middle.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(2, clicks, sizeof(INPUT)), 2u);
  // The system delivers the input on its own time; under a loaded machine that takes a while.
  for (int i = 0; i < 500 && page.log.empty(); ++i) {
    Sleep(10);
    Settle();
  }
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 503 0"}));
}

TEST_F(Win32Test, TypingChangesTheEditAndTheProgramsTextShowsNatively) {
  HWND edit = Native(IDC_EDIT);
  ::SetFocus(edit);
  for (wchar_t c : std::wstring(L"42")) PostMessageW(edit, WM_CHAR, c, 1);
  Settle();
  EXPECT_EQ(page.Item<ui::Edit>(IDC_EDIT).GetWindowText(), L"42");
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 509 768", "command 509 768"}));

  page.Item<ui::Edit>(IDC_EDIT).SetWindowText(L"1.50");
  page.Item<ui::Edit>(IDC_EDIT).SetReadOnly(true);
  Settle();
  wchar_t shown[16] = {};
  GetWindowTextW(edit, shown, 16);
  EXPECT_STREQ(shown, L"1.50");
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(page.Take().empty()) << "the program's own text is no typing";
  EXPECT_NE(SendMessageW(Native(IDC_PASSWORD), EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(Win32Test, ChoosingFromTheDropDownListSelectsInTheLayer) {
  HWND combo = Native(IDC_COMBO);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  page.Item<ui::ComboBox>(IDC_COMBO).SetCurSel(0);
  Settle();
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  Key(combo, VK_DOWN);
  EXPECT_EQ(page.Item<ui::ComboBox>(IDC_COMBO).GetCurSel(), 1);
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 512 1"}));
}

TEST_F(Win32Test, AClickOnAListRowSelectsItAndNotifiesThePage) {
  HWND list = Native(IDC_LIST);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
  wchar_t text[16] = {};
  LVITEMW item{};
  item.iSubItem = 1;
  item.pszText = text;
  item.cchTextMax = 16;
  SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, L"200");

  RECT row{};
  row.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  Click(list, {row.left + 2, (row.top + row.bottom) / 2});
  EXPECT_TRUE(page.Item<ui::ListView>(IDC_LIST).GetItemState(2, ui::ListView::kSelected));
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"notify 513 -101 row 2", "notify 513 -2 row 2"}));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), LVIS_SELECTED);

  // Rows show their images from the list's image list.
  ui::ImageList images(16, 16);
  images.Add({16, 16, std::vector<std::uint32_t>(256, 0xFF00FF00u), {}, 0});
  auto& layer_list = page.Item<ui::ListView>(IDC_LIST);
  layer_list.SetImageList(&images);
  layer_list.InsertItem(4, L"4", 0);
  Settle();
  HIMAGELIST shown = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(shown), 1);
  LVITEMW with_image{};
  with_image.mask = LVIF_IMAGE;
  with_image.iItem = 4;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&with_image));
  EXPECT_EQ(with_image.iImage, 0);
  layer_list.SetImageList(nullptr);
  Settle();
}

TEST_F(Win32Test, EnterAndEscapeAreTheDialogsAndOtherKeysGoToThePageFirst) {
  Key(Native(IDC_EDIT), VK_RETURN);
  Key(Native(IDC_EDIT), VK_ESCAPE);
  page.swallow_f5 = true;
  Key(Native(IDC_EDIT), VK_F5);
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 1 0", "ok", "command 2 0", "cancel", "key F5"}));

  // Tab goes on to the next control, and the layer's focus follows.
  page.Item<ui::Edit>(IDC_EDIT).SetFocus();
  Settle();
  PostMessageW(Native(IDC_EDIT), WM_KEYDOWN, VK_TAB, 1);
  Settle();
  EXPECT_EQ(GetFocus(), Native(IDC_PASSWORD));
  EXPECT_TRUE(page.GetDlgItem(IDC_PASSWORD)->HasFocus());
}

TEST_F(Win32Test, TheDialogManagersKeysAndCloseAreTheLayers) {
  // Enter on a focused push button presses it; the button is the default one meanwhile.
  page.Item<ui::Button>(IDC_PUSH).SetFocus();
  Settle();
  EXPECT_EQ(GetWindowLongW(Native(IDC_PUSH), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(Native(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  Key(Native(IDC_PUSH), VK_RETURN);
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 503 0"}));
  // A radio group is one tab stop; the arrows choose in it.
  page.Item<ui::Button>(IDC_CHECK).SetFocus();
  Settle();
  Key(Native(IDC_CHECK), VK_TAB);
  EXPECT_EQ(GetFocus(), Native(IDC_RADIO_A));
  Key(Native(IDC_RADIO_A), VK_RIGHT);
  EXPECT_EQ(GetFocus(), Native(IDC_RADIO_B));
  EXPECT_EQ(SendMessageW(Native(IDC_RADIO_B), BM_GETCHECK, 0, 0), BST_CHECKED);
  Key(Native(IDC_RADIO_B), VK_TAB);
  EXPECT_EQ(GetFocus(), Native(IDC_EDIT));
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 507 0"}));
  // The system menu's Close is the dialog's cancel.
  SendMessageW(Native(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Settle();
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"cancel"}));
}

TEST_F(Win32Test, StateSetByTheProgramReachesTheNativeWindow) {
  auto& progress = page.Item<ui::ProgressBar>(IDC_PROGRESS);
  progress.SetRange(0, 73);
  progress.SetPos(40);
  auto* text = page.GetDlgItem(IDC_TEXT);
  text->MoveWindow({10, 12, 90, 30});
  page.GetDlgItem(IDC_CHECK)->ShowWindow(false);
  Settle();
  EXPECT_EQ(SendMessageW(Native(IDC_PROGRESS), PBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(SendMessageW(Native(IDC_PROGRESS), PBM_GETRANGE, FALSE, 0), 73);
  const RECT r = RectInParent(Native(IDC_TEXT));
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 12, 90, 30}));
  EXPECT_FALSE(IsWindowVisible(Native(IDC_CHECK)));

  // Minimised and restored by the program, and by the user.
  page.Minimize(true);
  Settle();
  EXPECT_TRUE(IsIconic(Native()));
  ShowWindow(Native(), SW_RESTORE);
  Settle();
  EXPECT_FALSE(page.IsIconic());

  ui::Bitmap icon{16, 16, std::vector<std::uint32_t>(256, 0xFF0000FFu), {}, 0};
  page.SetIcon(icon, false);
  Settle();
  EXPECT_NE(SendMessageW(Native(), WM_GETICON, ICON_SMALL, 0), 0);

  // The user moves the window: the layer's rectangle follows.
  RECT frame{};
  GetWindowRect(Native(), &frame);
  SetWindowPos(Native(), nullptr, frame.left + 30, frame.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Settle();
  POINT origin{0, 0};
  ClientToScreen(Native(), &origin);
  EXPECT_EQ(page.GetWindowRect().left, origin.x);
  EXPECT_EQ(page.GetWindowRect().top, origin.y);
}

}  // namespace
