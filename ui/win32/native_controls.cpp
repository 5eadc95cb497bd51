/*
 * Maps each window of the layer to the native window that shows it and keeps that window's state
 * in step with the layer's model. NativeClassOf chooses the system class and styles when a window
 * is made; SyncControlState is then called again and again, dispatching on the control's kind to a
 * helper that reads the native state, compares it with the layer's and sends only the messages for
 * what differs. ImageLists keeps native image lists across those syncs, keyed by the layer's list,
 * and CustomDrawList supplies per-cell colours while a list view paints.
 */
#include "native_controls.h"

#include <algorithm>
#include <string>

#include "win32_canvas.h"

namespace ui::win32 {

namespace {

constexpr DWORD kGeneralStyles = WS_CHILD | WS_GROUP | WS_TABSTOP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kTopLevelStyles = 0xFFFF0000u & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD);

// Only the red, green and blue parts are carried over; anything else in the colour is dropped.
COLORREF Ref(Color c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }

std::wstring TextOf(HWND hwnd) {
  // The length is an upper bound; the string is cut to the characters actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetText(HWND hwnd, const std::wstring& text) {
  // Setting the text only on a difference keeps an unchanged control from being redrawn or sending
  // change notices for its own text.
  if (TextOf(hwnd) != text) SetWindowTextW(hwnd, text.c_str());
}

// The check box and radio button types that leave checking to the layer's button model.
DWORD ManualButtonType(const Button& button) {
  // Auto types become their manual ones so the native button never toggles its own check; the
  // check comes only from SyncControlState. Push buttons, group boxes and other types keep their
  // type.
  switch (button.GetStyle() & BS_TYPEMASK) {
    case BS_3STATE: case BS_AUTO3STATE: return BS_3STATE;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return BS_RADIOBUTTON;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: return BS_CHECKBOX;
    default: return button.GetStyle() & BS_TYPEMASK;
  }
}

// Drop-down lists and list boxes differ only in their message numbers.
struct ListMessages {
  UINT count, text_length, text, reset, add, get_selection, set_selection;
};
constexpr ListMessages kComboMessages{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_RESETCONTENT,
                                      CB_ADDSTRING, CB_GETCURSEL, CB_SETCURSEL};
constexpr ListMessages kListBoxMessages{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_RESETCONTENT,
                                        LB_ADDSTRING, LB_GETCURSEL, LB_SETCURSEL};

std::wstring ItemText(HWND hwnd, const ListMessages& m, int index) {
  const LRESULT length = SendMessageW(hwnd, m.text_length, index, 0);
  // A negative length is the control's error return for a bad index; the item then reads as empty.
  if (length < 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(hwnd, m.text, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void SyncChoices(ComboBox& combo, HWND hwnd) {
  const ListMessages& m = combo.Kind() == ControlKind::ListBox ? kListBoxMessages : kComboMessages;
  bool same = SendMessageW(hwnd, m.count, 0, 0) == combo.GetCount();
  // Items are compared by count first, then text by text, stopping at the first difference.
  for (int i = 0; same && i < combo.GetCount(); ++i) same = ItemText(hwnd, m, i) == combo.GetLBText(i);
  if (!same) {
    // Any difference refills the whole list, so native indices always equal the layer's.
    SendMessageW(hwnd, m.reset, 0, 0);
    for (int i = 0; i < combo.GetCount(); ++i)
      SendMessageW(hwnd, m.add, 0, reinterpret_cast<LPARAM>(combo.GetLBText(i).c_str()));
  }
  // A layer selection of -1 clears the native one, since setting -1 removes the selection.
  if (SendMessageW(hwnd, m.get_selection, 0, 0) != combo.GetCurSel())
    SendMessageW(hwnd, m.set_selection, static_cast<WPARAM>(combo.GetCurSel()), 0);
}

void SyncEdit(Edit& edit, HWND hwnd) {
  SetText(hwnd, edit.GetWindowText());
  const bool read_only = GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY;
  if (read_only != edit.IsReadOnly()) SendMessageW(hwnd, EM_SETREADONLY, edit.IsReadOnly(), 0);
  const bool hidden = SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0) != 0;
  if (hidden != edit.IsPassword()) {
    SendMessageW(hwnd, EM_SETPASSWORDCHAR, edit.IsPassword() ? L'*' : 0, 0);
    // The control is repainted so the text shows with or without the mask at once.
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

constexpr wchar_t kTicFrequency[] = L"VelmoraTicFrequency";

void SyncSlider(Slider& slider, HWND hwnd) {
  if (SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0) != slider.GetRangeMin())
    SendMessageW(hwnd, TBM_SETRANGEMIN, TRUE, slider.GetRangeMin());
  if (SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0) != slider.GetRangeMax())
    SendMessageW(hwnd, TBM_SETRANGEMAX, TRUE, slider.GetRangeMax());
  if (SendMessageW(hwnd, TBM_GETPAGESIZE, 0, 0) != slider.GetPageSize())
    SendMessageW(hwnd, TBM_SETPAGESIZE, 0, slider.GetPageSize());
  // The tick frequency cannot be read back; the one applied is kept with the window.
  const auto frequency = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(slider.GetTicFreq()));
  if (GetPropW(hwnd, kTicFrequency) != frequency) {
    SetPropW(hwnd, kTicFrequency, frequency);
    // Values below 1 are sent as 1.
    SendMessageW(hwnd, TBM_SETTICFREQ, std::max(1, slider.GetTicFreq()), 0);
  }
  // The thumb the user holds stays under the pointer.
  if (GetCapture() != hwnd && SendMessageW(hwnd, TBM_GETPOS, 0, 0) != slider.GetPos())
    SendMessageW(hwnd, TBM_SETPOS, TRUE, slider.GetPos());
}

void SyncProgress(ProgressBar& bar, HWND hwnd) {
  PBRANGE range{};
  // Both ends of the range are read together and reset together with the 32-bit message.
  SendMessageW(hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  if (range.iLow != bar.GetRangeMin() || range.iHigh != bar.GetRangeMax())
    SendMessageW(hwnd, PBM_SETRANGE32, bar.GetRangeMin(), bar.GetRangeMax());
  if (SendMessageW(hwnd, PBM_GETPOS, 0, 0) != bar.GetPos()) SendMessageW(hwnd, PBM_SETPOS, bar.GetPos(), 0);
}

std::wstring ListText(HWND hwnd, int row, int column) {
  std::wstring text(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = static_cast<std::size_t>(SendMessageW(hwnd, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // A length that leaves room to spare proves the text was not cut; one that fills the buffer
    // doubles it and asks again. Example: with 256 characters a length of 255 may be cut, so 512
    // are tried.
    if (length + 1 < text.size()) return text.substr(0, length);
    text.assign(text.size() * 2, L'\0');
  }
}

void SyncColumns(ListView& list, HWND hwnd) {
  // At least one column is kept even when the layer has none, so rows always have a column 0 for
  // their text.
  const int wanted = std::max(1, list.GetColumnCount());
  int have = Header_GetItemCount(ListView_GetHeader(hwnd));
  while (have > wanted) ListView_DeleteColumn(hwnd, --have);
  for (int c = 0; c < wanted; ++c) {
    std::wstring header = list.GetColumnText(c);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = header.data();
    column.cx = list.GetColumnWidth(c);
    column.iSubItem = c;
    // Columns beyond those the control has are inserted in order, each at its own index.
    if (c >= have) {
      SendMessageW(hwnd, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
      continue;
    }
    // The current header is read through a 256-character buffer and compared with the layer's text
    // and width; a match sends nothing.
    wchar_t shown[256] = {};
    LVCOLUMNW current{};
    current.mask = LVCF_TEXT | LVCF_WIDTH;
    current.pszText = shown;
    current.cchTextMax = 256;
    SendMessageW(hwnd, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&current));
    if (header != shown || current.cx != column.cx)
      SendMessageW(hwnd, LVM_SETCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
}

// Rows are brought up to date in place: a list filled one cell at a time is
// synced once per cell.
void SyncRows(ListView& list, HWND hwnd, HIMAGELIST images) {
  const int rows = list.GetItemCount();
  const int columns = std::max(1, list.GetColumnCount());
  int have = ListView_GetItemCount(hwnd);
  while (have > rows) ListView_DeleteItem(hwnd, --have);
  for (int r = 0; r < rows; ++r) {
    int image = list.GetItemImage(r);
    // An image index outside the current image list, or any index with no list, shows as no image.
    if (!images || image < 0 || image >= ImageList_GetImageCount(images)) image = -1;
    // A missing row is appended with its first cell and image; the loop below then fills the other
    // cells.
    if (r >= have) {
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = r;
      std::wstring text = list.GetItemText(r, 0);
      item.pszText = text.data();
      item.iImage = image < 0 ? I_IMAGENONE : image;
      SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      ++have;
    }
    for (int c = 0; c < columns; ++c) {
      std::wstring text = list.GetItemText(r, c);
      // Each cell is compared with what the control shows and only a differing one is set.
      if (ListText(hwnd, r, c) == text) continue;
      LVITEMW item{};
      item.iSubItem = c;
      item.pszText = text.data();
      SendMessageW(hwnd, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW shown{};
    shown.mask = LVIF_IMAGE;
    shown.iItem = r;
    SendMessageW(hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    const int wanted_image = image < 0 ? I_IMAGENONE : image;
    // The image is checked for existing rows too, whose image may have changed since they were
    // inserted.
    if (shown.iImage != wanted_image) {
      shown.iImage = wanted_image;
      SendMessageW(hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&shown));
    }
    const UINT selected = list.GetItemState(r, ListView::kSelected) ? LVIS_SELECTED : 0;
    // Only the selected bit is compared and changed; focus and other state bits are left to the
    // control.
    if (ListView_GetItemState(hwnd, r, LVIS_SELECTED) != selected) ListView_SetItemState(hwnd, r, selected, LVIS_SELECTED);
  }
}

void SyncList(ListView& list, HWND hwnd, ImageLists& image_lists) {
  const DWORD ex = list.GetExtendedStyle();
  // The extended style is replaced as a whole when any bit differs.
  if (ListView_GetExtendedListViewStyle(hwnd) != ex) ListView_SetExtendedListViewStyle(hwnd, ex);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LONG header = list.GetStyle() & LVS_NOCOLUMNHEADER;
  // Only the header bit of the window style is changed; the other style bits stay as the control
  // has them.
  if ((style & LVS_NOCOLUMNHEADER) != header) SetWindowLongW(hwnd, GWL_STYLE, (style & ~LVS_NOCOLUMNHEADER) | header);
  HIMAGELIST images = image_lists.For(list.GetImageList());
  if (ListView_GetImageList(hwnd, LVSIL_SMALL) != images) ListView_SetImageList(hwnd, images, LVSIL_SMALL);
  SyncColumns(list, hwnd);
  // Columns come before rows so that every cell written has its column.
  SyncRows(list, hwnd, images);
}

// The dialog manager moves the default push button with the focus; the native button draws it.
void SyncDefaultPushButton(const Button& button, HWND hwnd) {
  const DWORD want = button.GetStyle() & BS_TYPEMASK;
  const DWORD now = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  // Only a switch between plain and default push button is made; other button types are never
  // restyled here.
  if (want != now && (want == BS_PUSHBUTTON || want == BS_DEFPUSHBUTTON) && (now == BS_PUSHBUTTON || now == BS_DEFPUSHBUTTON))
    SendMessageW(hwnd, BM_SETSTYLE, want, TRUE);
}

}  // namespace

NativeClass NativeClassOf(const Window& window) {
  const Style style = window.GetStyle();
  // A window counts as a child only with both a parent and the child style; otherwise it is made
  // top-level.
  const bool child = window.GetParent() && (style & WS_CHILD);
  const DWORD state = (window.IsShown() ? WS_VISIBLE : 0) | (window.IsWindowEnabled() ? 0 : WS_DISABLED);
  const auto* control = dynamic_cast<const Control*>(&window);
  const ControlKind kind = control ? control->Kind() : ControlKind::Static;
  // Windows that are not controls, and static text and pictures, are canvas windows with no system
  // class.
  if (!control || kind == ControlKind::Static || kind == ControlKind::Picture) {
    const bool dialog = dynamic_cast<const Dialog*>(&window);
    // A dialog gets WS_EX_CONTROLPARENT so the dialog manager's tab and arrow keys reach into its
    // children.
    DWORD ex = dialog ? WS_EX_CONTROLPARENT : 0;
    if (child) return {nullptr, (style & kGeneralStyles) | state, ex};
    if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
    // A top-level window keeps its own extended styles, except that only a dialog carries
    // WS_EX_CONTROLPARENT.
    return {nullptr, style & kTopLevelStyles, ex | (window.GetExStyle() & ~WS_EX_CONTROLPARENT)};
  }
  // Visible and disabled come from the layer's state, not from the stored style.
  const DWORD own = (style & ~(WS_VISIBLE | WS_DISABLED)) | state;
  switch (kind) {
    case ControlKind::Button: case ControlKind::CheckBox: case ControlKind::Radio: case ControlKind::GroupBox: {
      const auto& button = static_cast<const Button&>(window);
      return {WC_BUTTONW, (own & ~BS_TYPEMASK) | ManualButtonType(button), window.GetExStyle()};
    }
    case ControlKind::Edit:
      // As the dialog manager shows a bordered edit: sunken.
      return {WC_EDITW, own & ~WS_BORDER, window.GetExStyle() | (own & WS_BORDER ? WS_EX_CLIENTEDGE : 0)};
    case ControlKind::ComboBox: return {WC_COMBOBOXW, own, window.GetExStyle()};
    // LBS_NOTIFY makes the list box report clicks and selection changes to its parent.
    case ControlKind::ListBox: return {WC_LISTBOXW, own | LBS_NOTIFY, window.GetExStyle()};
    case ControlKind::Slider: return {TRACKBAR_CLASSW, own, window.GetExStyle()};
    case ControlKind::ListView: return {WC_LISTVIEWW, own, window.GetExStyle()};
    case ControlKind::ProgressBar: return {PROGRESS_CLASSW, own, window.GetExStyle()};
    case ControlKind::Static: case ControlKind::Picture: break;
  }
  // Reached only by a kind the switch does not return for; such a control is made as a canvas
  // child.
  return {nullptr, (style & kGeneralStyles) | state, 0};
}

ImageLists::~ImageLists() {
  for (auto& [list, made] : made_) ImageList_Destroy(made.handle);
}

// Returns the native list for a layer list, made again only when its images differ from those last
// made.
HIMAGELIST ImageLists::For(const ImageList* images) {
  if (!images) return nullptr;
  std::vector<Bitmap> wanted;
  for (int i = 0; i < images->Count(); ++i) wanted.push_back(images->At(i));
  // Entries are keyed by the layer list's address and stay until this object is destroyed.
  Made& made = made_[images];
  if (made.handle && made.images == wanted) return made.handle;
  if (made.handle) ImageList_Destroy(made.handle);
  made.handle = ImageList_Create(images->Width(), images->Height(), ILC_COLOR32, images->Count(), 1);
  for (const Bitmap& image : wanted) {
    HBITMAP bitmap = MakeBitmap(image, false);
    ImageList_Add(made.handle, bitmap, nullptr);
    // The image list keeps its own copy, so the bitmap made for it is deleted at once.
    if (bitmap) DeleteObject(bitmap);
  }
  made.images = std::move(wanted);
  return made.handle;
}

void SyncControlState(Control& control, HWND hwnd, ImageLists& images) {
  switch (control.Kind()) {
    case ControlKind::Button: case ControlKind::CheckBox: case ControlKind::Radio: case ControlKind::GroupBox: {
      auto& button = static_cast<Button&>(control);
      SetText(hwnd, button.GetWindowText());
      // Owner-drawn buttons are not given a native check.
      if (!button.IsOwnerDrawn() && SendMessageW(hwnd, BM_GETCHECK, 0, 0) != button.GetCheck())
        SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(button.GetCheck()), 0);
      SyncDefaultPushButton(button, hwnd);
      return;
    }
    case ControlKind::Edit: SyncEdit(static_cast<Edit&>(control), hwnd); return;
    case ControlKind::ComboBox: case ControlKind::ListBox: SyncChoices(static_cast<ComboBox&>(control), hwnd); return;
    case ControlKind::Slider: SyncSlider(static_cast<Slider&>(control), hwnd); return;
    case ControlKind::ProgressBar: SyncProgress(static_cast<ProgressBar&>(control), hwnd); return;
    case ControlKind::ListView: SyncList(static_cast<ListView&>(control), hwnd, images); return;
    // Static text and pictures only need their text; the layer draws the rest of them.
    case ControlKind::Static: case ControlKind::Picture: SetText(hwnd, control.GetWindowText()); return;
  }
}

LRESULT CustomDrawList(ListView& list, NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Colours are computed once a paint, before any row is drawn.
      list.ComputeCellColors();
      return CDRF_NOTIFYITEMDRAW;
    // Asking for sub-item notices gives one call per cell, which the next case answers.
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const CellDraw cell = list.CellColors(static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
      HWND hwnd = draw.nmcd.hdr.hwndFrom;
      // A cell without its own colour takes the list's current text or background colour.
      draw.clrText = cell.text ? Ref(*cell.text) : ListView_GetTextColor(hwnd);
      draw.clrTextBk = cell.background ? Ref(*cell.background) : ListView_GetTextBkColor(hwnd);
      // CDRF_NEWFONT tells the control to use the colours just set.
      return CDRF_NEWFONT;
    }
    default: return CDRF_DODEFAULT;
  }
}

}  // namespace ui::win32
