// The JSON text of a model file: parsed into a tree, or refused with the line and column of the
// fault (no JSON, a number beyond the range of a double, values nested too deep).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vexhost {

// Parses `text` into `root`. False with `place` ("line L, column C") and `fault` set when the
// text is no JSON, holds a number a double cannot hold, or nests values deeper than a model
// needs (copying such a tree would recurse as deep).
bool parseModelText(const std::string& text, nlohmann::json* root, std::string* place,
                    std::string* fault);

}  // namespace vexhost
