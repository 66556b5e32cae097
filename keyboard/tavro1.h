#pragma once

// Named Tavro1 as the window's VCL designer named its unit: like TForm1 and Button2, kept as is.
// The form unit of the keyboard window: TForm1 with every control as a field, declared in the
// order the form description's designer wrote them, and one handler per control event.

#include <optional>

#include "legends/legend_keys.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/input_services.h"
#include "toolkit/widgets.h"

class TForm1 : public TForm {
 public:
  // Builds the window and its controls from the form description, then runs the single-instance
  // guard; the application sets Form1 before this runs.
  explicit TForm1(TApplication& owner);

  // clang-format off
  TButton Button2{"Button2"};
  TButton Button3{"Button3"};
  TButton Button4{"Button4"};
  TButton Button5{"Button5"};
  TButton Button6{"Button6"};
  TButton Button7{"Button7"};
  TButton Button8{"Button8"};
  TButton Button9{"Button9"};
  TButton Button10{"Button10"};
  TButton Button11{"Button11"};
  TButton Button12{"Button12"};
  TButton Button13{"Button13"};
  TButton Button14{"Button14"};
  TButton Button15{"Button15"};
  TButton Button16{"Button16"};
  TButton Button17{"Button17"};
  TButton Button18{"Button18"};
  TButton Button19{"Button19"};
  TButton Button20{"Button20"};
  TButton Button21{"Button21"};
  TButton Button22{"Button22"};
  TButton Button23{"Button23"};
  TButton Button24{"Button24"};
  TButton Button25{"Button25"};
  TButton Button26{"Button26"};
  TButton Button27{"Button27"};
  TButton Button28{"Button28"};
  TButton Button29{"Button29"};
  TButton Button30{"Button30"};
  TButton Button31{"Button31"};
  TButton Button32{"Button32"};
  TButton Button33{"Button33"};
  TButton Button34{"Button34"};
  TButton Button35{"Button35"};
  TButton Button36{"Button36"};
  TButton Button37{"Button37"};
  TButton Button38{"Button38"};
  TButton Button39{"Button39"};
  TButton Button40{"Button40"};
  TButton Button41{"Button41"};
  TButton Button42{"Button42"};
  TButton Button43{"Button43"};
  TButton Button44{"Button44"};
  TButton Button45{"Button45"};
  TButton Button46{"Button46"};
  TButton Button47{"Button47"};
  TButton Button48{"Button48"};
  TButton Button49{"Button49"};
  TButton Button50{"Button50"};
  TButton Button51{"Button51"};
  TButton Button52{"Button52"};
  TButton Button53{"Button53"};
  TButton Button54{"Button54"};
  TButton Button55{"Button55"};
  TButton Button56{"Button56"};
  TButton Button57{"Button57"};
  TButton Button58{"Button58"};
  TButton Button59{"Button59"};
  TButton Button60{"Button60"};
  TButton Button61{"Button61"};
  TButton Button62{"Button62"};
  TButton Button63{"Button63"};
  TButton Button64{"Button64"};
  TButton Button65{"Button65"};
  TButton Button66{"Button66"};
  TButton Button67{"Button67"};
  TButton Button68{"Button68"};
  TButton Button69{"Button69"};
  TButton Button70{"Button70"};
  TButton Button71{"Button71"};
  TButton Button72{"Button72"};
  TButton Button73{"Button73"};
  TButton Button74{"Button74"};
  TButton Button76{"Button76"};
  TButton Button77{"Button77"};
  TButton Button78{"Button78"};
  TButton Button79{"Button79"};
  TButton Button80{"Button80"};
  TButton Button81{"Button81"};
  TButton Button82{"Button82"};
  TButton Button83{"Button83"};
  TButton Button84{"Button84"};
  TButton Button85{"Button85"};
  TButton Button88{"Button88"};
  TButton Button89{"Button89"};
  TButton Button90{"Button90"};
  TButton Button91{"Button91"};
  TButton Button95{"Button95"};
  TButton Button103{"Button103"};
  TButton Button104{"Button104"};
  TSpeedButton SpeedButton1{"SpeedButton1"};
  TSpeedButton SpeedButton2{"SpeedButton2"};
  TSpeedButton SpeedButton3{"SpeedButton3"};
  TSpeedButton SpeedButton4{"SpeedButton4"};
  TSpeedButton SpeedButton5{"SpeedButton5"};
  TSpeedButton SpeedButton6{"SpeedButton6"};
  TSpeedButton SpeedButton7{"SpeedButton7"};
  TButton Button87{"Button87"};
  TSpeedButton LeftShift{"LeftShift"};
  TSpeedButton Rshift{"Rshift"};
  TSpeedButton Lctrl{"Lctrl"};
  TSpeedButton Lalt{"Lalt"};
  TSpeedButton Ralt{"Ralt"};
  TSpeedButton Rctrl{"Rctrl"};
  TShape Shape1{"Shape1"};
  TShape Shape2{"Shape2"};
  TShape Shape3{"Shape3"};
  TLabel Label2{"Label2"};
  TLabel Label3{"Label3"};
  TLabel Label4{"Label4"};
  TLabel Label1{"Label1"};
  TImage Image1{"Image1"};
  TButton Button75{"Button75"};
  // clang-format on

  // OnClick handlers, one per visible key control.
  void EscClick();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button12Click();
  void Button13Click();
  void Button14Click();
  void Button15Click();
  void Button16Click();
  void Button17Click();
  void Button18Click();
  void Button19Click();
  void Button20Click();
  void Button21Click();
  void Button22Click();
  void Button23Click();
  void Button24Click();
  void Button25Click();
  void Button26Click();
  void Button27Click();
  void Button28Click();
  void Button29Click();
  void Button30Click();
  void Button31Click();
  void Button32Click();
  void Button33Click();
  void Button34Click();
  void Button35Click();
  void Button36Click();
  void Button37Click();
  void Button38Click();
  void Button39Click();
  void Button40Click();
  void Button41Click();
  void Button42Click();
  void Button43Click();
  void Button44Click();
  void Button45Click();
  void Button46Click();
  void Button47Click();
  void Button48Click();
  void Button49Click();
  void Button50Click();
  void Button51Click();
  void Button52Click();
  void Button53Click();
  void Button54Click();
  void Button55Click();
  void Button56Click();
  void Button57Click();
  void Button58Click();
  void Button59Click();
  void Button60Click();
  void Button61Click();
  void Button62Click();
  void Button63Click();
  void Button64Click();
  void Button65Click();
  void Button66Click();
  void Button67Click();
  void Button68Click();
  void Button69Click();
  void Button70Click();
  void Button71Click();
  void Button72Click();
  void Button73Click();
  void Button74Click();
  void LeftShiftClick();
  void Button76Click();
  void Button77Click();
  void Button78Click();
  void Button79Click();
  void Button80Click();
  void Button81Click();
  void Button82Click();
  void Button83Click();
  void Button84Click();
  void Button85Click();
  void RshiftClick();
  void SpeedButton4Click();
  void Button88Click();
  void Button89Click();
  void Button90Click();
  void Button91Click();
  void LctrlClick();
  void SpeedButton1Click();
  void LaltClick();
  void Button95Click();
  void RaltClick();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void RctrlClick();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void Button103Click();
  void Button104Click();

  // OnCreate: makes the window non-activating, then shows the lock states as they are.
  void FormCreate();
  // OnClose: releases Alt, Shift and Left Ctrl whatever the toggles show.
  void FormClose();

  // A lock state may have changed outside the program (a physical key, another program, or the
  // system applying a tap of ours late): the platform calls this once the system has taken the
  // change. The three lamps and the Caps Lock legends follow; nothing is sent.
  void LockStateChanged();

 private:
  InputServices& input_;
  // Found once the controls exist.
  std::optional<LegendKeys> legendKeys_;
};

extern TForm1* Form1;
