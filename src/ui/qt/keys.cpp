#include "ui/qt/keys.h"

#include <cctype>
#include <string>

#include <QString>

namespace ui::qt {

namespace {

Key named_key(int k) {
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Escape:
      return Key::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Key::Tab;
    case Qt::Key_Backspace:
      return Key::Backspace;
    case Qt::Key_Delete:
      return Key::Delete;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Up:
      return Key::ArrowUp;
    case Qt::Key_Down:
      return Key::ArrowDown;
    case Qt::Key_Left:
      return Key::ArrowLeft;
    case Qt::Key_Right:
      return Key::ArrowRight;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    default:
      return Key::Character;
  }
}

bool modifier_key(int k) {
  switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<KeyEvent> key_event(const QKeyEvent& e, bool captured, WindowId window) {
  int k = e.key();
  if (modifier_key(k) || k == 0 || k == Qt::Key_unknown) return std::nullopt;
  KeyEvent out;
  out.window = window;
  out.captured = captured;
  Qt::KeyboardModifiers m = e.modifiers();
  out.modifiers = Modifiers{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                            m.testFlag(Qt::AltModifier), m.testFlag(Qt::MetaModifier)};
  out.key = named_key(k);
  if (out.key != Key::Character) return out;
  QString t = e.text();
  bool printable = t.size() > 0 && t.at(0).isPrint();
  if (printable) {
    out.text = t.toStdString();
  } else if (k >= 0x20 && k <= 0x7e) {
    // With Control held the text is a control code; the key itself names the character.
    char c = char(k);
    if (!out.modifiers.shift) c = char(std::tolower(static_cast<unsigned char>(c)));
    out.text = std::string(1, c);
  } else {
    out.key = Key::Other;
  }
  return out;
}

}  // namespace ui::qt
