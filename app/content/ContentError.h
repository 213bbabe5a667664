#pragma once
#include <stdexcept>

// A content file that cannot be used; the message names the file, the place and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
