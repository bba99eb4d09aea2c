#pragma once
// The one error type of the core. Its message is the text the caller sees,
// unchanged: a fixed English text, a short code ("prefixInUse"), or the
// database engine's own message.
#include <stdexcept>
#include <string>

namespace tallyvane {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tallyvane
