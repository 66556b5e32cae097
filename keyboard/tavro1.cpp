#include "keyboard/tavro1.h"

#include "keyboard/form_description.h"
#include "keyboard/single_instance.h"
#include "keys/key_map.h"
#include "keys/lock_keys.h"
#include "keys/sticky_modifiers.h"
#include "keys/virtual_keys.h"
#include "legends/legend_updates.h"

TForm1* Form1 = nullptr;

namespace {

ControlRef FieldOf(TForm1& form, const ControlField& field) {
  return std::visit([&form](auto member) -> ControlRef { return &(form.*member); }, field);
}

// What a row sets beyond the place and size, by the kind of control it fills.
struct RowSettings {
  const ControlDescription& row;
  TNotifyEvent onClick;
  int& tabOrder;

  void operator()(TButton* button) const {
    button->SetCaption(row.caption);
    // Every push button that can be clicked shows the pointing hand; the hidden one has none.
    button->Cursor = onClick ? TCursor::crHandPoint : TCursor::crDefault;
    button->TabOrder = tabOrder++;
    button->ParentFont = !row.ownFont;
    button->OnClick = onClick;
  }
  void operator()(TSpeedButton* speedButton) const {
    speedButton->SetCaption(row.caption);
    speedButton->GroupIndex = row.groupIndex;
    speedButton->AllowAllUp = row.groupIndex > 0;
    speedButton->Glyph = row.picture;
    speedButton->OnClick = onClick;
  }
  void operator()(TLabel* label) const { label->SetCaption(row.caption); }
  void operator()(TImage* image) const { image->Image = row.picture; }
  void operator()(TShape*) const {}
};

}  // namespace

TForm1::TForm1(TApplication& owner) : TForm(owner), input_(owner.Input()) {
  const WindowDescription& window = FormWindowDescription();
  Caption = window.caption;
  Left = window.left;
  Top = window.top;
  ClientWidth = window.clientWidth;
  ClientHeight = window.clientHeight;
  Color = window.color;
  FontName = window.fontName;
  FontHeight = window.fontHeight;
  FontColor = window.fontColor;
  StayOnTop = window.stayOnTop;
  OnCreate = [this] { FormCreate(); };
  OnClose = [this] { FormClose(); };
  OnLockStateChange = [this] { LockStateChanged(); };

  int tabOrder = 0;
  for (const ControlDescription& row : FormDescription()) {
    const ControlRef control = FieldOf(*this, row.field);
    TControl& common = ControlOf(control);
    common.Left = row.left;
    common.Top = row.top;
    common.Width = row.width;
    common.Height = row.height;
    common.AccessibleName = row.accessibleName;
    const ClickHandler handler = row.onClick;
    TNotifyEvent onClick;
    if (handler != nullptr) onClick = [this, handler] { (this->*handler)(); };
    std::visit(RowSettings{row, std::move(onClick), tabOrder}, control);
    AddControl(control);
  }
  legendKeys_.emplace(*this);

  GuardSingleInstance(owner, Form1->Caption);
}

void TForm1::FormCreate() {
  Owner().Windows().SetWindowLongA(Handle(), kGwlExStyle, kWsExNoActivate);
  // The lamps and legends start out showing the lock states as they are, so the first click on
  // a lock key does what its lamp promises.
  LockStateChanged();
}

void TForm1::LockStateChanged() {
  // What a click on each lock key would show once its tap is done; nothing is sent.
  ShowLockState(input_, vk::NumLock, Shape1);
  ShowLockState(input_, vk::Capital, Shape2);
  ShowLockState(input_, vk::Scroll, Shape3);
  ApplyCapsLegends(*legendKeys_, input_);
}

void TForm1::FormClose() {
  ReleaseModifiersOnClose(input_);
}

// Ordinary keys: the virtual key each one sends stands in the key map, looked up while compiling.
#define ORDINARY_KEY_HANDLER(handler, control)         \
  void TForm1::handler() {                             \
    ClickOrdinaryKey(input_, OrdinaryKeyOf(#control)); \
  }

// clang-format off
ORDINARY_KEY_HANDLER(EscClick, Button75)
ORDINARY_KEY_HANDLER(Button2Click, Button2)
ORDINARY_KEY_HANDLER(Button3Click, Button3)
ORDINARY_KEY_HANDLER(Button4Click, Button4)
ORDINARY_KEY_HANDLER(Button5Click, Button5)
ORDINARY_KEY_HANDLER(Button6Click, Button6)
ORDINARY_KEY_HANDLER(Button7Click, Button7)
ORDINARY_KEY_HANDLER(Button8Click, Button8)
ORDINARY_KEY_HANDLER(Button9Click, Button9)
ORDINARY_KEY_HANDLER(Button10Click, Button10)
ORDINARY_KEY_HANDLER(Button11Click, Button11)
ORDINARY_KEY_HANDLER(Button12Click, Button12)
ORDINARY_KEY_HANDLER(Button13Click, Button13)
ORDINARY_KEY_HANDLER(Button14Click, Button14)
ORDINARY_KEY_HANDLER(Button16Click, Button16)
ORDINARY_KEY_HANDLER(Button17Click, Button17)
ORDINARY_KEY_HANDLER(Button18Click, Button18)
ORDINARY_KEY_HANDLER(Button19Click, Button19)
ORDINARY_KEY_HANDLER(Button20Click, Button20)
ORDINARY_KEY_HANDLER(Button21Click, Button21)
ORDINARY_KEY_HANDLER(Button22Click, Button22)
ORDINARY_KEY_HANDLER(Button23Click, Button23)
ORDINARY_KEY_HANDLER(Button24Click, Button24)
ORDINARY_KEY_HANDLER(Button25Click, Button25)
ORDINARY_KEY_HANDLER(Button26Click, Button26)
ORDINARY_KEY_HANDLER(Button27Click, Button27)
ORDINARY_KEY_HANDLER(Button28Click, Button28)
ORDINARY_KEY_HANDLER(Button29Click, Button29)
ORDINARY_KEY_HANDLER(Button30Click, Button30)
ORDINARY_KEY_HANDLER(Button31Click, Button31)
ORDINARY_KEY_HANDLER(Button32Click, Button32)
ORDINARY_KEY_HANDLER(Button33Click, Button33)
ORDINARY_KEY_HANDLER(Button35Click, Button35)
ORDINARY_KEY_HANDLER(Button36Click, Button36)
ORDINARY_KEY_HANDLER(Button37Click, Button37)
ORDINARY_KEY_HANDLER(Button38Click, Button38)
ORDINARY_KEY_HANDLER(Button39Click, Button39)
ORDINARY_KEY_HANDLER(Button40Click, Button40)
ORDINARY_KEY_HANDLER(Button41Click, Button41)
ORDINARY_KEY_HANDLER(Button42Click, Button42)
ORDINARY_KEY_HANDLER(Button43Click, Button43)
ORDINARY_KEY_HANDLER(Button44Click, Button44)
ORDINARY_KEY_HANDLER(Button45Click, Button45)
ORDINARY_KEY_HANDLER(Button46Click, Button46)
ORDINARY_KEY_HANDLER(Button47Click, Button47)
ORDINARY_KEY_HANDLER(Button48Click, Button48)
ORDINARY_KEY_HANDLER(Button49Click, Button49)
ORDINARY_KEY_HANDLER(Button50Click, Button50)
ORDINARY_KEY_HANDLER(Button51Click, Button51)
ORDINARY_KEY_HANDLER(Button52Click, Button52)
ORDINARY_KEY_HANDLER(Button53Click, Button53)
ORDINARY_KEY_HANDLER(Button54Click, Button54)
ORDINARY_KEY_HANDLER(Button55Click, Button55)
ORDINARY_KEY_HANDLER(Button56Click, Button56)
ORDINARY_KEY_HANDLER(Button57Click, Button57)
ORDINARY_KEY_HANDLER(Button58Click, Button58)
ORDINARY_KEY_HANDLER(Button60Click, Button60)
ORDINARY_KEY_HANDLER(Button61Click, Button61)
ORDINARY_KEY_HANDLER(Button62Click, Button62)
ORDINARY_KEY_HANDLER(Button63Click, Button63)
ORDINARY_KEY_HANDLER(Button64Click, Button64)
ORDINARY_KEY_HANDLER(Button65Click, Button65)
ORDINARY_KEY_HANDLER(Button66Click, Button66)
ORDINARY_KEY_HANDLER(Button67Click, Button67)
ORDINARY_KEY_HANDLER(Button68Click, Button68)
ORDINARY_KEY_HANDLER(Button69Click, Button69)
ORDINARY_KEY_HANDLER(Button70Click, Button70)
ORDINARY_KEY_HANDLER(Button71Click, Button71)
ORDINARY_KEY_HANDLER(Button72Click, Button72)
ORDINARY_KEY_HANDLER(Button73Click, Button73)
ORDINARY_KEY_HANDLER(Button74Click, Button74)
ORDINARY_KEY_HANDLER(Button76Click, Button76)
ORDINARY_KEY_HANDLER(Button77Click, Button77)
ORDINARY_KEY_HANDLER(Button78Click, Button78)
ORDINARY_KEY_HANDLER(Button79Click, Button79)
ORDINARY_KEY_HANDLER(Button80Click, Button80)
ORDINARY_KEY_HANDLER(Button81Click, Button81)
ORDINARY_KEY_HANDLER(Button82Click, Button82)
ORDINARY_KEY_HANDLER(Button83Click, Button83)
ORDINARY_KEY_HANDLER(Button84Click, Button84)
ORDINARY_KEY_HANDLER(Button85Click, Button85)
ORDINARY_KEY_HANDLER(SpeedButton4Click, SpeedButton4)
ORDINARY_KEY_HANDLER(Button88Click, Button88)
ORDINARY_KEY_HANDLER(Button89Click, Button89)
ORDINARY_KEY_HANDLER(Button90Click, Button90)
ORDINARY_KEY_HANDLER(Button91Click, Button91)
ORDINARY_KEY_HANDLER(SpeedButton1Click, SpeedButton1)
ORDINARY_KEY_HANDLER(Button95Click, Button95)
ORDINARY_KEY_HANDLER(SpeedButton2Click, SpeedButton2)
ORDINARY_KEY_HANDLER(SpeedButton3Click, SpeedButton3)
ORDINARY_KEY_HANDLER(SpeedButton5Click, SpeedButton5)
ORDINARY_KEY_HANDLER(SpeedButton6Click, SpeedButton6)
ORDINARY_KEY_HANDLER(SpeedButton7Click, SpeedButton7)
ORDINARY_KEY_HANDLER(Button103Click, Button103)
ORDINARY_KEY_HANDLER(Button104Click, Button104)
// clang-format on

#undef ORDINARY_KEY_HANDLER

// Lock keys. Num Lock sits on the E0-prefixed half of the PC scan set.
void TForm1::Button15Click() {
  ToggleLockKey(input_, vk::Scroll, Extended::No, Shape3);
}
void TForm1::Button34Click() {
  ToggleLockKey(input_, vk::NumLock, Extended::Yes, Shape1);
}
void TForm1::Button59Click() {
  ToggleLockKey(input_, vk::Capital, Extended::No, Shape2);
  ApplyCapsLegends(*legendKeys_, input_);
}

// Sticky modifiers. Both of a pair send the same, left-hand, virtual key. A Shift toggle let up
// while the other still holds Shift hands the legends back to the other's update, so they show
// what Shift still types.
void TForm1::LeftShiftClick() {
  ClickShiftToggle(input_, LeftShift, Rshift, vk::Shift);
  ApplyLeftShiftLegends(*legendKeys_, input_);
  if (!LeftShift.Down() && Rshift.Down()) ApplyRshiftLegends(*legendKeys_, input_);
}
void TForm1::RshiftClick() {
  ClickShiftToggle(input_, Rshift, LeftShift, vk::Shift);
  ApplyRshiftLegends(*legendKeys_, input_);
  if (!Rshift.Down() && LeftShift.Down()) ApplyLeftShiftLegends(*legendKeys_, input_);
}
void TForm1::LctrlClick() {
  ClickCtrlAltToggle(input_, Lctrl, Rctrl, vk::LControl);
}
void TForm1::RctrlClick() {
  ClickCtrlAltToggle(input_, Rctrl, Lctrl, vk::LControl);
}
void TForm1::LaltClick() {
  ClickCtrlAltToggle(input_, Lalt, Ralt, vk::Menu);
}
void TForm1::RaltClick() {
  ClickCtrlAltToggle(input_, Ralt, Lalt, vk::Menu);
}
