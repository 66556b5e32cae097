#pragma once

#include <stdexcept>
#include <string>

// The toolkit's exception class: what the standard exception report shows is its message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
