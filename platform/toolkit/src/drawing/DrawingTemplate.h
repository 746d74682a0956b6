// Drawing templates: a template file (one sheet, views without a model, "scale": "auto")
// made into a drawing of a solid in session, its auto-scaled views fitted into their rooms at
// one standard scale, the "&scale" texts filled in.
#pragma once

#include <memory>
#include <string>

#include "DrawingModel.h"

namespace vexhost {

// The drawing `name` of `solid` from the template file (POSIX path); null and *fault ("file:
// place: fault") when the file is malformed, no template, or its views cannot be projected.
std::unique_ptr<DrawingModel> drawingFromTemplate(const std::string& posixPath, Model& solid,
                                                  const std::wstring& name, std::string* fault);

// The largest scale of the series 1, 2, 5 x 10^k that is not above `fit` (> 0), and its text
// as the title shows it ("1:2", "5:1").
struct StandardScale {
  double value = 1;
  std::string text = "1:1";
};
StandardScale standardScale(double fit);
// A scale as the title shows it: "2:1", "1:2.5".
std::string scaleText(double scale);

}  // namespace vexhost
