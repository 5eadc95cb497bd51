// Process-wide services of the dialog layer: the backend, the message loop,
// message boxes, file dialogs, context menus and the wait cursor.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog_manager.h"
#include "ui/geometry.h"
#include "ui/image.h"

namespace ui {

class Backend;
class Window;

// Chosen once per process, before the first window; headless unless set.
void UseBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// The thread that created the first window (or called UseBackend).
bool OnGuiThread();
// Runs `task` on the GUI thread and waits for it (at once when already there).
void RunOnGuiThread(const std::function<void()>& task);

// Handles everything due now: cross-thread calls, posted messages in order,
// due timers, then paints of invalidated windows.
void PumpMessages();
// Runs messages until `done` (checked after every pass), waiting for timers
// on the platform clock in between.
void RunUntil(const std::function<bool()>& done);
// The main loop: until PostQuitMessage; returns its code.
int RunMessageLoop();
void PostQuitMessage(int code);

// The caption of message boxes.
void SetAppName(std::wstring name);
const std::wstring& AppName();

enum MessageBoxType : unsigned {
  MB_OK = 0x0, MB_YESNO = 0x4,
  MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40,
  MB_ICONERROR = MB_ICONHAND, MB_ICONWARNING = MB_ICONEXCLAMATION, MB_ICONINFORMATION = MB_ICONASTERISK,
  MB_ICONMASK = 0xF0,
};
// The icon a message box shows, from its MB_ICON* flags; a box without one shows none.
enum class MessageBoxIcon { None, Error, Question, Warning, Information };
MessageBoxIcon IconOf(unsigned type);
struct MessageBoxRequest {
  std::wstring text;
  std::wstring caption;
  unsigned type = MB_OK;
};
// IDOK, IDYES or IDNO.
int MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption, unsigned type = MB_OK);

struct FileDialogRequest {
  bool open = true;              // else save
  std::wstring filter;           // "bin File (*.bin)|*.bin||"
  std::wstring initial_dir;
  std::wstring default_ext;
  std::wstring file_name;
  bool hide_read_only = false;
  bool overwrite_prompt = false;
};
// The chosen path, or nullopt when cancelled.
std::optional<std::wstring> FileDialog(Window* owner, const FileDialogRequest& request);
// "text (*.a)|*.a|...||" as (description, pattern) pairs.
std::vector<std::pair<std::wstring, std::wstring>> ParseFilter(const std::wstring& filter);

struct MenuItem {
  int id = 0;
  std::wstring text;
  std::optional<Bitmap> bitmap;
  bool checked = false;
};
// A popup menu at a screen point; the chosen item's id is sent as a command
// (OnCommand(id, 0)) to `owner`. Returns the id, or 0 when dismissed.
int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner);

// The wait cursor, counted: shown while begins outnumber ends. Any thread;
// the backend hears of it on the GUI thread, and the caller does not wait.
void BeginWaitCursor();
void EndWaitCursor();
bool WaitCursorShown();
// The wait cursor for as long as it lives: around a long call on the GUI
// thread, which leaves the window unanswered meanwhile. Input made then is
// not lost: it runs afterwards, in order, as Windows delivers it.
class WaitCursor {
 public:
  WaitCursor() { BeginWaitCursor(); }
  ~WaitCursor() { EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ui
