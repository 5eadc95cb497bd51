#include "ui/qt_backend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <set>

#include "platform/os.h"
#include "group_box.h"
#include "layer_input.h"
#include "qt_canvas.h"
#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/dialog_manager.h"

namespace ui::qt {

namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

std::map<Window::Handle, int> g_paint_counts;

// The dotted rectangle that marks the focused control, just inside `r`.
void DrawFocusRect(QWidget& widget, const QRect& r) {
  QPainter painter(&widget);
  painter.setPen(QPen(widget.palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// What a top-level window's frame shows, from its styles.
Qt::WindowFlags WindowFlagsOf(const Frame& frame) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (frame.caption) flags |= Qt::WindowTitleHint;
  if (frame.system_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
  if (frame.maximize_box) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

QMessageBox::Icon QtIcon(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Error: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    case MessageBoxIcon::Warning: return QMessageBox::Warning;
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A window whose look comes from its handlers: dialogs, plain windows,
// static text, pictures and owner-drawn buttons. Qt repaints a widget
// whenever a child above it repaints; the window's paint handler runs only
// when the window itself was invalidated (or resized), and otherwise its last
// drawing is shown again, as the screen keeps it on Windows.
class CanvasWidget : public QWidget {
 public:
  CanvasWidget(Window& window, QWidget* parent) : QWidget(parent), window_(window) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (window_.NeedsPaint() || drawn_size_ != size()) Record();
    QPainter painter(this);
    drawing_.Play(painter);
  }
  // The dialog layer decides what a double click is (the system's time and
  // area): Qt's double-click event is the second press, whatever Qt decided.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    // Static controls pass mouse input on to the dialog, as plain statics do.
    Window* target = dynamic_cast<Static*>(&window_) && window_.GetParent() ? window_.GetParent() : &window_;
    const QPoint screen = e->globalPosition().toPoint();
    if (IsDoubleClickPress(*target, {screen.x(), screen.y()}, platform::os::now_ms())) {
      const QPoint in_target = target == &window_ ? p : mapToParent(p);
      target->LButtonDblClk({in_target.x(), in_target.y()});
    } else if (!dynamic_cast<Button*>(&window_)) {
      window_.LButtonDown({p.x(), p.y()});
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (auto* button = dynamic_cast<Button*>(&window_); button && e->button() == Qt::LeftButton) button->UserClick();
  }
  // The window system minimises and restores top-level windows on its own; the window follows.
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange && isWindow() && isMinimized() != window_.IsIconic())
      window_.Minimize(isMinimized());
    QWidget::changeEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override { window_.ContextMenu({e->globalPos().x(), e->globalPos().y()}); }
  // The close box, the system menu and the window manager ask; the dialog layer decides.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (isWindow()) RequestClose(window_);
  }

 private:
  void Record() {
    Drawing drawing;
    if (!dynamic_cast<Control*>(&window_) || dynamic_cast<Button*>(&window_))
      drawing.Add([r = rect(), color = ToQColor(window_.Background())](QPainter& p) { p.fillRect(r, color); });
    QtCanvas canvas(drawing);
    window_.Paint(canvas);
    ++g_paint_counts[window_.GetHandle()];
    drawing_ = std::move(drawing);
    drawn_size_ = size();
  }

  Window& window_;
  Drawing drawing_;
  QSize drawn_size_;
};

// Native slider that tells the page whenever it is drawn, as the page's
// custom-draw handler expects, and reports every move the user makes with
// the mouse or the keyboard; the keys step as a trackbar's do.
class NotifyingSlider : public QSlider {
 public:
  NotifyingSlider(Slider& slider, QWidget* parent) : QSlider(Qt::Horizontal, parent), slider_(slider) {
    // Programmatic changes are applied with signals blocked, so this hears only the user.
    QObject::connect(this, &QSlider::valueChanged, [this](int pos) { slider_.UserDrag(pos); });
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QSlider::paintEvent(e);
    if (hasFocus()) DrawFocusRect(*this, rect());
    slider_.NotifyDrawn();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QSlider::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && slider_.IsWindowEnabled()) slider_.UserRelease();
  }
  void keyPressEvent(QKeyEvent* e) override {
    const int vk = VirtualKey(e->key());
    if (vk && slider_.UserKeyDown(vk)) return;
    QSlider::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!e->isAutoRepeat() && slider_.IsTracking() && VirtualKey(e->key())) slider_.UserRelease();
    QSlider::keyReleaseEvent(e);
  }

 private:
  Slider& slider_;
};

// List view whose focused row shows the dotted focus rectangle, as a focused list view's does.
class FocusedRowList : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTreeWidget::paintEvent(e);
    if (!hasFocus()) return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? currentItem() : selected.first();
    if (!row) return;
    const QRect r = visualItemRect(row);
    DrawFocusRect(*viewport(), QRect(0, r.top(), viewport()->width(), r.height()));
  }
};

// Where a file dialog starts: the initial folder in Windows form (".\" is
// the current folder) made a real folder, joined with the file name, so the
// name box shows the plain name or nothing.
QString StartPath(const FileDialogRequest& r) {
  QString dir = Q(r.initial_dir).replace('\\', '/');
  QString folder = QDir::cleanPath(QDir(dir.isEmpty() ? QStringLiteral(".") : dir).absolutePath());
  return r.file_name.empty() ? folder : QDir(folder).filePath(Q(r.file_name));
}

// The width a push button leaves for its caption.
int ButtonTextRoom(const QWidget& button) {
  const QStyle* style = button.style();
  return button.width() - style->pixelMetric(QStyle::PM_ButtonMargin) -
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

// A caption broken into lines at blanks so that each fits `width`, as
// multi-line buttons show theirs; a word wider than that stays whole.
QString BrokenAtBlanks(const QString& text, const QFont& font, int width) {
  QFontMetrics m(font);
  QStringList lines;
  QString line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (line.isEmpty() || m.horizontalAdvance(longer) <= width) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

class QtBackend : public Backend {
 public:
  FontMetrics Metrics(const Font& font) override {
    QFontMetrics m(ToQFont(font));
    return {m.averageCharWidth(), m.height()};
  }
  Size TextExtent(const Font& font, std::wstring_view text) override {
    QFontMetrics m(ToQFont(font));
    return {m.horizontalAdvance(QString::fromWCharArray(text.data(), static_cast<int>(text.size()))), m.height()};
  }

  void WindowCreated(Window& w) override {
    windows_[w.GetHandle()] = &w;
    if (Wanted(w)) Materialize(w);
  }
  void WindowDestroyed(Window& w) override {
    icons_.erase(w.GetHandle());
    windows_.erase(w.GetHandle());
    pending_.erase(w.GetHandle());
    g_paint_counts.erase(w.GetHandle());
    auto it = widgets_.find(w.GetHandle());
    if (it == widgets_.end()) return;
    by_widget_.erase(it->second);
    delete it->second;
    widgets_.erase(it);
  }
  // Widgets follow their windows once the handler that changed them is over,
  // so that a control disabled and enabled again in one handler (a page
  // refreshing itself) never drops the press of a user holding it.
  // A top-level window is shown or hidden at once, as on Windows, since the
  // handler may go on to block (a program run while the window is hidden).
  void WindowChanged(Window& w) override {
    if (QWidget* widget = Find(w); widget && widget->isWindow() && widget->isVisible() != w.IsShown()) {
      pending_.erase(w.GetHandle());
      Sync(w);
      // Hidden and shown again before the platform said so, the window is
      // still Qt's focus window, so the platform's focus-in changes nothing:
      // it is made the active window here.
      if (w.IsShown() && QGuiApplication::focusWindow() == widget->windowHandle()) QApplication::setActiveWindow(widget);
      return;
    }
    pending_.insert(w.GetHandle());
    if (flush_scheduled_) return;
    flush_scheduled_ = true;
    QMetaObject::invokeMethod(qApp, [this] { ShowChanges(); }, Qt::QueuedConnection);
  }
  void ShowChanges() override {
    flush_scheduled_ = false;
    while (!pending_.empty()) {
      const Window::Handle handle = *pending_.begin();
      pending_.erase(pending_.begin());
      if (auto it = windows_.find(handle); it != windows_.end()) Sync(*it->second);
    }
  }
  void WindowInvalidated(Window& w) override {
    if (QWidget* widget = Find(w)) widget->update();
  }
  bool LoopPaints() const override { return false; }
  void PaintWindow(Window& w) override {
    if (QWidget* widget = Find(w)) widget->repaint();
  }

  int MessageBox(Window* owner, const MessageBoxRequest& r) override {
    ShowChanges();
    bool yes_no = (r.type & MB_YESNO) == MB_YESNO;
    QMessageBox box(QtIcon(IconOf(r.type)), Q(r.caption), Q(r.text),
                    yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner ? Find(*owner) : nullptr);
    const int answer = box.exec();
    return answer == QMessageBox::Yes ? IDYES : answer == QMessageBox::No ? IDNO : IDOK;
  }

  std::optional<std::wstring> FileDialog(Window* owner, const FileDialogRequest& r) override {
    ShowChanges();
    QStringList filters;
    // Qt filters by the patterns in the text's last parentheses; a description
    // that already ends with them ("bin File (*.bin)") is shown as it is.
    for (const auto& [description, pattern] : ParseFilter(r.filter)) {
      const QString patterns = "(" + Q(pattern).replace(';', ' ') + ")";
      filters << (Q(description).endsWith(patterns) ? Q(description) : Q(description) + " " + patterns);
    }
    QWidget* parent = owner ? Find(*owner) : nullptr;
    QString start = StartPath(r), filter = filters.join(";;");
    QString path = r.open ? QFileDialog::getOpenFileName(parent, {}, start, filter)
                          : QFileDialog::getSaveFileName(parent, {}, start, filter, nullptr,
                                                         r.overwrite_prompt ? QFileDialog::Options()
                                                                            : QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdWString();
  }

  int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner) override {
    ShowChanges();
    QMenu menu(Find(owner));
    for (const MenuItem& item : items) {
      QAction* action = menu.addAction(Q(item.text));
      if (item.bitmap) action->setIcon(QIcon(QPixmap::fromImage(ToQImage(*item.bitmap))));
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
      action->setData(item.id);
    }
    QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? chosen->data().toInt() : 0;
  }

  void WaitCursorChanged(bool shown) override {
    if (shown) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  }

  bool WaitForEvents(std::optional<std::uint64_t> deadline) override {
    ShowChanges();
    std::uint64_t now = platform::os::now_ms();
    if (deadline && platform::os::virtual_clock()) {
      if (*deadline > now) platform::os::advance_clock(*deadline - now);
      QCoreApplication::processEvents();
      return true;
    }
    QTimer timer;
    if (deadline) {
      timer.setSingleShot(true);
      timer.start(static_cast<int>(*deadline > now ? *deadline - now : 0));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
  }
  void Wake() override {
    if (auto* dispatcher = QAbstractEventDispatcher::instance(qApp->thread())) dispatcher->wakeUp();
  }

  // The layer window a widget (or a part of one, inside the same window) shows.
  Window* WindowOfWidget(const QObject* object) const {
    for (auto* widget = qobject_cast<const QWidget*>(object); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget())
      if (auto it = by_widget_.find(widget); it != by_widget_.end()) return it->second;
    return nullptr;
  }

  QWidget* Find(const Window& w) {
    auto it = widgets_.find(w.GetHandle());
    return it == widgets_.end() ? nullptr : it->second;
  }

  // The widget of a window, made now (with its parents') if it has none yet.
  QWidget* FindOrMake(const Window& w) {
    if (QWidget* widget = Find(w)) return widget;
    const auto known = windows_.find(w.GetHandle());
    if (known == windows_.end()) return nullptr;
    if (const Window* parent = ChildParent(w); parent && !FindOrMake(*parent)) return nullptr;
    Materialize(*known->second);
    return Find(w);
  }

 private:
  static Window* ChildParent(const Window& w) {
    return (w.GetStyle() & style::WS_CHILD) ? w.GetParent() : nullptr;
  }

  // A window gets its widget once it can be seen: a dialog or page made hidden
  // (the program makes every page and dialog at its start) costs no widgets
  // until it is first shown. Controls come with their dialog, in their order.
  bool Wanted(const Window& w) {
    const Window* parent = ChildParent(w);
    if (parent && !Find(*parent)) return false;
    return w.IsShown() || (parent && !dynamic_cast<const Dialog*>(&w));
  }

  // Makes the widget of a window whose parent has one, then its children's.
  void Materialize(Window& w) {
    const Window* parent = ChildParent(w);
    QWidget* widget = Make(w, parent ? Find(*parent) : nullptr);
    if (!parent) widget->setWindowFlags(WindowFlagsOf(FrameOf(w)));
    widgets_[w.GetHandle()] = widget;
    by_widget_[widget] = &w;
    if (parent) StackInOrder(*parent, w, *widget);
    Sync(w);
    for (Window* child : w.Children())
      if (!Find(*child) && Wanted(*child)) Materialize(*child);
  }

  // A widget made after its later siblings goes below them, as the windows' order says.
  void StackInOrder(const Window& parent, const Window& w, QWidget& widget) {
    const auto& siblings = parent.Children();
    auto it = std::find(siblings.begin(), siblings.end(), &w);
    for (++it; it < siblings.end(); ++it)
      if (QWidget* later = Find(**it)) {
        widget.stackUnder(later);
        return;
      }
  }

  QWidget* Make(Window& w, QWidget* parent) {
    auto* control = dynamic_cast<Control*>(&w);
    if (!control) return new CanvasWidget(w, parent);
    switch (control->Kind()) {
      case ControlKind::Button: {
        auto& button = static_cast<Button&>(w);
        if (button.IsOwnerDrawn()) return new CanvasWidget(w, parent);
        auto* b = new QPushButton(parent);
        QObject::connect(b, &QPushButton::clicked, [&button] { button.UserClick(); });
        return b;
      }
      case ControlKind::CheckBox: {
        auto* b = new QCheckBox(parent);
        QObject::connect(b, &QCheckBox::clicked, [&w] { static_cast<Button&>(w).UserClick(); });
        return b;
      }
      case ControlKind::Radio: {
        auto* b = new QRadioButton(parent);
        b->setAutoExclusive(false);  // the group's exclusivity is the button model's
        QObject::connect(b, &QRadioButton::clicked, [&w] { static_cast<Button&>(w).UserClick(); });
        return b;
      }
      case ControlKind::GroupBox: {
        auto* g = new EtchedGroupBox(parent);
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
      }
      case ControlKind::Edit: {
        auto* e = new QLineEdit(parent);
        QObject::connect(e, &QLineEdit::textEdited,
                         [&w](const QString& text) { static_cast<Edit&>(w).UserType(text.toStdWString()); });
        return e;
      }
      case ControlKind::ComboBox: case ControlKind::ListBox: {
        auto* c = new QComboBox(parent);
        QObject::connect(c, &QComboBox::activated, [&w](int index) { static_cast<ComboBox&>(w).UserSelect(index); });
        return c;
      }
      case ControlKind::Slider: {
        auto& slider = static_cast<Slider&>(w);
        return new NotifyingSlider(slider, parent);
      }
      case ControlKind::ListView: {
        auto* t = new FocusedRowList(parent);
        t->setRootIsDecorated(false);
        auto& list = static_cast<ListView&>(w);
        QObject::connect(t, &QTreeWidget::itemClicked, [t, &list](QTreeWidgetItem* item) {
          Rect r = list.GetItemRect(t->indexOfTopLevelItem(item));
          list.UserClick({r.left + 2, r.top + r.Height() / 2});
        });
        return t;
      }
      case ControlKind::ProgressBar: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        return p;
      }
      case ControlKind::Static: case ControlKind::Picture: return new CanvasWidget(w, parent);
    }
    return new CanvasWidget(w, parent);
  }

  void Sync(Window& w) {
    QWidget* widget = Find(w);
    if (!widget) {
      if (Wanted(w)) Materialize(w);
      return;
    }
    QSignalBlocker quiet(widget);
    Rect r = w.RectInParent();
    int height = r.Height();
    // A drop-down list's template height includes its open list; closed it is one line.
    if (qobject_cast<QComboBox*>(widget)) height = std::min(height, widget->sizeHint().height());
    // Without a sizing border the user cannot resize the window (nor maximise it).
    if (widget->isWindow() && !FrameOf(w).sizing_border) widget->setFixedSize(std::max(1, r.Width()), std::max(1, height));
    widget->setGeometry(r.left, r.top, std::max(1, r.Width()), std::max(1, height));
    widget->setEnabled(w.IsWindowEnabled());
    // Setting even an equal font makes Qt resolve it again for the widget and its children.
    if (const QFont font = ToQFont(w.GetFont()); widget->font() != font) widget->setFont(font);
    QString text = Q(w.GetWindowText());
    if (!dynamic_cast<Control*>(&w)) widget->setWindowTitle(text);
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
      bool wraps = qobject_cast<QPushButton*>(widget) && (w.GetStyle() & style::BS_MULTILINE);
      b->setText(wraps ? BrokenAtBlanks(text, b->font(), ButtonTextRoom(*b)) : text);
      b->setChecked(static_cast<Button&>(w).GetCheck() != 0);
      if (auto* push = qobject_cast<QPushButton*>(widget))
        push->setDefault((w.GetStyle() & style::BS_TYPEMASK) == style::BS_DEFPUSHBUTTON);
    } else if (auto* g = qobject_cast<QGroupBox*>(widget)) {
      g->setTitle(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
      auto& edit = static_cast<Edit&>(w);
      if (e->text() != text) e->setText(text);
      e->setReadOnly(edit.IsReadOnly());
      e->setEchoMode(edit.IsPassword() ? QLineEdit::Password : QLineEdit::Normal);
    } else if (auto* c = qobject_cast<QComboBox*>(widget)) {
      auto& combo = static_cast<ComboBox&>(w);
      QStringList items;
      for (int i = 0; i < combo.GetCount(); ++i) items << Q(combo.GetLBText(i));
      QStringList shown;
      for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
      if (items != shown) {
        c->clear();
        c->addItems(items);
      }
      c->setCurrentIndex(combo.GetCurSel());
    } else if (auto* s = qobject_cast<QSlider*>(widget)) {
      auto& slider = static_cast<Slider&>(w);
      s->setRange(slider.GetRangeMin(), slider.GetRangeMax());
      s->setPageStep(slider.GetPageSize());
      // The thumb the user holds stays under the pointer.
      if (!s->isSliderDown()) s->setValue(slider.GetPos());
      s->setTickInterval(slider.GetTicFreq());
      bool ticks = !(slider.GetStyle() & style::TBS_NOTICKS);
      s->setTickPosition(!ticks ? QSlider::NoTicks : (slider.GetStyle() & style::TBS_BOTH) ? QSlider::TicksBothSides
                                                                                           : QSlider::TicksBelow);
    } else if (auto* p = qobject_cast<QProgressBar*>(widget)) {
      auto& bar = static_cast<ProgressBar&>(w);
      p->setRange(bar.GetRangeMin(), bar.GetRangeMax());
      p->setValue(bar.GetPos());
    } else if (auto* t = qobject_cast<QTreeWidget*>(widget)) {
      SyncList(static_cast<ListView&>(w), *t);
    }
    if (widget->isWindow()) SyncTopLevel(w, *widget);
    if (w.IsShown() != widget->isVisibleTo(widget->parentWidget() ? widget->parentWidget() : widget))
      widget->setVisible(w.IsShown());
    // The focus rectangle shows wherever the focus goes, as with keyboard cues
    // on; an edit keeps its text unselected, as a focus set by the program leaves it.
    if (w.HasFocus()) widget->setFocus(qobject_cast<QLineEdit*>(widget) ? Qt::OtherFocusReason : Qt::TabFocusReason);
  }

  void SyncTopLevel(Window& w, QWidget& widget) {
    if (w.IsIconic() != widget.isMinimized()) w.IsIconic() ? widget.showMinimized() : widget.showNormal();
    // Icons without pixels (a PNG inside an icon file) are left out.
    std::vector<Bitmap> icons;
    for (bool big : {true, false})
      if (const Bitmap* icon = w.GetIcon(big); icon && !icon->pixels.empty()) icons.push_back(*icon);
    auto& applied = icons_[w.GetHandle()];
    if (icons == applied) return;
    applied = icons;
    QIcon qicon;
    for (const Bitmap& icon : icons) qicon.addPixmap(QPixmap::fromImage(ToQImage(icon)));
    widget.setWindowIcon(qicon);
  }

  void SyncList(ListView& list, QTreeWidget& t) {
    list.ComputeCellColors();
    int columns = std::max(1, list.GetColumnCount());
    t.setColumnCount(columns);
    t.setHeaderHidden(list.GetStyle() & style::LVS_NOCOLUMNHEADER);
    QStringList headers;
    for (int c = 0; c < columns; ++c) {
      headers << Q(list.GetColumnText(c));
      t.setColumnWidth(c, list.GetColumnWidth(c));
    }
    t.setHeaderLabels(headers);
    // Rows are brought up to date in place: a list filled one cell at a time
    // syncs once per cell, and rebuilding every row each time made that quadratic.
    const int rows = list.GetItemCount();
    while (t.topLevelItemCount() > rows) delete t.takeTopLevelItem(t.topLevelItemCount() - 1);
    const ImageList* images = list.GetImageList();
    if (images) t.setIconSize(QSize(images->Width(), images->Height()));
    for (int r = 0; r < rows; ++r) {
      QTreeWidgetItem* item = r < t.topLevelItemCount() ? t.topLevelItem(r) : new QTreeWidgetItem(&t);
      for (int c = 0; c < columns; ++c) {
        const QString text = Q(list.GetItemText(r, c));
        if (item->text(c) != text) item->setText(c, text);
        CellDraw cell = list.CellColors(r, c);
        SetBrush(*item, c, Qt::ForegroundRole, cell.text);
        SetBrush(*item, c, Qt::BackgroundRole, cell.background);
      }
      int image = list.GetItemImage(r);
      if (!images || image < 0 || image >= images->Count()) image = -1;
      // The image shown is remembered with the row, so that an unchanged one is not converted again.
      if (item->data(0, kImageRole) != QVariant(image)) {
        item->setIcon(0, image < 0 ? QIcon() : QIcon(QPixmap::fromImage(ToQImage(images->At(image)))));
        item->setData(0, kImageRole, image);
      }
      const bool selected = list.GetItemState(r, ListView::kSelected);
      if (item->isSelected() != selected) item->setSelected(selected);
    }
  }

  static constexpr int kImageRole = Qt::UserRole + 1;

  // A cell colour from custom draw, or the list's own when there is none.
  static void SetBrush(QTreeWidgetItem& item, int column, Qt::ItemDataRole role, const std::optional<Color>& color) {
    const QVariant wanted = color ? QVariant(QBrush(ToQColor(*color))) : QVariant();
    if (item.data(column, role) != wanted) item.setData(column, role, wanted);
  }

  std::map<Window::Handle, QWidget*> widgets_;
  std::map<const QObject*, Window*> by_widget_;
  std::map<Window::Handle, Window*> windows_;
  std::set<Window::Handle> pending_;  // windows whose widgets are behind
  bool flush_scheduled_ = false;
  std::map<Window::Handle, std::vector<Bitmap>> icons_;  // what each top-level widget shows
};

QtBackend* g_backend = nullptr;

}  // namespace

void Install(int& argc, char** argv) {
  if (g_backend) return;
  if (!QApplication::instance()) new QApplication(argc, argv);
  auto backend = std::make_unique<QtBackend>();
  g_backend = backend.get();
  UseBackend(std::move(backend));
  qApp->installEventFilter(new LayerInput([](QObject* o) { return g_backend->WindowOfWidget(o); }));
}

QWidget* WidgetOf(const Window& window) {
  if (!g_backend) return nullptr;
  g_backend->ShowChanges();
  return g_backend->FindOrMake(window);
}

int PaintCount(const Window& window) {
  auto it = g_paint_counts.find(window.GetHandle());
  return it == g_paint_counts.end() ? 0 : it->second;
}

bool SaveWindowPng(Window& window, const std::filesystem::path& file) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return false;
  QCoreApplication::processEvents();
  return widget->grab().save(QString::fromStdString(file.string()), "PNG");
}

bool SaveShownWindowPng(Window& window, const std::filesystem::path& file) {
  QWidget* widget = WidgetOf(window);
  if (!widget || !widget->isWindow() || !widget->isVisible() || !widget->screen()) return false;
  QCoreApplication::processEvents();
  const QPixmap shown = widget->screen()->grabWindow(widget->winId());
  return !shown.isNull() && shown.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace ui::qt
