// What the user chose in the batch dialog for the jobs to come: the job fields by name, the
// file-type mask and the stamp path, with their defaults from the application and the user's
// last choices kept in the registry.
#pragma once

#include <string>

#include "vexqueue.h"

namespace vexqueue {

class JobChoices {
 public:
  // The dialog's own defaults: every field 0, quality 25, asking before overwriting, the mask
  // of all three model kinds.
  JobChoices();

  // Takes the defaults an application set.
  void takeDefaults(const ApplicationData& data);
  // Takes the choices kept under HKEY_CURRENT_USER\key (values missing there stay).
  void load(const std::string& key);
  // Keeps the choices under HKEY_CURRENT_USER\key; false when the registry refused.
  bool save(const std::string& key) const;

  // Sets a field by name ("quality", "overwriteMode", "stampFile", "mask" ...); false and
  // *error when the name is unknown or the value does not fit the field.
  bool set(const std::string& name, const std::string& value, std::string* error);

  // A fresh job record; its stamp path points into these choices.
  BatchJobOptions job() const;
  unsigned mask() const { return mask_; }

 private:
  BatchJobOptions job_;
  std::string stampFile_;
  unsigned mask_;
};

}  // namespace vexqueue
