#include "map_window.h"

#include <utility>

#include "panel_libraries.h"
#include "resource.h"
#include "ui/app.h"
#include "ui/image.h"

namespace screenmap {
namespace {

using platform::rawinput::Type;

constexpr unsigned kWalkPeriodMs = 1000;
// The platform queues raw input instead of sending it, so the window reads
// the queue this often.
constexpr unsigned kInputPollMs = 10;

constexpr ui::Color kGrayBrush = ui::Rgb(128, 128, 128);
constexpr ui::Color kPromptColor = ui::Rgb(0, 0, 255);
constexpr ui::Color kCountdownColor = ui::Rgb(255, 255, 255);
constexpr ui::Color kAbortColor = ui::Rgb(255, 0, 0);

// The system's variable-pitch ANSI font, bold, in the given cell size.
ui::Font PromptFont(int size) { return ui::Font{L"MS Sans Serif", size, size, 700}; }

// Touch screens, mice and pens, in the order the tool asks for them.
constexpr std::pair<std::uint16_t, std::uint16_t> kUsages[] = {{0x0D, 0x04}, {0x01, 0x02}, {0x0D, 0x02}};

}  // namespace

MapWindow::MapWindow(std::wstring class_name, PanelCounts panels, int displays)
    : class_name_(std::move(class_name)), panels_(panels), displays_(displays) {
  SetBackground(kGrayBrush);
}

// The handlers of this class must run while it still exists.
MapWindow::~MapWindow() { DestroyWindow(); }

bool MapWindow::CreateOnFirstDisplay() {
  current_display_ = 1;
  if (!Create(nullptr, 0, L"", ui::style::WS_POPUP, CurrentArea(), ui::style::WS_EX_TOPMOST)) return false;
  if (const auto icon = ui::LoadIconResource(IDI_SCREENMAP, 32, 32)) SetIcon(*icon, true);
  if (const auto icon = ui::LoadIconResource(IDI_SCREENMAP_SMALL, 16, 16)) SetIcon(*icon, false);
  if (displays_ > 1) SetTimer(kWalkTimer, kWalkPeriodMs);
  // A failed registration is not reported: the window then waits for Escape.
  for (const auto& [page, usage] : kUsages) platform::rawinput::register_for(page, usage);
  SetTimer(kInputTimer, kInputPollMs);
  raw_devices_.Build(panels_.pct, panels_.resistive);
  ShowWindow(true);
  UpdateWindow();
  return true;
}

ui::Rect MapWindow::CurrentArea() const { return pct::DisplayArea(current_display_ - 1); }

void MapWindow::OnPaint(ui::Canvas& canvas) {
  const ui::Rect area = CurrentArea();
  const int w = area.Width(), h = area.Height();
  canvas.SetBkTransparent(true);
  canvas.SetTextAlign(ui::TextAlign::Center);
  canvas.SetFont(PromptFont(30));
  canvas.SetTextColor(kPromptColor);
  canvas.TextOut({w / 2, h * 4 / 10}, L"Touch me to align.");
  canvas.SetFont(PromptFont(20));
  if (displays_ > 1) {
    canvas.SetTextColor(kCountdownColor);
    canvas.TextOut({w / 2, h * 6 / 10}, countdown_text_);
  }
  canvas.SetTextColor(kAbortColor);
  canvas.TextOut({w / 2, h * 7 / 10}, L"Press [ESC] to abort.");
}

void MapWindow::OnTimer(int id) {
  if (id == kWalkTimer) CountDown();
  if (id == kInputTimer) ReadInput();
}

// Each display shows 3, 2, 1, 0; at the fifth second the window moves on.
void MapWindow::CountDown() {
  if (countdown_ > 0) {
    --countdown_;
    countdown_text_ = std::to_wstring(countdown_);
    Invalidate(true);
    return;
  }
  RestartCountdown();
  if (current_display_ >= 1 && current_display_ <= displays_ - 1) ++current_display_;
  else if (current_display_ == displays_) current_display_ = 1;
  PostMessage(ui::WM_PAINT);
  MoveWindow(CurrentArea(), true);
}

void MapWindow::RestartCountdown() {
  countdown_ = kFirstCountdown;
  countdown_text_ = std::to_wstring(kFirstCountdown);
}

// The displays are read again: the walk covers the displays there are now, and
// the window stands over its display's new rectangle, or over display 1 when
// its own is gone.
void MapWindow::OnDisplayChange() {
  const int before = displays_;
  displays_ = pct::Displays();
  if (current_display_ > displays_) {
    current_display_ = 1;
    RestartCountdown();
  }
  if (displays_ > 1 && before <= 1) SetTimer(kWalkTimer, kWalkPeriodMs);
  if (displays_ <= 1 && before > 1) {
    KillTimer(kWalkTimer);
    RestartCountdown();
  }
  MoveWindow(CurrentArea(), true);
  Invalidate(true);
}

void MapWindow::ReadInput() {
  if (const auto record = platform::rawinput::next_record()) BindTouchedPanel(*record);
}

void MapWindow::BindTouchedPanel(const platform::rawinput::Record& record) {
  if (record.type != Type::Mouse && record.type != Type::Hid) return;
  for (const RawDevice& device : raw_devices_.Devices()) {
    if (device.handle != record.device) continue;
    if (current_display_ < 1) return;
    const int display = current_display_ - 1;
    if (device.kind == PanelKind::Resistive) res::Bind(device.number, display);
    else pct::Bind(device.number, display);
    PostMessage(kBoundMessage);
  }
}

bool MapWindow::OnKeyDown(int vk) {
  if (vk == ui::VK_ESCAPE) DestroyWindow();
  return true;
}

ui::LResult MapWindow::OnUserMessage(unsigned msg, ui::WParam, ui::LParam) {
  if (msg == kBoundMessage) DestroyWindow();
  return 0;
}

// Only Escape or a binding closes the window.
void MapWindow::OnClose() {}

void MapWindow::OnDestroy() {
  KillTimer(kWalkTimer);
  KillTimer(kInputTimer);
  platform::rawinput::unregister_all();
  res::EndDisplay();
  ui::PostQuitMessage(0);
}

}  // namespace screenmap
