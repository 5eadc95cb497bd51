// The settings program on the Qt backend (offscreen), used as a person at the
// screen uses it: every click, drag and key goes in as Qt's own input event
// at a point of the window, and reaches whatever widget Qt finds there. The
// machine is the frame fixture's fresh simulated one, on the virtual clock.
#pragma once
#include <QPointer>
#include <QString>
#include <Qt>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_fixture.h"

class QPoint;
class QTimer;
class QWidget;
class QWindow;

// The two controller families, for tests that run on both.
enum class Family { Pct, Resistive };
std::string FamilyName(const ::testing::TestParamInfo<Family>& info);

// One click of a page's control and the value it leaves on the machine.
struct ClickStep {
  const char* name;
  int control;
  std::function<int()> stored;
  int expected;
  std::function<void()> before = {};  // answers for what the click opens, say
};

// A page's slider, the edit that shows its value, and where its value lands.
struct SliderCase {
  const char* name;
  int slider, edit;
  int drag_to;
  std::function<int()> stored;             // the machine's value, in slider positions
  std::function<std::wstring(int)> shown;  // the edit's text for a position
  std::function<int(int)> kept = {};       // what the controller keeps of a position, when it narrows the range
};

class DesktopTest : public FrameTest {
 protected:
  DesktopTest();
  ~DesktopTest() override;
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Qt's events and the program's messages, until the window has settled.
  void Settle();
  void RunFor(std::uint64_t ms) override;

  // A controller plugged, the program started with it active, and the page
  // of function-list row `row` chosen; returns the controller's id.
  std::string PlugAndChoose(const nlohmann::json& controller, int row);

  // The widget the user sees for a window; fails the test when it has none.
  QWidget* WidgetFor(const ui::Window& window) const;

  // Input at a point of a control (its centre unless given), delivered
  // through the control's top-level window as the window system would.
  void Click(const ui::Window& control);
  void Click(const ui::Window& control, QPoint at);
  void DoubleClick(const ui::Window& control, QPoint at);
  void RightClick(const ui::Window& control);
  // Presses the thumb of a slider, drags it to the pixel nearest `position`
  // and lets go; returns the position at that pixel.
  int Drag(const ui::Window& slider, int position);
  // A key pressed and let go with `control` focused.
  void Key(const ui::Window& control, Qt::Key key);
  // Text typed into a focused edit, key by key.
  void Type(const ui::Window& edit, const QString& text);
  // Keys typed at a window as it has just come up, reaching whatever control
  // of it has the focus (nothing gives the focus first).
  void TypeAtWindow(const ui::Window& window, const QString& text);
  void KeyAtWindow(const ui::Window& window, Qt::Key key);
  // The program's timers and Qt's events until `window` is hidden (a transfer, say).
  void RunWhileShown(const ui::Window& window);

  // Clicks on a page's buttons, radio buttons and check boxes, each leaving
  // its value on the machine; the screen shows every button as the program holds it.
  void ExpectClicksTakeEffect(ui::Dialog& page, const std::vector<ClickStep>& steps);
  // A slider dragged by mouse, then moved by each key a trackbar takes
  // (arrows by one, Page Up/Down by a fifth of the range, Home and End to the
  // ends); after every move the machine holds the new position and the edit
  // beside the slider shows it.
  void ExpectSliderWorks(ui::Dialog& page, const SliderCase& c);
  // The colour on the screen (0xRRGGBB) at the middle of a window.
  unsigned ColourAt(const ui::Window& window);

  // FrameTest's input, given through Qt.
  void ClickControl(ui::Dialog& page, int id) override;
  void ReleaseSlider(ui::Dialog& page, int id, int position) override;
  void RepaintPage(ui::Dialog& page) override;
  void ClickRow(int row) override;
  int PaintCount(const ui::Window& window) const override;
  void ClickButton(int k) override;

  // Answers for the next modal dialog or menu the program opens, as a person
  // would give them; each is used once, in order. What the message boxes
  // said is kept in `message_boxes`, the file types the file dialogs offered
  // in `file_types`.
  enum class Reply { Ok, Yes, No };
  void AnswerMessageBox(Reply reply);
  void AnswerFileDialog(const std::filesystem::path& path);
  void AnswerMenuItem(int index);
  std::vector<std::wstring> message_boxes;
  std::vector<std::wstring> file_types;

 private:
  using Answer = std::function<void(QWidget*)>;
  void Expect(Answer answer);
  // Gives the next answer to a dialog or menu that waits for one; one that
  // nobody expected fails the test and is closed.
  void AnswerWaitingDialog();
  // Mouse input at a point of a widget, through its top-level window.
  void Mouse(QWidget* widget, QPoint at, const std::function<void(QWindow*, QPoint in_window)>& send);
  // Keys sent to a control's widget once it has the focus.
  void KeysTo(const ui::Window& control, const std::function<void(QWidget*)>& press);

  std::deque<Answer> answers_;
  QPointer<QWidget> answered_;
  std::unique_ptr<QTimer> watch_;
};
