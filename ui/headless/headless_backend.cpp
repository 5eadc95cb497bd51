// Headless backend: no display. Text is measured with fixed metrics derived
// from the font size (Chinese characters two columns wide), paints are
// recorded, modal questions are answered from the test's script, and waits
// follow the platform clock.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "../src/loop.h"
#include "platform/os.h"
#include "ui/backend.h"
#include "ui/headless.h"

namespace ui {

namespace {

using headless::DrawOp;

// The cell comes from the font height (11 when unset), and the average width comes from the cell
// unless the font fixes one, never going below 1. Height 11 gives cell (66 + 2) / 5 = 13 and width
// (117 + 10) / 20 = 6.
FontMetrics HeadlessMetrics(const Font& font) {
  int em = font.height > 0 ? font.height : 11;
  int cell = (em * 6 + 2) / 5;
  int width = font.width > 0 ? font.width : std::max(1, (cell * 9 + 10) / 20);
  return {width, cell};
}

// Chinese, Japanese and Korean characters and full-width forms take two
// columns, as in every font that has them.
bool Wide(wchar_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

// Width is the longest line in columns times the average width, and height is the line count times
// the cell. With the default font, two narrow characters, a newline and one wide character give 2
// lines and 2 columns, which is {12, 26}. Empty text still counts as one line: {0, 13}.
Size HeadlessExtent(const Font& font, std::wstring_view text) {
  FontMetrics m = HeadlessMetrics(font);
  int lines = 1, longest = 0, current = 0;
  for (wchar_t c : text) {
    if (c == L'\n') {
      ++lines;
      current = 0;
    } else {
      current += Wide(c) ? 2 : 1;
      longest = std::max(longest, current);
    }
  }
  return {longest * m.avg_char_width, lines * m.height};
}

// Instead of drawing pixels, it appends each primitive as a DrawOp to a vector it does not own.
// Each op is stamped with the pen, brush, font, background mode and alignment current at the call.
class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(std::vector<DrawOp>& ops) : ops_(ops) {}

  void FillRect(const Rect& r, Color color) override {
    DrawOp op = Op(DrawOp::Kind::FillRect);
    op.rect = r;
    op.color = color;
    ops_.push_back(op);
  }
  void Rectangle(const Rect& r) override { Shape(DrawOp::Kind::Rectangle, r); }
  void Ellipse(const Rect& r) override { Shape(DrawOp::Kind::Ellipse, r); }
  void TextOut(Point p, std::wstring_view text) override {
    DrawOp op = Op(DrawOp::Kind::TextOut);
    op.from = p;
    op.text = text;
    op.color = text_color();
    Size s = GetTextExtent(text);
    // The op's rectangle is the measured text placed by alignment. Centring "1" at x = 50 with the
    // default font (width 6) starts it at 47; p.y is always its top.
    int left = align() == TextAlign::Center ? p.x - s.cx / 2 : align() == TextAlign::Right ? p.x - s.cx : p.x;
    op.rect = {left, p.y, left + s.cx, p.y + s.cy};
    ops_.push_back(op);
  }
  // Unlike TextOut, this keeps the given rectangle and format as they are, without measuring the
  // text.
  void DrawText(const Rect& r, std::wstring_view text, unsigned format) override {
    DrawOp op = Op(DrawOp::Kind::DrawText);
    op.rect = r;
    op.text = text;
    op.color = text_color();
    op.format = format;
    ops_.push_back(op);
  }
  Size GetTextExtent(std::wstring_view text) override { return HeadlessExtent(font(), text); }
  void DrawEdge(const Rect& r, Edge edge) override {
    DrawOp op = Op(DrawOp::Kind::Edge);
    op.rect = r;
    op.edge = edge;
    ops_.push_back(op);
  }
  void DrawFocusRect(const Rect& r) override {
    DrawOp op = Op(DrawOp::Kind::FocusRect);
    op.rect = r;
    ops_.push_back(op);
  }
  void DrawBitmap(Point p, const Bitmap& image) override {
    DrawOp op = Op(DrawOp::Kind::Bitmap);
    op.from = p;
    op.rect = {p.x, p.y, p.x + image.width, p.y + image.height};
    op.bitmap_id = image.resource_id;
    ops_.push_back(op);
  }

 protected:
  // Reached through Canvas::LineTo, which passes the current position and then moves it.
  void Line(Point from, Point to) override {
    DrawOp op = Op(DrawOp::Kind::Line);
    op.from = from;
    op.to = to;
    ops_.push_back(op);
  }

 private:
  DrawOp Op(DrawOp::Kind kind) const {
    DrawOp op;
    op.kind = kind;
    op.pen = pen();
    op.brush = brush();
    op.font = font();
    op.transparent = transparent();
    op.align = align();
    return op;
  }
  void Shape(DrawOp::Kind kind, const Rect& r) {
    DrawOp op = Op(kind);
    op.rect = r;
    ops_.push_back(op);
  }

  std::vector<DrawOp>& ops_;
};

// Everything the headless backend records, plus every scripted answer. Per-window data is keyed by
// handle, and answers are queues consumed front first.
struct Script {
  std::map<Window::Handle, std::vector<DrawOp>> drawings;
  std::map<Window::Handle, int> paint_counts;
  std::deque<int> box_answers;
  std::vector<MessageBoxRequest> boxes;
  std::deque<std::optional<std::wstring>> file_answers;
  std::vector<FileDialogRequest> file_dialogs;
  std::deque<int> menu_answers;
  std::vector<headless::ShownMenu> menus;
  std::function<bool()> idle;
  std::vector<headless::CursorChange> cursor_changes;
};

// A function-local static, built on first use and shared by the backend and the headless::
// functions, so it outlives any single backend object.
Script& Recorded() {
  static Script script;
  return script;
}

class HeadlessBackend : public Backend {
 public:
  FontMetrics Metrics(const Font& font) override { return HeadlessMetrics(font); }
  Size TextExtent(const Font& font, std::wstring_view text) override { return HeadlessExtent(font, text); }
  bool LoopPaints() const override { return true; }

  void PaintWindow(Window& window) override {
    // Each paint replaces the window's previous operations, so Drawing shows only the latest paint
    // while PaintCount keeps counting. The map reference stays valid when entries for other
    // windows are added.
    auto& ops = Recorded().drawings[window.GetHandle()];
    ops.clear();
    RecordingCanvas canvas(ops);
    window.Paint(canvas);
    ++Recorded().paint_counts[window.GetHandle()];
  }

  // Dropping both entries means a destroyed window leaves no drawing or count behind.
  void WindowDestroyed(Window& window) override {
    Recorded().drawings.erase(window.GetHandle());
    Recorded().paint_counts.erase(window.GetHandle());
  }

  int MessageBox(Window*, const MessageBoxRequest& request) override {
    Recorded().boxes.push_back(request);
    if (!Recorded().box_answers.empty()) {
      int answer = Recorded().box_answers.front();
      Recorded().box_answers.pop_front();
      return answer;
    }
    // Without a scripted answer, a yes/no box gets IDNO and any other box gets IDOK.
    return (request.type & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
  }

  std::optional<std::wstring> FileDialog(Window*, const FileDialogRequest& request) override {
    Recorded().file_dialogs.push_back(request);
    // An empty queue answers as a cancel, and a queued nullopt does the same for one dialog.
    if (Recorded().file_answers.empty()) return std::nullopt;
    auto answer = Recorded().file_answers.front();
    Recorded().file_answers.pop_front();
    return answer;
  }

  int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner) override {
    Recorded().menus.push_back({items, screen, owner.GetHandle()});
    // With no answer queued, 0 reports the menu as dismissed.
    if (Recorded().menu_answers.empty()) return 0;
    int id = Recorded().menu_answers.front();
    Recorded().menu_answers.pop_front();
    return id;
  }

  void WaitCursorChanged(bool shown) override { Recorded().cursor_changes.push_back({shown, platform::os::now_ms()}); }

  // Under a virtual clock, a deadline is reached by moving the clock to it and returning at once.
  // Without a deadline, an idle handler, when set, decides whether anything can still arrive.
  // Otherwise it sleeps until Wake or the deadline, with a past deadline waiting 0 ms. It returns
  // false only when there was no deadline and no Wake came within kGiveUpMs.
  bool WaitForEvents(std::optional<std::uint64_t> deadline) override {
    std::uint64_t now = platform::os::now_ms();
    if (deadline && platform::os::virtual_clock()) {
      if (*deadline > now) platform::os::advance_clock(*deadline - now);
      return true;
    }
    if (!deadline && Recorded().idle) return Recorded().idle();
    std::unique_lock lock(mutex_);
    auto wait = std::chrono::milliseconds(deadline ? (*deadline > now ? *deadline - now : 0) : kGiveUpMs);
    // The predicate catches a Wake that happened before the wait began, and clearing woken_
    // afterwards makes the next wait block again.
    bool woke = cv_.wait_for(lock, wait, [this] { return woken_; });
    woken_ = false;
    return woke || deadline.has_value();
  }

  // Notifying after the lock is released still reaches the waiter, since it reads woken_ under the
  // same lock.
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    cv_.notify_all();
  }

 private:
  static constexpr std::uint64_t kGiveUpMs = 5000;  // nothing can come: another thread's call at most
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace headless {

// operator[] inserts an empty entry for a window never painted, so Drawing returns an empty list
// and PaintCount returns 0. The returned reference lasts until that window's next paint or its
// destruction.
const std::vector<DrawOp>& Drawing(const Window& window) { return Recorded().drawings[window.GetHandle()]; }
int PaintCount(const Window& window) { return Recorded().paint_counts[window.GetHandle()]; }
void AnswerMessageBox(int answer) { Recorded().box_answers.push_back(answer); }
const std::vector<MessageBoxRequest>& MessageBoxes() { return Recorded().boxes; }
void AnswerFileDialog(std::optional<std::wstring> path) { Recorded().file_answers.push_back(std::move(path)); }
const std::vector<FileDialogRequest>& FileDialogs() { return Recorded().file_dialogs; }
void AnswerMenu(int id) { Recorded().menu_answers.push_back(id); }
const std::vector<ShownMenu>& Menus() { return Recorded().menus; }
void WhenIdle(std::function<bool()> handler) { Recorded().idle = std::move(handler); }
const std::vector<CursorChange>& WaitCursorChanges() { return Recorded().cursor_changes; }

// Pumps at least once, even for 0 ms, then jumps to the next due timer or to the end, whichever
// comes first. With ms = 100 and a one-shot timer due in 30, it pumps, advances 30, pumps the
// timer, advances 70, pumps and returns.
void RunFor(std::uint64_t ms) {
  std::uint64_t end = platform::os::now_ms() + ms;
  for (;;) {
    PumpMessages();
    std::uint64_t now = platform::os::now_ms();
    if (now >= end) return;
    std::uint64_t next = std::min(detail::NextTimerDue().value_or(end), end);
    // A timer that is already due is handled by going straight back to PumpMessages.
    if (next <= now) continue;
    if (platform::os::virtual_clock()) platform::os::advance_clock(next - now);
    else platform::os::sleep_ms(static_cast<std::uint32_t>(next - now));
  }
}

// Clears the scripted answers, the recorded requests, the idle handler and the cursor log, but
// keeps drawings and paint counts.
void Reset() {
  Script& s = Recorded();
  s.box_answers.clear();
  s.boxes.clear();
  s.file_answers.clear();
  s.file_dialogs.clear();
  s.menu_answers.clear();
  s.menus.clear();
  s.idle = nullptr;
  s.cursor_changes.clear();
}

// Both call the window's handlers directly, bypassing the message loop. RightClick takes a screen
// point, while DoubleClick takes a client point.
void DoubleClick(Window& window, Point client) { window.LButtonDblClk(client); }
void RightClick(Window& window, Point screen) { window.ContextMenu(screen); }

}  // namespace headless

}  // namespace ui
