#include "toolkit/widgets.h"

// Out of line on purpose: a form holds a hundred controls as fields, and inlined, the
// construction of each (and the unwinding of all before it, should one throw) makes the
// form's constructor one function too large to optimise quickly, above all under the
// sanitizers.

TButton::TButton(std::string_view name) : TCaptionControl(name) {}
TButton::~TButton() = default;

TSpeedButton::TSpeedButton(std::string_view name) : TCaptionControl(name) {}
TSpeedButton::~TSpeedButton() = default;

TShape::TShape(std::string_view name) : TControl(name) {}
TShape::~TShape() = default;

TLabel::TLabel(std::string_view name) : TCaptionControl(name) {}
TLabel::~TLabel() = default;

TImage::TImage(std::string_view name) : TControl(name) {}
TImage::~TImage() = default;
