// The headless backend, seen from tests: what windows drew, answers for
// message boxes, file dialogs and menus, and running time on the platform
// clock. Controls are driven through their User* operations and
// ui::PressKey; double clicks and context menus through the functions here.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/canvas.h"
#include "ui/window.h"

namespace ui::headless {

struct DrawOp {
  enum class Kind { FillRect, Rectangle, Ellipse, Line, TextOut, DrawText, Edge, FocusRect, Bitmap };
  Kind kind = Kind::FillRect;
  Rect rect;           // the rectangle drawn or written into
  Point from, to;      // lines; TextOut and bitmaps: `from` is the point
  std::wstring text;
  Color color = 0;     // fill colour, or text colour for texts
  Pen pen;
  std::optional<Color> brush;
  Font font;
  bool transparent = false;
  TextAlign align = TextAlign::Left;
  unsigned format = 0;
  Edge edge = Edge::Raised;
  int bitmap_id = 0;
};

// Operations of the window's latest paint, and how many paints it had.
const std::vector<DrawOp>& Drawing(const Window& window);
int PaintCount(const Window& window);

// Answers, used in order; records of what was asked. An unanswered OK box
// gives IDOK, an unanswered Yes/No box IDNO; an unanswered file dialog is
// cancelled; an unanswered menu is dismissed.
void AnswerMessageBox(int answer);
const std::vector<MessageBoxRequest>& MessageBoxes();
void AnswerFileDialog(std::optional<std::wstring> path);
const std::vector<FileDialogRequest>& FileDialogs();
void AnswerMenu(int id);
struct ShownMenu {
  std::vector<MenuItem> items;
  Point point;
  Window::Handle owner = 0;
};
const std::vector<ShownMenu>& Menus();

// The wait cursor as the screen showed it: each change, with its platform clock time.
struct CursorChange {
  bool wait = false;
  std::uint64_t at_ms = 0;
};
const std::vector<CursorChange>& WaitCursorChanges();

// Called when a loop waits with no timer pending (a modal dialog, say); it
// drives the dialog and returns true, or false to give up waiting.
void WhenIdle(std::function<bool()> handler);

// Runs messages and timers for `ms` on the platform clock (on the virtual
// clock this takes no real time).
void RunFor(std::uint64_t ms);

// Forgets answers, records and the idle handler.
void Reset();

void DoubleClick(Window& window, Point client);
void RightClick(Window& window, Point screen);

}  // namespace ui::headless
