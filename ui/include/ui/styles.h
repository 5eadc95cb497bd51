// Window and control style bits, with the values of the resource-script names.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

using Style = std::uint32_t;

namespace style {
// Windows
constexpr Style WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_MINIMIZE = 0x20000000,
                WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000, WS_CLIPSIBLINGS = 0x04000000,
                WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000,
                WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000,
                WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000,
                WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000,
                WS_MAXIMIZEBOX = 0x00010000;
// Extended styles go in a window's separate ex_style word (GetExStyle, ControlTemplate::ex_style),
// so their values may equal ordinary style bits without clashing: WS_EX_TRANSPARENT and
// ES_PASSWORD are both 0x20.
constexpr Style WS_EX_DLGMODALFRAME = 0x1, WS_EX_TOPMOST = 0x8, WS_EX_TRANSPARENT = 0x20,
                WS_EX_TOOLWINDOW = 0x80, WS_EX_WINDOWEDGE = 0x100, WS_EX_CLIENTEDGE = 0x200,
                WS_EX_STATICEDGE = 0x20000, WS_EX_APPWINDOW = 0x40000;
// Dialogs
constexpr Style DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_FIXEDSYS = 0x8, DS_3DLOOK = 0x4,
                DS_CONTROL = 0x400, DS_CENTER = 0x800, DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;
// Static
constexpr Style SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BLACKFRAME = 0x7,
                SS_OWNERDRAW = 0xD, SS_BITMAP = 0xE, SS_ETCHEDFRAME = 0x12, SS_TYPEMASK = 0x1F,
                SS_NOPREFIX = 0x80, SS_NOTIFY = 0x100, SS_CENTERIMAGE = 0x200, SS_REALSIZEIMAGE = 0x800,
                SS_SUNKEN = 0x1000;
// Buttons
constexpr Style BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3,
                BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7,
                BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20,
                BS_BITMAP = 0x80, BS_LEFT = 0x100, BS_RIGHT = 0x200, BS_CENTER = 0x300, BS_TOP = 0x400,
                BS_BOTTOM = 0x800, BS_VCENTER = 0xC00, BS_PUSHLIKE = 0x1000, BS_MULTILINE = 0x2000,
                BS_NOTIFY = 0x4000, BS_FLAT = 0x8000;
// Edit
constexpr Style ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_PASSWORD = 0x20,
                ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_NUMBER = 0x2000;
// Combo box and list box
constexpr Style CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_SORT = 0x100,
                CBS_HASSTRINGS = 0x200, CBS_AUTOHSCROLL = 0x40, CBS_NOINTEGRALHEIGHT = 0x400;
// Control style bits are specific to each class and reuse the same low values. LBS_NOTIFY and
// CBS_SIMPLE are both 0x1, so a style word means something only together with the kind of control
// that carries it.
constexpr Style LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_NOINTEGRALHEIGHT = 0x100;
// List view
constexpr Style LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3,
                LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8, LVS_SORTASCENDING = 0x10,
                LVS_ALIGNLEFT = 0x800, LVS_NOSCROLL = 0x2000, LVS_NOCOLUMNHEADER = 0x4000,
                LVS_NOSORTHEADER = 0x8000;
// These are a list view's extended styles, a set of their own. Their values collide with the plain
// LVS_ bits (LVS_EX_GRIDLINES and LVS_REPORT are both 0x1), so the two sets cannot share one style
// word and stay told apart.
constexpr Style LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20;
// Slider and progress bar
constexpr Style TBS_AUTOTICKS = 0x1, TBS_VERT = 0x2, TBS_HORZ = 0x0, TBS_TOP = 0x4, TBS_BOTTOM = 0x0,
                TBS_BOTH = 0x8, TBS_NOTICKS = 0x10, TBS_ENABLESELRANGE = 0x20, TBS_NOTHUMB = 0x80,
                TBS_TOOLTIPS = 0x100;
// Vertical is a different bit here than for sliders: PBS_VERTICAL is 0x4, where TBS_VERT is 0x2
// and 0x4 is TBS_TOP. Reusing the slider constant on a progress bar would set PBS_SMOOTH's
// neighbour instead of making it vertical.
constexpr Style PBS_SMOOTH = 0x1, PBS_VERTICAL = 0x4;
}  // namespace style

// The value of a resource-script style name (WS_CHILD, BS_OWNERDRAW, ...), if it is one.
std::optional<Style> StyleByName(std::string_view name);

}  // namespace ui
