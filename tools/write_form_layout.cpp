#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "keyboard/form_description.h"
#include "keyboard/tavro1.h"
#include "legends/legend_table.h"

// Writes the form description as JSON, so that the end-to-end tests, the benchmarks and the demo
// aim at the controls the program really lays out instead of keeping a copy of the table.

namespace {

struct KindName {
  const char* operator()(TButton TForm1::*) const { return "button"; }
  const char* operator()(TSpeedButton TForm1::*) const { return "speed_button"; }
  const char* operator()(TShape TForm1::*) const { return "shape"; }
  const char* operator()(TLabel TForm1::*) const { return "label"; }
  const char* operator()(TImage TForm1::*) const { return "image"; }
};

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;  // UTF-8 passes through as it is
    }
  }
  return out + "\"";
}

// The legend a key shows while Shift is down, for the keys of the legend table only.
const LegendRow* LegendOf(const ControlDescription& control) {
  for (const LegendRow& legend : LegendTable()) {
    if (legend.control == control.name) return &legend;
  }
  return nullptr;
}

std::string FormLayout() {
  std::ostringstream json;
  const WindowDescription& window = FormWindowDescription();
  json << "{\n  \"window\": {\"caption\": " << Quoted(window.caption)
       << ", \"left\": " << window.left << ", \"top\": " << window.top
       << ", \"client_width\": " << window.clientWidth
       << ", \"client_height\": " << window.clientHeight << "},\n  \"controls\": [";
  const char* separator = "\n";
  for (const ControlDescription& control : FormDescription()) {
    const LegendRow* legend = LegendOf(control);
    json << separator << "    {\"name\": " << Quoted(control.name)
         << ", \"kind\": " << Quoted(std::visit(KindName{}, control.field))
         << ", \"left\": " << control.left << ", \"top\": " << control.top
         << ", \"width\": " << control.width << ", \"height\": " << control.height
         << ", \"caption\": " << Quoted(control.caption)
         << ", \"group_index\": " << control.groupIndex << ", \"handler\": "
         << (control.handlerName.empty() ? std::string("null") : Quoted(control.handlerName))
         << ", \"accessible_name\": " << Quoted(control.accessibleName)
         << ", \"has_picture\": " << (control.picture != nullptr ? "true" : "false")
         << ", \"shifted_legend\": " << (legend ? Quoted(legend->shifted) : std::string("null"))
         << "}";
    separator = ",\n";
  }
  json << "\n  ]\n}\n";
  return json.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_form_layout <out.json>\n");
    return 2;
  }
  const std::string text = FormLayout();
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "write_form_layout: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
