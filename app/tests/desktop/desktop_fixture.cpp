/*
 * Drives the program's Qt widgets the way a person would, for the desktop tests. Each click, drag
 * or key goes through the top-level window at the spot a user would hit, after checking that the
 * intended widget is visible, enabled and not covered. Settle pumps both Qt's event loop and the
 * program's own message queue between inputs. A 1 ms timer answers modal dialogs and menus from a
 * queue that Expect and the Answer helpers fill. An unexpected dialog fails the test and is
 * closed, and answers left over fail it at teardown. The Expect helpers compare what the screen
 * shows with what the program and the controller hold.
 */
#include "desktop_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "AppState.h"
#include "resource.h"
#include "ui/headless.h"
#include "ui/qt_backend.h"
#include "velmora_test/qt_offscreen.h"

namespace {

// The style option a slider paints itself with, from its own protected member.
struct SliderOption : QSlider {
  // Taking initStyleOption's address through this derived class reaches the protected member; it
  // is then called on the given slider, which is never a SliderOption.
  static QStyleOptionSlider Of(const QSlider& slider) {
    QStyleOptionSlider option;
    (slider.*(&SliderOption::initStyleOption))(&option);
    return option;
  }
};

// Where a user clicks a control: a check box or radio button on its box, anything else in its middle.
QPoint ClickPoint(const QWidget& widget) {
  // PM_CustomBase serves only as the mark for a widget without an indicator.
  const QStyle::PixelMetric box = qobject_cast<const QCheckBox*>(&widget)      ? QStyle::PM_IndicatorWidth
                                  : qobject_cast<const QRadioButton*>(&widget) ? QStyle::PM_ExclusiveIndicatorWidth
                                                                               : QStyle::PM_CustomBase;
  if (box == QStyle::PM_CustomBase) return widget.rect().center();
  // Half the indicator width plus one, at mid height: with a 13-pixel box the click lands at x 7.
  return {widget.style()->pixelMetric(box, nullptr, &widget) / 2 + 1, widget.height() / 2};
}

std::string Describe(const QWidget* widget) {
  if (!widget) return "nothing";
  std::string d = widget->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(widget)) d += " \"" + b->text().toStdString() + "\"";
  return d;
}

}  // namespace

std::string FamilyName(const ::testing::TestParamInfo<Family>& info) {
  return info.param == Family::Pct ? "Pct" : "Resistive";
}

DesktopTest::DesktopTest() = default;
DesktopTest::~DesktopTest() = default;

void DesktopTest::SetUpTestSuite() { velmora_test::InstallQt(); }

void DesktopTest::SetUp() {
  FrameTest::SetUp();
  watch_ = std::make_unique<QTimer>();
  // The timer polls for a menu or modal dialog, since those run their own event loop while the
  // test is still inside the call that opened them.
  QObject::connect(watch_.get(), &QTimer::timeout, [this] { AnswerWaitingDialog(); });
  watch_->start(1);
}

void DesktopTest::TearDown() {
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " answer(s) prepared for dialogs that never opened";
  // The timer stops before the frame is torn down, so no answer is given during teardown; Settle
  // then drains what the teardown posted.
  watch_.reset();
  FrameTest::TearDown();
  Settle();
}

void DesktopTest::Settle() {
  // A few rounds: a posted message may invalidate, a paint may change a control.
  for (int round = 0; round < 6; ++round) {
    QCoreApplication::processEvents();
    ui::PumpMessages();
  }
}

void DesktopTest::RunFor(std::uint64_t ms) {
  constexpr std::uint64_t kSlice = 50;
  // Time advances in slices of at most 50 ms with a Settle after each: 120 ms runs as 50, 50 and
  // 20.
  for (std::uint64_t done = 0; done < ms; done += kSlice) {
    ui::headless::RunFor(std::min(kSlice, ms - done));
    Settle();
  }
}

std::string DesktopTest::PlugAndChoose(const nlohmann::json& controller, int row) {
  const std::string id = plug(controller);
  StartWithDevices();
  // The plugged controller must become device 1 before its row is clicked.
  EXPECT_EQ(ActiveDevice, 1);
  ClickRow(row);
  return id;
}

QWidget* DesktopTest::WidgetFor(const ui::Window& window) const {
  QWidget* widget = ui::qt::WidgetOf(window);
  EXPECT_NE(widget, nullptr) << "window " << window.GetDlgCtrlID() << " has no widget";
  return widget;
}

void DesktopTest::Mouse(QWidget* widget, QPoint at, const std::function<void(QWindow*, QPoint)>& send) {
  if (!widget) return;
  Settle();
  QWidget* top = widget->window();
  // Points are converted to the top window's coordinates and the event is sent to its QWindow, so
  // Qt routes it as it would a real pointer; the hit test fails the test when another widget would
  // receive it.
  const QPoint in_window = widget->mapTo(top, at);
  QWidget* hit = top->childAt(in_window);
  EXPECT_TRUE(hit == widget || widget->isAncestorOf(hit))
      << "the pointer at (" << in_window.x() << ", " << in_window.y() << ") meant for " << Describe(widget)
      << " is over " << Describe(hit);
  EXPECT_TRUE(widget->isVisible() && widget->isEnabled()) << Describe(widget) << " cannot be used";
  send(top->windowHandle(), in_window);
  Settle();
}

void DesktopTest::Click(const ui::Window& control) {
  if (QWidget* widget = WidgetFor(control)) Click(control, ClickPoint(*widget));
}

void DesktopTest::Click(const ui::Window& control, QPoint at) {
  Mouse(WidgetFor(control), at, [](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); });
}

void DesktopTest::DoubleClick(const ui::Window& control, QPoint at) {
  Mouse(WidgetFor(control), at, [](QWindow* w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); });
}

void DesktopTest::RightClick(const ui::Window& control) {
  QWidget* widget = WidgetFor(control);
  if (!widget) return;
  Mouse(widget, widget->rect().center(), [](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::RightButton, {}, p); });
}

int DesktopTest::Drag(const ui::Window& slider, int position) {
  auto* s = qobject_cast<QSlider*>(WidgetFor(slider));
  EXPECT_NE(s, nullptr) << "control " << slider.GetDlgCtrlID() << " is no slider";
  if (!s) return 0;
  Settle();
  const QStyleOptionSlider option = SliderOption::Of(*s);
  const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, s);
  const QRect thumb = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
  // The thumb's left edge travels from the groove's left to its right less the thumb width; span
  // is that travel in pixels, and pixel is where position puts the edge.
  const int span = groove.right() - thumb.width() + 1 - groove.x();
  const int pixel = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), position, span);
  const QPoint from = thumb.center();
  // The target keeps the pointer's offset inside the thumb, so the thumb's left edge lands at
  // pixel.
  const QPoint to(groove.x() + pixel + (from.x() - thumb.x()), from.y());
  Mouse(s, from, [&](QWindow* w, QPoint p) {
    // p is from in window coordinates, so offset carries each widget point there.
    const QPoint offset = p - from;
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    constexpr int kSteps = 4;  // the thumb follows the pointer on its way
    for (int k = 1; k <= kSteps; ++k) {
      // Four moves with a Settle after each, so the slider sees the thumb travel instead of a
      // jump.
      QTest::mouseMove(w, offset + from + (to - from) * k / kSteps);
      Settle();
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, offset + to);
  });
  // The value the thumb pixel stands for, which can differ from position by rounding;
  // ExpectSliderWorks allows 1% of the range.
  return QStyle::sliderValueFromPosition(s->minimum(), s->maximum(), pixel, span);
}

void DesktopTest::KeysTo(const ui::Window& control, const std::function<void(QWidget*)>& press) {
  QWidget* widget = WidgetFor(control);
  if (!widget) return;
  Settle();
  // Keys go to the focused widget, so the control takes focus first.
  widget->setFocus(Qt::TabFocusReason);
  press(widget);
  Settle();
}

void DesktopTest::Key(const ui::Window& control, Qt::Key key) {
  KeysTo(control, [key](QWidget* widget) { QTest::keyClick(widget, key); });
}

void DesktopTest::Type(const ui::Window& edit, const QString& text) {
  KeysTo(edit, [&text](QWidget* widget) { QTest::keyClicks(widget, text); });
}

void DesktopTest::TypeAtWindow(const ui::Window& window, const QString& text) {
  QWidget* widget = WidgetFor(window);
  if (!widget) return;
  Settle();
  // Keys go to the top window and so to whichever widget has focus there; each character is sent
  // as its Latin-1 code.
  for (const QChar c : text) QTest::keyClick(widget->window()->windowHandle(), c.toLatin1());
  Settle();
}

void DesktopTest::KeyAtWindow(const ui::Window& window, Qt::Key key) {
  QWidget* widget = WidgetFor(window);
  if (!widget) return;
  Settle();
  QTest::keyClick(widget->window()->windowHandle(), key);
  Settle();
}

void DesktopTest::RunWhileShown(const ui::Window& window) {
  constexpr int kLongest = 600;  // tenths of a second: a minute of the platform clock
  // Up to 600 rounds of 100 ms of platform time, stopping as soon as the window is hidden.
  for (int tenth = 0; tenth < kLongest && window.IsShown(); ++tenth) RunFor(100);
  EXPECT_FALSE(window.IsShown()) << "still shown after a minute";
}

void DesktopTest::ClickControl(ui::Dialog& page, int id) { Click(*page.GetDlgItem(id)); }

void DesktopTest::ReleaseSlider(ui::Dialog& page, int id, int position) { Drag(*page.GetDlgItem(id), position); }

void DesktopTest::RepaintPage(ui::Dialog& page) {
  page.Invalidate(true);
  Settle();
}

void DesktopTest::ClickRow(int row) {
  auto* tree = qobject_cast<QTreeWidget*>(WidgetFor(*dlg->GetDlgItem(IDC_FUNCTION_LIST)));
  ASSERT_NE(tree, nullptr);
  Settle();
  QTreeWidgetItem* item = tree->topLevelItem(row);
  ASSERT_NE(item, nullptr) << "no row " << row;
  // The row's centre is in viewport coordinates and is mapped into the tree's own for Mouse.
  const QPoint at = tree->viewport()->mapTo(tree, tree->visualItemRect(item).center());
  Mouse(tree, at, [](QWindow* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); });
}

void DesktopTest::ClickButton(int k) {
  // k counts the device buttons from 1.
  ASSERT_LE(k, static_cast<int>(dlg->pm_devices.size()));
  Click(*dlg->pm_devices.at(static_cast<std::size_t>(k - 1)));
}

void DesktopTest::Expect(Answer answer) { answers_.push_back(std::move(answer)); }

void DesktopTest::AnswerWaitingDialog() {
  // Menus and modal dialogs wait for an answer; other pop-ups (a completer's list) belong to them.
  QWidget* waiting = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!waiting) waiting = QApplication::activeModalWidget();
  // answered_ keeps a dialog that stays open over several timer ticks from taking a second answer.
  if (!waiting || waiting == answered_) return;
  answered_ = waiting;
  if (answers_.empty()) {
    ADD_FAILURE() << "an unexpected " << Describe(waiting) << " opened";
    // The unexpected dialog is closed so the test goes on instead of waiting on it.
    waiting->close();
    return;
  }
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(waiting);
}

void DesktopTest::AnswerMessageBox(Reply reply) {
  Expect([this, reply](QWidget* waiting) {
    auto* box = qobject_cast<QMessageBox*>(waiting);
    ASSERT_NE(box, nullptr) << "expected a message box, not " << Describe(waiting);
    // The box's text is kept in message_boxes for later checks.
    message_boxes.push_back(box->text().toStdWString());
    // Any reply other than Yes or No presses Ok.
    const auto which = reply == Reply::Yes ? QMessageBox::Yes : reply == Reply::No ? QMessageBox::No : QMessageBox::Ok;
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr) << "the box has no such button: " << box->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  });
}

void DesktopTest::AnswerFileDialog(const std::filesystem::path& path) {
  Expect([this, path](QWidget* waiting) {
    auto* dialog = qobject_cast<QFileDialog*>(waiting);
    ASSERT_NE(dialog, nullptr) << "expected a file dialog, not " << Describe(waiting);
    // The offered file types are kept in file_types.
    for (const QString& type : dialog->nameFilters()) file_types.push_back(type.toStdWString());
    // The folder as a person reaches it, then the name typed and the dialog's button pressed.
    dialog->setDirectory(QString::fromStdString(path.parent_path().string()));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(name && buttons);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QString::fromStdString(path.filename().string()));
    // The list the completer opened while typing is hidden, so that the button click reaches the
    // dialog.
    if (QCompleter* completer = name->completer()) completer->popup()->hide();
    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
    QTest::mouseClick(buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible()) << "the dialog did not take " << path;
    if (dialog->isVisible()) dialog->reject();  // the test fails instead of waiting forever
  });
}

void DesktopTest::AnswerMenuItem(int index) {
  Expect([index](QWidget* waiting) {
    auto* menu = qobject_cast<QMenu*>(waiting);
    ASSERT_NE(menu, nullptr) << "expected a menu, not " << Describe(waiting);
    ASSERT_LT(index, menu->actions().size());
    // The click lands at the centre of the index-th action; separators count as actions.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(index)).center());
  });
}

void DesktopTest::ExpectClicksTakeEffect(ui::Dialog& page, const std::vector<ClickStep>& steps) {
  for (const ClickStep& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.before) step.before();
    Click(*page.GetDlgItem(step.control));
    // Each step's stored value is checked right after its click, then every checkable button's
    // shown state against the state the program holds.
    EXPECT_EQ(step.stored(), step.expected);
    for (ui::Window* child : page.Children()) {
      auto* shown = qobject_cast<QAbstractButton*>(ui::qt::WidgetOf(*child));
      if (!shown || !shown->isCheckable()) continue;
      EXPECT_EQ(shown->isChecked(), static_cast<ui::Button*>(child)->GetCheck() != 0)
          << "button " << child->GetDlgCtrlID() << " shows another state than the program holds";
    }
  }
}

void DesktopTest::ExpectSliderWorks(ui::Dialog& page, const SliderCase& c) {
  SCOPED_TRACE(c.name);
  const auto& slider = page.Item<ui::Slider>(c.slider);
  auto* shown = qobject_cast<QSlider*>(WidgetFor(slider));
  ASSERT_NE(shown, nullptr);
  // A page step is a fifth of the range, at least 1: 500..3000 gives 500.
  const int min = slider.GetRangeMin(), max = slider.GetRangeMax(), page_size = std::max(1, (max - min) / 5);
  const auto expect_at = [&](int position, const char* move) {
    EXPECT_EQ(slider.GetPos(), position) << move;
    EXPECT_EQ(shown->value(), position) << move << ": the thumb on the screen";
    EXPECT_EQ(c.stored(), position) << move << ": the value on the machine";
    EXPECT_EQ(page.GetDlgItem(c.edit)->GetWindowText(), c.shown(position)) << move;
  };
  const int dragged = Drag(slider, c.drag_to);
  // The drag may land off target by pixel rounding; 1% of the range, at least 1, is allowed.
  EXPECT_NEAR(dragged, c.drag_to, std::max(1, (max - min) / 100));
  // kept maps a position to the value the program keeps; without it each position is kept as it
  // is.
  const auto kept = [&](int p) { return c.kept ? c.kept(p) : p; };
  expect_at(kept(dragged), "dragged");
  const struct {
    Qt::Key key;
    const char* name;
    std::function<int(int)> next;
  } keys[] = {
      {Qt::Key_Right, "Right", [](int p) { return p + 1; }},
      {Qt::Key_Down, "Down", [](int p) { return p + 1; }},
      {Qt::Key_Left, "Left", [](int p) { return p - 1; }},
      {Qt::Key_Up, "Up", [](int p) { return p - 1; }},
      {Qt::Key_PageDown, "Page Down", [&](int p) { return p + page_size; }},
      {Qt::Key_PageUp, "Page Up", [&](int p) { return p - page_size; }},
      {Qt::Key_End, "End", [&](int) { return max; }},
      {Qt::Key_Home, "Home", [&](int) { return min; }},
  };
  int position = kept(dragged);
  for (const auto& k : keys) {
    // Each key's expected position is clamped to the range before kept: End on 500..3000 expects
    // 3000, then Home expects 500.
    position = kept(std::clamp(k.next(position), min, max));
    Key(slider, k.key);
    expect_at(position, k.name);
  }
}

unsigned DesktopTest::ColourAt(const ui::Window& window) {
  QWidget* widget = WidgetFor(window);
  if (!widget) return 0;
  Settle();
  QWidget* top = widget->window();
  // The whole top window is grabbed and the pixel at the widget's centre is read without its alpha
  // byte.
  return top->grab().toImage().pixel(widget->mapTo(top, widget->rect().center())) & 0xFFFFFFu;
}

int DesktopTest::PaintCount(const ui::Window& window) const { return ui::qt::PaintCount(window); }
